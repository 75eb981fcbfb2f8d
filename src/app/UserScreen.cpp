/*
 * Stores a project's window layout in its INI file and reads it back: the layout kind as a name,
 * and one placement per window tag as eleven numbers separated by commas. Each function opens the
 * file for itself. The writers set their values in memory and save at the end, returning false
 * without calling save() if a value is refused. The readers cut each value to a fixed length
 * before it is interpreted.
 */
#include "app/UserScreen.h"

#include "app/ScreenLayout.h"
#include "platform/IniFile.h"
#include "platform/TextHelpers.h"

namespace {

const QString kGeneralSection = QStringLiteral("GENERAL");
const QString kScreenPosKey = QStringLiteral("ScreenPos");
const QString kUserScreenSection = QStringLiteral("USERSCREEN");
const QString kNoWindow = QStringLiteral("0");
constexpr int kScreenPosBuffer = 64;
constexpr int kPlacementBuffer = 512;
// Stored corners beyond this are taken as this (no display is larger, and sizes stay in range).
constexpr int kMaxCoordinate = 1 << 20;

// Keeps the later subtraction in range: the widest span, from -1048576 to 1048576, is 2097152 and
// fits an int.
int coordinate(int value)
{
    return qBound(-kMaxCoordinate, value, kMaxCoordinate);
}

// The value as a read into a buffer of the given size keeps it.
QString readValue(const platform::IniFile& file, const QString& section, const QString& key,
                  const QString& defaultValue, int bufferSize)
{
    // One place of the buffer is left for the terminator, so a size of 64 keeps 63 characters.
    return file.stringValue(section, key, defaultValue).left(bufferSize - 1);
}

} // namespace

QString WindowPlacement::Format() const
{
    // The last two numbers are left plus width and top plus height, since QRect::right() and
    // bottom() would be one less. A rectangle at 10,20 of size 300 by 200 ends in "10,20,310,220".
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11")
        .arg(length)
        .arg(flags)
        .arg(showCmd)
        .arg(minPosition.x())
        .arg(minPosition.y())
        .arg(maxPosition.x())
        .arg(maxPosition.y())
        .arg(normal.left())
        .arg(normal.top())
        .arg(normal.left() + normal.width())
        .arg(normal.top() + normal.height());
}

WindowPlacement WindowPlacement::Parse(const QString& text)
{
    // Tokens are taken strictly in the order Format writes them. An empty text gives 998 for every
    // number, hence a rectangle at 998,998 without size.
    TokenReader reader(text);
    int numbers[11];
    for (int& number : numbers)
        reader.ReadIntToken(number);
    WindowPlacement placement;
    placement.length = numbers[0];
    placement.flags = numbers[1];
    placement.showCmd = numbers[2];
    placement.minPosition = {numbers[3], numbers[4]};
    placement.maxPosition = {numbers[5], numbers[6]};
    const int left = coordinate(numbers[7]);
    const int top = coordinate(numbers[8]);
    // Corners become sizes here; a right edge of 80 with a left edge of 100 gives width 0, not
    // -20.
    placement.normal =
        QRect(left, top, qMax(0, coordinate(numbers[9]) - left), qMax(0, coordinate(numbers[10]) - top));
    return placement;
}

namespace user_screen {

bool WriteScreenPos(const QString& projectPath, int layoutKind)
{
    platform::IniFile file(projectPath);
    return file.setValue(kGeneralSection, kScreenPosKey, ScreenPosText(layoutKind)) && file.save();
}

int ReadScreenPos(const QString& projectPath)
{
    const platform::IniFile file(projectPath);
    return ScreenPosKind(
        readValue(file, kGeneralSection, kScreenPosKey, QStringLiteral("UNDEFPOS"), kScreenPosBuffer));
}

bool WriteUserScreen(const QString& projectPath, const QList<UserScreenEntry>& entries)
{
    platform::IniFile file(projectPath);
    for (const UserScreenEntry& entry : entries) {
        if (!file.setValue(kUserScreenSection, entry.tag,
                           entry.window ? entry.placement.Format() : kNoWindow))
            return false;
    }
    return file.save();
}

QList<UserScreenEntry> ReadUserScreen(const QString& projectPath, const QList<TaggedWindow>& windows)
{
    const platform::IniFile file(projectPath);
    QList<UserScreenEntry> entries;
    for (const TaggedWindow& tagged : windows) {
        UserScreenEntry entry;
        entry.tag = tagged.tag;
        const QString value = readValue(file, kUserScreenSection, tagged.tag, kNoWindow, kPlacementBuffer);
        // "0" is also the default, so a missing key and a stored "0" both leave the entry without
        // a window.
        if (value != kNoWindow) {
            entry.window = tagged.window;
            entry.placement = WindowPlacement::Parse(value);
        }
        entries.append(entry);
    }
    return entries;
}

} // namespace user_screen
