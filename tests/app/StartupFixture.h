#pragma once

#include "app/DriveVersionDlg.h"
#include "app/KPXApp.h"
#include "fw/Interaction.h"
#include "platform/PrivateProfile.h"
#include "support/QStringPrinter.h"
#include "support/TestAppFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

// A program started in a temporary application folder, with the drive-version dialog scripted.
class StartupFixture : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }

    void TearDown() override
    {
        stop();
        fw::interaction().reset();
    }

    // Runs the start-up; the drive-version dialog gets the script (without one it is closed with
    // Escape). The item data selected when the dialog opened is kept in preselectedBuild. Without
    // firstTurn the event loop has not yet turned after the frame was shown.
    bool start(std::function<void(CDriveVersionDlg&)> script = {}, bool firstTurn = true)
    {
        fw::interaction().answerNextModal([this, script](QDialog& dialog) {
            auto& versionDlg = dynamic_cast<CDriveVersionDlg&>(dialog);
            const int index = versionDlg.m_cbVersion->currentIndex();
            preselectedBuild = index >= 0 ? versionDlg.m_cbVersion->itemData(index).toInt() : -1;
            if (script)
                script(versionDlg);
        });
        app = std::make_unique<CKPXApp>();
        const bool started = app->InitInstance();
        // The first turn of the event loop: what start-up leaves for after the frame is shown.
        if (firstTurn)
            QCoreApplication::processEvents();
        return started;
    }

    int stop()
    {
        if (!app)
            return 0;
        const int code = app->ExitInstance();
        app.reset();
        return code;
    }

    // Dialog scripts.
    static void pressOK(CDriveVersionDlg& dialog) { dialog.accept(); }
    static std::function<void(CDriveVersionDlg&)> choose(int build)
    {
        return [build](CDriveVersionDlg& dialog) {
            dialog.m_cbVersion->setCurrentIndex(dialog.m_cbVersion->findData(build));
            dialog.accept();
        };
    }

    // Answers the next file dialog with the path.
    static void chooseFile(const QString& path)
    {
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            files.selectFile(path);
            static_cast<QDialog&>(files).accept();
        });
    }

    // A new, untouched application folder (the old one goes first: it resets QUINTAVER_HOME).
    void freshFolder()
    {
        folder.reset();
        folder = std::make_unique<TestAppFolder>();
    }

    QString ini(const QString& key) const
    {
        return GetPrivateProfileString("General", key, "<none>", 256, folder->filePath("VUZ.INI"));
    }
    void setIni(const QString& key, const QString& value) const
    {
        WritePrivateProfileString("General", key, value, folder->filePath("VUZ.INI"));
    }

    // Builds a keyed database in the application folder from the schema and the given rows.
    void buildDatabase(const QString& name, const QString& rows, const QString& key = {}) const
    {
        folder->writeFile("rows.sql", rows.toUtf8());
        QStringList arguments{"--out", folder->filePath(name)};
        if (!key.isEmpty())
            arguments << "--key" << key;
        arguments << QStringLiteral(QUINTAVER_SQL_DIR "/schema.sql") << folder->filePath("rows.sql");
        QProcess generator;
        generator.start(TestAppFolder::buildAppFolder() + "/qv_dbgen", arguments);
        ASSERT_TRUE(generator.waitForFinished(30000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    }

    std::unique_ptr<TestAppFolder> folder = std::make_unique<TestAppFolder>();
    std::unique_ptr<CKPXApp> app;
    int preselectedBuild = -2;
};
