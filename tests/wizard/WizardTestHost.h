#pragma once

#include "parameters/ParameterCatalogue.h"
#include "parameters/ParameterMap.h"
#include "platform/Database.h"
#include "res/DatabaseKey.h"
#include "support/TestAppFolder.h"
#include "wizard/WizardHost.h"

#include <QMap>
#include <QString>

#include <memory>

// A main frame stand-in for the wizard: the parameter map, the flags it sets, a scripted access
// code, and catalogue defaults from one of the generated databases (or from a table of its own).
class WizardTestHost : public wizard::WizardHost
{
public:
    // Opens Quintaver.mdb (build 320), Quintaver_300.mdb or Quintaver_291.mdb of the build.
    void openDatabase(const QString& fileName, int databaseBuild)
    {
        database = std::make_unique<platform::Database>();
        database->Open(TestAppFolder::buildAppFolder() + "/" + fileName, false, true,
                       QString::fromLatin1(res::kDatabaseConnect));
        build = databaseBuild;
    }

    parameters::ParameterMap& GetParameterMap() override { return map; }
    int GetProjectState() const override { return projectState; }
    int GetDatabaseBuild() const override { return build; }
    QString GetParameterDefault(const QString& key) override
    {
        if (defaults.contains(key))
            return defaults.value(key);
        return database ? parameters::GetParameterDefault(*database, key) : QString();
    }
    QString GetParametersViewValue(const QString& key) override { return viewValues.value(key); }
    int GetCommLibraryStatus() const override { return commLibraryStatus; }
    void SetMotorFilePending(int pending) override { motorFilePending = pending; }
    void SetWizardParametersPending(int pending) override { wizardParametersPending = pending; }
    bool RunPasswordDialog(QWidget*) override
    {
        ++passwordRuns;
        return passwordAccepted;
    }
    CZBTranslator* GetTranslator() override { return translator; }

    parameters::ParameterMap map;
    int projectState = 1;
    int build = 320;
    int commLibraryStatus = 0;
    QMap<QString, QString> defaults;   // wins over the database
    QMap<QString, QString> viewValues; // the parameters view's values on a re-run
    int motorFilePending = -1;         // -1: never set
    int wizardParametersPending = -1;
    bool passwordAccepted = true;
    int passwordRuns = 0;
    CZBTranslator* translator = nullptr;
    std::unique_ptr<platform::Database> database;
};

inline QString mapValue(const parameters::ParameterMap& map, const QString& key)
{
    QString value = QStringLiteral("<none>");
    map.Lookup(key, value);
    return value;
}
