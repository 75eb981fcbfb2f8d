/*
 * Finds, lists and names motor files in a folder tree below the application folder, and reads the
 * few entries that classify a motor. The store holds just the application folder, with a trailing
 * slash, and lists the disk anew on each lookup, so changes made on disk show at the next call.
 * Lookups by series or model go through the names that exist, so a new file takes the place of one
 * that differs only in letter case.
 */
#include "wizard/MotorStore.h"

#include "platform/IniFile.h"
#include "wizard/HexValueText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace wizard {

namespace {

const QString kMotorsFolder = QStringLiteral("Motors");
const QString kWizardFile = QStringLiteral("Wizard.zbw");
const QString kExtension = QStringLiteral(".zbm");
constexpr int kAutoSettingLength = 254;
constexpr int kPn190Length = 126;

// Names equal but for case are ordered by the exact comparison, so "AB" comes before "ab" on each
// listing instead of in an arbitrary order.
bool lessWithoutCase(const QString& a, const QString& b)
{
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

// The size must exceed that of the extension: a file called just ".zbm" would give a model with an
// empty name.
bool isMotorFileName(const QString& name)
{
    return name.size() > kExtension.size() && name.endsWith(kExtension, Qt::CaseInsensitive);
}

} // namespace

MotorStore::MotorStore(const QString& appFolder)
    : m_appFolder(appFolder.endsWith(QLatin1Char('/')) ? appFolder : appFolder + QLatin1Char('/'))
{}

QString MotorStore::MotorsFolder() const
{
    return m_appFolder + kMotorsFolder + QLatin1Char('/');
}

QString MotorStore::WizardFilePath() const
{
    return m_appFolder + kWizardFile;
}

bool MotorStore::CreateMotorsFolder() const
{
    return QDir().mkpath(MotorsFolder());
}

QStringList MotorStore::SeriesNames() const
{
    QStringList names = QDir(MotorsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(names.begin(), names.end(), lessWithoutCase);
    return names;
}

std::vector<MotorModel> MotorStore::Models(const QString& series) const
{
    std::vector<MotorModel> models;
    // With an empty series, SeriesFolder would give the Motors folder itself, and files lying
    // loose in it would pass as models.
    if (series.isEmpty())
        return models;
    const QStringList files = QDir(SeriesFolder(series)).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        // The extension is cut by length, so "A.ZBM" also gives "A", while fileName keeps the
        // spelling on disk that is needed to open it.
        if (isMotorFileName(file))
            models.push_back({file.left(file.size() - kExtension.size()), file});
    }
    std::sort(models.begin(), models.end(),
              [](const MotorModel& a, const MotorModel& b) { return lessWithoutCase(a.name, b.name); });
    return models;
}

// The result has no trailing slash, unlike MotorsFolder(), so callers add one before a file name.
// The folder need not exist.
QString MotorStore::SeriesFolder(const QString& series) const
{
    for (const QString& existing : SeriesNames()) {
        if (existing.compare(series, Qt::CaseInsensitive) == 0)
            return MotorsFolder() + existing;
    }
    return MotorsFolder() + series;
}

QString MotorStore::MotorFilePath(const QString& series, const QString& fileName) const
{
    return SeriesFolder(series) + QLatin1Char('/') + fileName;
}

QString MotorStore::NewMotorFilePath(const QString& series, const QString& model) const
{
    const QString wanted = model + kExtension;
    for (const MotorModel& existing : Models(series)) {
        if (existing.fileName.compare(wanted, Qt::CaseInsensitive) == 0)
            return MotorFilePath(series, existing.fileName);
    }
    return SeriesFolder(series) + QLatin1Char('/') + wanted;
}

bool IsValidMotorName(const QString& name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (refused.contains(c) || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// With the serial flag set, autoLinear alone decides and pn190 is ignored. Otherwise the last
// digit decides: "0x0003" gives 2, and another digit or a text of another length gives 1.
int MotorTraits::MotorKind() const
{
    if (autoSerialEncoder)
        return autoLinear ? 2 : 1;
    return pn190.size() == 6 && pn190.at(5) == QLatin1Char('3') ? 2 : 1;
}

// Index 3 is the second digit after "0x": "0x1035" gives 1 and "0x1135" gives 0.
int MotorTraits::SerialEncoder() const
{
    if (autoSerialEncoder)
        return 1;
    return pn190.size() == 6 && pn190.at(3) == QLatin1Char('0') ? 1 : 0;
}

MotorTraits ReadMotorTraits(const QString& path)
{
    const platform::IniFile ini(path);
    const QString autoSetting = QStringLiteral("AutoSetting");
    MotorTraits traits;
    traits.autoSerialEncoder =
        ini.stringValue(autoSetting, QStringLiteral("SerialMotor")).left(kAutoSettingLength) ==
        QLatin1String("1");
    traits.autoLinear =
        ini.stringValue(autoSetting, QStringLiteral("Linear")).left(kAutoSettingLength) == QLatin1String("1");
    traits.pn190 = ini.stringValue(QStringLiteral("Parameters"), QStringLiteral("Pn190")).left(kPn190Length);
    return traits;
}

// With the map at "0x1234", a file's "0x0567" gives "0x1567", because its leading 0 leaves the
// map's 1 in place; "0x2567" replaces all four digits.
std::optional<QString> MergedPn190(const QString& mapValue, const QString& fileValue)
{
    if (fileValue.size() != 6 || HexValueText::ValueOf(fileValue) < 0 ||
        !fileValue.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return std::nullopt;
    const HexValueText file(fileValue);
    HexValueText merged(mapValue);
    for (int digit = 0; digit <= 2; ++digit)
        merged.SetDigit(digit, file.Digit(digit));
    if (file.Digit(3) != QLatin1Char('0'))
        merged.SetDigit(3, file.Digit(3));
    return merged.Text();
}

} // namespace wizard
