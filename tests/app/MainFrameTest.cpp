#include "StartupFixture.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "fw/CommandRouter.h"
#include "fw/Document.h"
#include "res/ResourceIds.h"

#include <QLabel>
#include <QMenuBar>

namespace {

using MainFrameTest = StartupFixture;

const QStringList kEnglishMenus = {"&File",  "&Edit",        "&View",   "&Communication", "&Run",
                                   "&Tools", "&Maintenance", "&Window", "&Help"};
const QStringList kGermanMenus = {"&Datei",     "&Bearbeiten", "&Ansicht", "&Kommunikation", "A&usführen",
                                  "&Werkzeuge", "Wa&rtung",    "&Fenster", "&Hilfe"};

QStringList menuTitles(CMainFrame& frame)
{
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions())
        titles << action->text();
    return titles;
}

TEST_F(MainFrameTest, TheLanguageSettingChoosesTheDictionary)
{
    const struct
    {
        const char* stored; // nullptr: no key
        const char* language;
        const char* storedAfter;
        QStringList menus;
        const char* chartTitle;
    } cases[] = {
        {nullptr, "ENG", "ENG", kEnglishMenus, "Chart"},
        {"DEU", "DEU", "DEU", kGermanMenus, "Diagramm"},
        {"DEUTSCH", "DEU", "DEU", kGermanMenus, "Diagramm"},
        // No dictionary for the language: English, without a message.
        {"FRA", "FRA", "FRA", kEnglishMenus, "Chart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        freshFolder();
        if (c.stored)
            setIni("Language", c.stored);
        fw::interaction().reset();
        ASSERT_TRUE(start(pressOK));
        EXPECT_EQ(app->m_szLanguage, c.language);
        EXPECT_EQ(ini("Language"), c.storedAfter);
        CMainFrame& frame = *app->GetMainFrame();
        EXPECT_EQ(menuTitles(frame), c.menus);
        EXPECT_EQ(frame.m_pChartFrame->GetActiveDocument()->GetTitle(), c.chartTitle);
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
        stop();
    }
}

TEST_F(MainFrameTest, WithTheGermanDictionaryTheVersionDialogAndTheMenusAreTranslated)
{
    setIni("Language", "DEU");
    QStringList items;
    QString caption;
    QString explanation;
    ASSERT_TRUE(start([&](CDriveVersionDlg& dialog) {
        caption = dialog.windowTitle();
        explanation = dialog.GetDlgItemText(res::IDC_DRIVE_VERSION_TEXT);
        for (int i = 0; i < dialog.m_cbVersion->count(); ++i)
            items << dialog.m_cbVersion->itemText(i);
        dialog.accept();
    }));
    EXPECT_EQ(caption, "Auswahl der Antriebsversion");
    EXPECT_TRUE(explanation.startsWith("Wählen Sie die Antriebsversion")) << explanation.toStdString();
    EXPECT_EQ(items, (QStringList{"Antriebsversion 2.91", "Antriebsversionen ab 3.0 und unter 3.2",
                                  "Antriebsversion 3.2 oder höher"}));

    fw::CommandRouter& router = app->GetMainFrame()->commandRouter();
    router.UpdateAllCommands();
    EXPECT_EQ(router.action(res::ID_APP_EXIT)->text(), "&Beenden");
    EXPECT_EQ(router.action(res::ID_HELP_HELP)->text(), "&Hilfe\tF1");
    // The about entry's update handler keeps it translated.
    EXPECT_EQ(router.action(res::ID_APP_ABOUT)->text(), "&Info über Quintaver...");
}

TEST_F(MainFrameTest, TheAboutBoxShowsTheVersionWithTheBuildOfTheDatabase)
{
    for (const char* language : {"ENG", "DEU"}) {
        SCOPED_TRACE(language);
        freshFolder();
        setIni("Language", language);
        ASSERT_TRUE(start(choose(291)));
        QString caption;
        QString name;
        QString version;
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& about = dynamic_cast<CAboutDlg&>(dialog);
            caption = about.windowTitle();
            name = about.GetDlgItemText(res::IDC_ABOUT_NAME);
            version = about.GetDlgItemText(res::IDC_ABOUT_VERSION);
            about.accept();
        });
        EXPECT_TRUE(app->GetMainFrame()->commandRouter().Execute(res::ID_APP_ABOUT));
        EXPECT_EQ(caption, QString(language) == "DEU" ? "Info über Quintaver" : "About Quintaver");
        EXPECT_EQ(name, "Quintaver Version");
        EXPECT_EQ(version, "3.0.1 (beta2) ( Build 291 )");
        stop();
    }
}

TEST_F(MainFrameTest, HelpAlwaysOpensTheHelpFileOrSaysWhyNot)
{
    ASSERT_TRUE(start(pressOK));
    const QUrl helpFile = QUrl::fromLocalFile(folder->filePath("Quintaver.HLP"));

    EXPECT_TRUE(app->GetMainFrame()->commandRouter().Execute(res::ID_HELP_HELP));
    app->WinHelp(1234, 7);
    EXPECT_EQ(openedHelp, (QList<QUrl>{helpFile, helpFile}));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());

    // A desktop without a handler for it.
    app->SetHelpOpener([](const QUrl&) { return false; });
    app->WinHelp(0, 1);
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(fw::interaction().shownTexts().front().startsWith("Cannot open the help file"));

    // A missing help file.
    fw::interaction().reset();
    openedHelp.clear();
    QFile::remove(folder->filePath("Quintaver.HLP"));
    app->SetHelpOpener([this](const QUrl& url) {
        openedHelp << url;
        return true;
    });
    app->WinHelp(0, 1);
    EXPECT_TRUE(openedHelp.isEmpty());
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_EQ(fw::interaction().shownTexts().front(),
              "Cannot find the help file " + folder->filePath("Quintaver.HLP"));
}

} // namespace
