#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// A window's stored placement: the eleven numbers of a window placement record (length, flags, show
// command, minimised position, maximised position, normal rectangle left, top, right, bottom).
struct WindowPlacement
{
    static constexpr int kRecordLength = 44;

    int length = kRecordLength;
    int flags = 0;
    int showCmd = 1; // a show command; 0 hidden
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normal; // right and bottom are stored one past the last pixel

    // "%d,%d,%d,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld"
    QString Format() const;
    // The numbers in order, split at blanks, commas and tabs, each truncated to an integer; a missing
    // or unreadable one is 998.
    static WindowPlacement Parse(const QString& text);

    bool operator==(const WindowPlacement&) const = default;
};

// One window of the saved user screen. Without a window the entry is kept (and written back as
// "0") but never applied.
struct UserScreenEntry
{
    WindowPlacement placement;
    QPointer<QWidget> window;
    QString tag;
    int used = 1;
};

// A window that takes part in the user screen, found by its tag.
struct TaggedWindow
{
    QString tag;
    QWidget* window = nullptr;
};

// Reading and writing the layout sections of a project file: [GENERAL] ScreenPos and [USERSCREEN]
// with one key per tag. Failures to write are returned; reading a missing file gives the defaults.
namespace user_screen {

bool WriteScreenPos(const QString& projectPath, int layoutKind);
// The layout kind of [GENERAL] ScreenPos (0 when missing or unknown).
int ReadScreenPos(const QString& projectPath);

// Every entry in list order: the formatted placement, or "0" for an entry without a window (a later
// entry of the same tag replaces an earlier one's value).
bool WriteUserScreen(const QString& projectPath, const QList<UserScreenEntry>& entries);
// One entry per window, in the order given: the stored placement and the window, or only the tag
// when the key is missing or "0".
QList<UserScreenEntry> ReadUserScreen(const QString& projectPath, const QList<TaggedWindow>& windows);

} // namespace user_screen
