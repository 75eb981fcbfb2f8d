/*
 * Starts the application with prepared settings and a scripted answer to the drive version dialog,
 * then checks which database is chosen and what is stored. The first test is driven by a table
 * whose rows hold the settings before the start, the answer, and the state expected afterwards.
 * Settings and database copies must be in the fresh folder before start(), and results are read
 * before stop(). The second test inspects the dialog itself from the callback passed to start().
 */
#include "StartupFixture.h"

#include "platform/Database.h"

#include <QFile>

namespace {

using DriveVersionDlgTest = StartupFixture;

// Choose291 picks the entry by its item data; Escape has no script of its own and is expressed by
// passing an empty function to start().
enum class Answer { KeepPreselection, Choose291, Escape };

struct VersionCase
{
    const char* name;
    const char* storedChoice; // nullptr: no key
    const char* language;     // nullptr: no key (ENG)
    bool languageDatabase;    // a copy of the 2.91 database named for the language (in capitals)
    Answer answer;
    int preselected; // item data, -1 none
    // Compared exactly with m_strDBName, but the opened database's name may carry a further
    // ".mdb".
    const char* databaseName;
    const char* storedAfter;
    const char* build;
};

// For example, a stored 250 matches none of the items 291, 300 and 320, so nothing is preselected
// (-1); OK then stores -1, and the build is still 320. The text "abc" differs: it preselects 320,
// as on a first start.
const VersionCase kVersionCases[] = {
    {"first start", nullptr, nullptr, false, Answer::KeepPreselection, 320, "Quintaver", "320", "320"},
    {"stored 2.91", "291", nullptr, false, Answer::KeepPreselection, 291, "Quintaver_291", "291", "291"},
    {"stored 3.0", "300", nullptr, false, Answer::KeepPreselection, 300, "Quintaver_300", "300", "300"},
    {"stored none", "-1", nullptr, false, Answer::KeepPreselection, 320, "Quintaver", "320", "320"},
    {"stored value of no generation", "250", nullptr, false, Answer::KeepPreselection, -1, "Quintaver.mdb",
     "-1", "320"},
    {"stored value that is not a number", "abc", nullptr, false, Answer::KeepPreselection, 320, "Quintaver",
     "320", "320"},
    {"escape keeps the stored choice", "291", nullptr, false, Answer::Escape, 291, "Quintaver.mdb", "291",
     "320"},
    {"language database preferred", "320", "DEU", true, Answer::Choose291, 320, "Quintaver_291DEU.mdb", "291",
     "291"},
    {"language written in lower case", "320", "deu", true, Answer::Choose291, 320, "Quintaver_291DEU.mdb",
     "291", "291"},
    {"language database missing", "320", "DEU", false, Answer::Choose291, 320, "Quintaver_291", "291", "291"},
    {"English has no database of its own", nullptr, "ENG", false, Answer::Choose291, 320, "Quintaver_291",
     "291", "291"},
    {"escape ignores the language database", "291", "DEU", true, Answer::Escape, 291, "Quintaver.mdb", "291",
     "320"},
};

TEST_F(DriveVersionDlgTest, TheChoiceSelectsTheDatabaseAndIsRemembered)
{
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        if (c.storedChoice)
            setIni("OpenBuildVer", c.storedChoice);
        if (c.language)
            setIni("Language", c.language);
        // The copy's name is put in capitals, so "deu" and "DEU" both give Quintaver_291DEU.mdb.
        if (c.languageDatabase) {
            ASSERT_TRUE(QFile::copy(
                folder->filePath("Quintaver_291.mdb"),
                folder->filePath(QString("Quintaver_291%1.mdb").arg(QString(c.language).toUpper()))));
        }
        fw::interaction().reset();

        std::function<void(CDriveVersionDlg&)> script;
        if (c.answer == Answer::KeepPreselection)
            script = pressOK;
        else if (c.answer == Answer::Choose291)
            script = choose(291);
        ASSERT_TRUE(start(script));

        EXPECT_EQ(preselectedBuild, c.preselected);
        EXPECT_EQ(app->m_strDBName, c.databaseName);
        EXPECT_EQ(ini("OpenBuildVer"), c.storedAfter ? c.storedAfter : "<none>");
        EXPECT_EQ(app->m_strBuild, c.build);
        // "Quintaver_291" matches a name ending in "Quintaver_291.mdb" through the second test,
        // "Quintaver.mdb" through the first.
        EXPECT_TRUE(app->m_pDB->GetName().endsWith(c.databaseName) ||
                    app->m_pDB->GetName().endsWith(QString(c.databaseName) + ".mdb"))
            << app->m_pDB->GetName().toStdString();
        stop();
    }
}

TEST_F(DriveVersionDlgTest, TheDialogOffersTheThreeGenerationsAndOnlyOK)
{
    // Filled while the dialog is open and compared once start() has returned.
    QStringList items;
    QList<int> builds;
    QString explanation;
    ASSERT_TRUE(start([&](CDriveVersionDlg& dialog) {
        for (int i = 0; i < dialog.m_cbVersion->count(); ++i) {
            items << dialog.m_cbVersion->itemText(i);
            builds << dialog.m_cbVersion->itemData(i).toInt();
        }
        explanation = dialog.GetDlgItemText(1304);
        EXPECT_EQ(dialog.windowTitle(), "Drive Version Selection");
        EXPECT_NE(dialog.GetDlgItem(fw::IDOK), nullptr);
        // There is no Cancel button, although the Escape rows above still leave the dialog without
        // a choice.
        EXPECT_EQ(dialog.GetDlgItem(fw::IDCANCEL), nullptr);
        dialog.accept();
    }));
    EXPECT_EQ(items, (QStringList{"Drive Version 2.91", "Drive Versions from 3.0 and less than 3.2",
                                  "Drive Version 3.2 or higher"}));
    EXPECT_EQ(builds, (QList<int>{291, 300, 320}));
    EXPECT_TRUE(explanation.startsWith("Select the drive version that you are going to work with."));
    EXPECT_TRUE(explanation.endsWith("with the suitable drive version.\n"));
}

} // namespace
