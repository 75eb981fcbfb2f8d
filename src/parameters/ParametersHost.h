#pragma once

#include <QString>

class CParamEditDlg;
class ParamEditDriveLink;
namespace fw {
class ChildFrame;
}
namespace platform {
class Database;
}

namespace parameters {

class ParameterMap;

// What the parameters window needs of the main frame. The main frame implements it; without a main
// frame the window behaves as off-line with writing locked.
class ParametersHost
{
public:
    virtual ~ParametersHost() = default;

    virtual bool IsOnLine() const = 0;
    // The drive accepted the unlock value: rows that need the password may be edited.
    virtual bool IsWritingUnlocked() const = 0;
    // Sets the request tag to parameter edit (5) and queues a "W" read of the register address
    // (four hexadecimal digits) through the Terminal engine.
    virtual void RequestParameterRead(const QString& address) = 0;
    // Marks the project modified.
    virtual void SetModified(bool modified) = 0;

    // The parameters frame registers itself when it is created.
    virtual void SetParametersFrame(fw::ChildFrame* frame) = 0;
    // The wizard's values by key, shared with the set-up wizard.
    virtual ParameterMap& GetParameterMap() = 0;
    // The group the parameters view shows, remembered for going off-line.
    virtual void SetParameterGroup(const QString& group) = 0;
    // The open parameter edit window (set and cleared by the view that owns it; nullptr when none).
    virtual void SetParamEditDlg(CParamEditDlg* dialog) = 0;
    virtual CParamEditDlg* GetParamEditDlg() const = 0;
    // What the edit window sends through.
    virtual ParamEditDriveLink& EditDriveLink() = 0;
    // A text in the status bar.
    virtual void ShowStatusText(const QString& text) = 0;
};

// What the parameters window needs of the application object.
class ParametersApp
{
public:
    virtual ~ParametersApp() = default;

    virtual platform::Database* ParameterDatabase() const = 0;
    // Rows loaded at most from a database table.
    virtual int ListCap() const = 0;
    // The application folder, ending with "/".
    virtual QString AppFolder() const = 0;
    // The set-up wizard copied a motor file to the wizard's results file.
    virtual int MotorFilePending() const = 0;
    virtual void SetMotorFilePending(int pending) = 0;
};

// The main frame and the application object as the parameters window sees them; nullptr without them.
ParametersHost* FindParametersHost();
ParametersApp* FindParametersApp();

} // namespace parameters
