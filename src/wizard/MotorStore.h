#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace wizard {

// One motor model of a series: the name shown for it and the file that holds it.
struct MotorModel
{
    QString name;     // the file name less its ".zbm" extension ("A.B" for "A.B.zbm")
    QString fileName; // the file's own name
};

// The motor files under the application folder: Motors/<series>/<model>.zbm, and the wizard
// results file Wizard.zbw beside them. Series folders and file extensions are matched without
// regard to letter case.
class MotorStore
{
public:
    explicit MotorStore(const QString& appFolder);

    QString MotorsFolder() const;
    QString WizardFilePath() const;
    // Creates the Motors folder when it is missing.
    bool CreateMotorsFolder() const;

    // Series folders sorted without regard to case.
    QStringList SeriesNames() const;
    // The series' motor files, sorted by name without regard to case.
    std::vector<MotorModel> Models(const QString& series) const;
    // The folder of a series: the existing one whose name matches, else Motors/<series>.
    QString SeriesFolder(const QString& series) const;
    QString MotorFilePath(const QString& series, const QString& fileName) const;
    // Where a new motor of that series and model goes: the existing file whose name matches
    // "<model>.zbm", else <series folder>/<model>.zbm.
    QString NewMotorFilePath(const QString& series, const QString& model) const;

private:
    QString m_appFolder;
};

// True for a series or model name that can name a folder or file of the store: not empty, no
// path separators, no characters that file systems refuse, not "." or "..".
bool IsValidMotorName(const QString& name);

// What a motor file tells the wizard about its motor.
struct MotorTraits
{
    bool autoSerialEncoder = false; // [AutoSetting] SerialMotor=1
    bool autoLinear = false;        // [AutoSetting] Linear=1
    QString pn190;                  // [Parameters] Pn190 as written

    // Motor kind (1 rotary, 2 linear) and serial-encoder flag of the motor.
    int MotorKind() const;
    int SerialEncoder() const;
};
MotorTraits ReadMotorTraits(const QString& path);

// The map's Pn190 with the digits a motor file's Pn190 sets: digits 0 to 2 always, digit 3 when
// it is not 0. Nothing when the file's text is not "0x" and four hexadecimal digits.
std::optional<QString> MergedPn190(const QString& mapValue, const QString& fileValue);

} // namespace wizard
