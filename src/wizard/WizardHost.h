#pragma once

#include <QString>

class CZBTranslator;
class QWidget;

namespace parameters {
class ParameterMap;
}

namespace wizard {

// What the set-up wizard needs of the main frame and the application; the main frame implements
// it and hands it to the wizard sheet it runs.
class WizardHost
{
public:
    virtual ~WizardHost() = default;

    // The main frame's parameter map, which the wizard fills and the parameters view takes.
    virtual parameters::ParameterMap& GetParameterMap() = 0;
    // The application's project state: 2 while the wizard runs again on the open project,
    // any other value for a new project.
    virtual int GetProjectState() const = 0;
    // The database's build: the Build text of the versions read at start-up, as a decimal number.
    virtual int GetDatabaseBuild() const = 0;
    // The catalogue default of a parameter as value text without "0x" (four hexadecimal digits
    // for a hexadecimal parameter); empty for a key the catalogue does not have.
    virtual QString GetParameterDefault(const QString& key) = 0;
    // The parameter's value in the parameters view of the parameters frame (four hexadecimal
    // digits without "0x" for a hexadecimal parameter); empty when there is no such view.
    virtual QString GetParametersViewValue(const QString& key) = 0;
    // The status byte the communication library gave when it was opened at start-up (0: opened).
    virtual int GetCommLibraryStatus() const = 0;
    // The application's motor-file-pending flag: 1 when the wizard results file holds the chosen
    // motor's parameters for the parameters view to take.
    virtual void SetMotorFilePending(int pending) = 0;
    // The main frame's flag that wizard values await download (the download unlocks the drive first).
    virtual void SetWizardParametersPending(int pending) = 0;
    // Runs the access-code dialog over the parent; true only when it ended with OK.
    virtual bool RunPasswordDialog(QWidget* parent) = 0;
    // The translation control, or nullptr for English.
    virtual CZBTranslator* GetTranslator() = 0;
};

// The database holds Pn2A0, Pn2A1, Pn2F0 and Pn2F1 (build 320 or later).
bool HasVersion320Parameters(const WizardHost& host);
// A text through the host's translator.
QString TranslateText(WizardHost& host, const QString& english);
// Translates a window's texts through the host's translator.
void TranslateWindow(WizardHost& host, QWidget* window);

} // namespace wizard
