/*
 * Starts the program in a temporary application folder and checks what start-up leaves behind:
 * settings, loaded tables, windows, reported messages and exit status. A test that needs other
 * data puts its database into the folder before the start, because the program reads it while
 * starting. The dialog answers are queued in fw::interaction() ahead of the dialogs they answer,
 * and the messages shown are read back from it. State is checked while app still exists, since
 * stop() destroys it.
 */
#include "StartupFixture.h"

#include "app/MainFrame.h"
#include "fw/DocTemplate.h"
#include "fw/Document.h"
#include "fw/WindowTag.h"
#include "platform/Database.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include "fw/ShowWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QTreeWidget>

namespace {

using StartupTest = StartupFixture;

// Gives one Versions row with build 320 and count error rows. The codes run from 1 without gaps,
// so a test can expect code n at index n - 1 of the loaded table. A count of 0 would leave only
// the version row.
QString errorRows(int count)
{
    QString sql = "INSERT INTO Versions VALUES ('1.0', 320, '3.0.1');\n";
    for (int code = 1; code <= count; ++code)
        sql += QString("INSERT INTO ErrorMessages VALUES (%1, 'Error text %1');\n").arg(code);
    return sql;
}

TEST_F(StartupTest, FirstStartOpensTheNewestDatabaseAndLoadsItsTables)
{
    ASSERT_TRUE(start(pressOK));

    // The script sets this before it accepts the dialog. The fixture's -2 would mean that no
    // dialog opened, and -1 that nothing was selected in it.
    EXPECT_EQ(preselectedBuild, 320);
    EXPECT_EQ(ini("OpenBuildVer"), "320");
    EXPECT_EQ(ini("Language"), "ENG");
    EXPECT_EQ(app->m_szLanguage, "ENG");
    EXPECT_EQ(app->m_strDBName, "Quintaver");
    ASSERT_TRUE(app->m_pDB && app->m_pDB->IsOpen());
    EXPECT_TRUE(app->m_pDB->GetName().endsWith("/Quintaver.mdb"));
    EXPECT_EQ(app->m_strBuild, "320");
    EXPECT_FALSE(app->m_strDBVersion.isEmpty());
    EXPECT_FALSE(app->m_strProductVersion.isEmpty());
    EXPECT_FALSE(app->m_pCommandList->isEmpty());
    EXPECT_TRUE(app->m_pProgramClipboard->isEmpty());
    // Code -1 marks the end of a table, so any other code in entry 0 means that at least one row
    // was loaded.
    EXPECT_NE(app->m_errorTable[0].code, -1);
    EXPECT_NE(app->m_alarmTable[0].code, -1);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join("|").toStdString();

    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Quintaver");
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(app->GetHelpFilePath(), folder->path() + "/Quintaver.HLP");

    // The variables window is filled from the database and hidden.
    ASSERT_NE(frame->m_pVariablesDlg, nullptr);
    EXPECT_FALSE(frame->m_pVariablesDlg->isVisible());
    EXPECT_EQ(fw::GetWindowTag(frame->m_pVariablesDlg), "VAR");
    EXPECT_GT(frame->m_pVariablesDlg->ListedVariables().size(), 0);

    const int code = stop();
    EXPECT_EQ(code, 0);
}

TEST_F(StartupTest, TemplatesAreFoundByDocumentNameAndOnlyTheChartWindowIsOpenedHidden)
{
    // The rows stand in the order that GetDocTemplates() must return, because the loop pairs both
    // lists by index; the size is asserted first for that reason.
    ASSERT_TRUE(start(pressOK));

    const struct
    {
        fw::DocTemplate* docTemplate;
        int resourceId;
        std::size_t documents;
    } templates[] = {
        {app->GetProgramTemplate(), res::IDR_PROGRAMTYPE, 0},
        {app->GetParametersTemplate(), res::IDR_PARTYPE, 0},
        {app->GetChartTemplate(), res::IDR_CHARTTYPE, 1},
        {app->GetCamTemplate(), res::IDR_CAMTYPE, 0},
    };
    const std::vector<fw::DocTemplate*> inOrder = app->GetDocTemplates();
    ASSERT_EQ(inOrder.size(), 4u);
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        SCOPED_TRACE(templates[i].resourceId);
        EXPECT_EQ(templates[i].docTemplate, inOrder[i]);
        EXPECT_EQ(inOrder[i]->GetResourceId(), templates[i].resourceId);
        EXPECT_EQ(inOrder[i]->GetDocumentCount(), templates[i].documents);
    }

    CMainFrame* frame = app->GetMainFrame();
    ASSERT_TRUE(frame->m_pChartFrame);
    EXPECT_FALSE(frame->m_pChartFrame->isVisible());
    EXPECT_EQ(frame->m_pChartFrame->GetWindowTag(), "Chart");
    EXPECT_EQ(frame->m_pChartFrame->GetActiveDocument()->GetTitle(), "Chart");
    ASSERT_TRUE(frame->m_pChartView);
    EXPECT_EQ(fw::GetWindowTag(frame->m_pChartView), "CHARTS");
    EXPECT_FALSE(frame->m_pProgramFrame);
    EXPECT_FALSE(frame->m_pParametersFrame);
    EXPECT_FALSE(frame->m_pCamFrame);

    // Closing the Chart window only hides it.
    frame->m_pChartFrame->ActivateFrame(fw::SW_SHOWNORMAL);
    // The frame was hidden since start-up, so it is activated first. Without that, the check for a
    // hidden window would pass even if closing did nothing.
    frame->m_pChartFrame->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->m_pChartFrame);
    EXPECT_FALSE(frame->m_pChartFrame->isVisible());
}

// Calls ExitInstance() directly instead of stop(), which would destroy app before its released
// members could be read.
TEST_F(StartupTest, ExitReleasesTheListsAndTheDatabase)
{
    ASSERT_TRUE(start(pressOK));
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(app->m_pCommandList, nullptr);
    EXPECT_EQ(app->m_pProgramClipboard, nullptr);
    EXPECT_EQ(app->m_pDB, nullptr);
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    // With app empty, the stop() in TearDown() returns at once and ExitInstance() does not run a
    // second time.
    app.reset();
}

// Tries both sides of the limit of 255 rows. With 254 rows nothing is reported; 255 rows fill the
// table and are announced although none is lost; of 300 rows the first 255 stay. In the last case
// entry 254 holds code 255 and entry 255 holds the end mark -1.
TEST_F(StartupTest, AFullErrorTableIsAnnouncedWithTheRowsKeptAndRead)
{
    const struct
    {
        int rows;
        QStringList messages;
    } cases[] = {
        {254, {}},
        {255, {"Loaded 255 of 255 total records"}},
        {300, {"Loaded 255 of 300 total records"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        buildDatabase("Quintaver.mdb", errorRows(c.rows));
        // Drops the messages of the previous case, which would otherwise be counted with this one.
        // It has to come before start(), which queues the dialog script.
        fw::interaction().reset();
        ASSERT_TRUE(start());
        EXPECT_EQ(fw::interaction().shownTexts(), c.messages);
        const int kept = std::min(c.rows, 255);
        EXPECT_EQ(app->m_errorTable[kept - 1].code, kept);
        EXPECT_EQ(app->m_errorTable[kept - 1].text, QString("Error text %1").arg(kept));
        EXPECT_EQ(app->m_errorTable[kept].code, -1);
        // The alarm table of this database is empty and ends at once.
        EXPECT_EQ(app->m_alarmTable[0].code, -1);
        // Ends this program before the next start() constructs another, so two never exist side by
        // side.
        stop();
    }
}

// The reports of the table loads come after the dialog, in the order of the tables, whether the tables
// were read beside the building of the frame (the database the dialog offered) or after the dialog
// (another one chosen).
TEST_F(StartupTest, TheTableLoadsReportInTheOrderOfTheTables)
{
    // 260 rows are five more than the table keeps, so the alarm load has something to report too.
    QString fullAlarms;
    for (int code = 1; code <= 260; ++code)
        fullAlarms += QString("INSERT INTO Alarms VALUES (%1, 'Alarm %1');\n").arg(code);
    // In the second case the rows file drops the Alarms table that the schema created, so the
    // second report is a database error instead of a row count. The error table's report comes
    // first in both.
    const struct
    {
        const char* name;
        QString rows;
        QStringList firstReports; // the start of each report, in order
    } cases[] = {
        {"both tables full",
         errorRows(300) + fullAlarms,
         {"Loaded 255 of 300 total records", "Loaded 255 of 260 total records"}},
        {"no alarm table",
         errorRows(300) + "DROP TABLE Alarms;\n",
         {"Loaded 255 of 300 total records", "no such table: Alarms   (3000)"}},
    };
    const struct
    {
        const char* name;
        QString database;
        int build;
    } choices[] = {{"offered database", "Quintaver.mdb", 320},
                   {"another database", "Quintaver_300.mdb", 300}};
    for (const auto& c : cases) {
        for (const auto& choice : choices) {
            SCOPED_TRACE(std::string(c.name) + ", " + choice.name);
            // Keeps the settings and the replaced database of one round out of the next.
            freshFolder();
            buildDatabase(choice.database, c.rows);
            fw::interaction().reset();
            ASSERT_TRUE(start(choose(choice.build)));
            EXPECT_TRUE(app->m_pDB->GetName().endsWith("/" + choice.database));
            const QStringList shown = fw::interaction().shownTexts();
            // The loop below indexes both lists with one counter, so different sizes must end the
            // test here.
            ASSERT_EQ(shown.size(), c.firstReports.size()) << shown.join("|").toStdString();
            for (qsizetype i = 0; i < shown.size(); ++i)
                EXPECT_TRUE(shown[i].startsWith(c.firstReports[i])) << shown[i].toStdString();
            EXPECT_EQ(app->m_errorTable[254].code, 255);
            // The build comes from the Versions row, which errorRows() writes as 320, and not from
            // the choice in the dialog: Quintaver_300.mdb gives "320" as well.
            EXPECT_EQ(app->m_strBuild, "320");
            stop();
        }
    }
}

// The rows are written out here because errorRows() would add a version row. The missing row is
// not reported as an error.
TEST_F(StartupTest, AnEmptyVersionsTableLeavesTheVersionStringsEmpty)
{
    buildDatabase("Quintaver.mdb", "INSERT INTO ErrorMessages VALUES (1, 'One');\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(app->m_strDBVersion, "");
    EXPECT_EQ(app->m_strBuild, "");
    EXPECT_EQ(app->m_strProductVersion, "");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// Uses Run() instead of start(), because the exit status is its result, while start() gives only
// the success of InitInstance().
TEST_F(StartupTest, AStartUpThatCannotCompleteEndsTheProgramWithAFailureStatus)
{
    enum class Fault { WrongKey, DamagedDatabase, MissingDatabase, MissingApplicationFolder };
    const struct
    {
        const char* name;
        Fault fault;
        QString report; // empty: no message
        int answer;     // to the report's question whether to see help
    } cases[] = {
        {"wrong password", Fault::WrongKey, "Not a valid password.   (3031)\n\nWould you like to see help?",
         fw::IDNO},
        {"damaged database, help seen", Fault::DamagedDatabase, "Unrecognized database format '", fw::IDYES},
        {"missing database", Fault::MissingDatabase, "Could not find file", fw::IDNO},
        {"missing database, help seen", Fault::MissingDatabase, "Could not find file", fw::IDYES},
        {"missing application folder", Fault::MissingApplicationFolder, {}, fw::IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        const QString database = folder->filePath("Quintaver.mdb");
        if (c.fault == Fault::WrongKey) {
            // The content is sound and only the key differs, so the report can only be about the
            // password.
            buildDatabase("Quintaver.mdb", errorRows(1), "NotTheKey");
        } else if (c.fault == Fault::DamagedDatabase) {
            // A copy that ended early.
            QFile file(database);
            ASSERT_TRUE(file.resize(file.size() - 100));
        } else if (c.fault == Fault::MissingDatabase) {
            QFile::remove(database);
        } else {
            // Replaces the value that belongs to the new folder. The next freshFolder() destroys
            // that folder, which resets the variable.
            qputenv("QUINTAVER_HOME", QFile::encodeName(folder->filePath("no such folder")));
        }
        // Must come before the answers below are queued, as it would discard them. It also clears
        // a help script left unused by a case answered with No.
        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(c.answer);
        fw::interaction().answerNextModal([](QDialog&) {}); // Escape: the default database
        QString helpTitle;
        // Queued second, so it answers the dialog after the version dialog. If no help opens,
        // helpTitle stays empty, which is what the check after the run expects for No.
        fw::interaction().answerNextModal([&](QDialog& help) { helpTitle = help.windowTitle(); });
        app = std::make_unique<CKPXApp>();

        EXPECT_NE(app->Run(), 0);
        if (c.report.isEmpty()) {
            EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
        } else {
            ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
            EXPECT_TRUE(fw::interaction().shownTexts().front().startsWith(c.report))
                << fw::interaction().shownTexts().front().toStdString();
            // The mask leaves only the button set of the style, so an icon flag does not affect
            // the comparison.
            EXPECT_EQ(fw::interaction().shownMessages().front().style & fw::MB_TYPEMASK, fw::MB_YESNO);
        }
        // Yes shows the program's help before the program ends.
        EXPECT_EQ(helpTitle, c.answer == fw::IDYES ? "Quintaver Help" : "");
        // Run() has already released the database and the main window by itself, so app is then
        // just destroyed, without another ExitInstance() through stop().
        EXPECT_EQ(app->m_pDB, nullptr);
        EXPECT_EQ(app->GetMainWnd(), nullptr);
        app.reset();
    }
}

} // namespace
