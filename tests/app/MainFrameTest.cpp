/*
 * Starts the whole program under different language settings and help file conditions, then reads
 * back what the user would see in menus, dialogs and the help window. Settings and files are
 * prepared in a fresh folder before start, because startup acts on them, and looped cases end with
 * stop before the next one begins. A handler for a modal dialog is queued before the command that
 * opens it, since that command does not return while the dialog runs. Message texts are recorded
 * in the shared fw::interaction(), which is reset before cases that check them.
 */
#include "StartupFixture.h"

#include "app/AboutDlg.h"
#include "app/HelpWindow.h"
#include "app/MainFrame.h"
#include "fw/CommandRouter.h"
#include "fw/Document.h"
#include "res/ResourceIds.h"
#include "support/ShortcutKey.h"
#include "support/WindowSystemInput.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>

namespace {

using MainFrameTest = StartupFixture;

// Titles in menu bar order, with the ampersands that mark the access keys, since QAction::text()
// returns them too.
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
    // Pairs each stored setting with the outcome. DEUTSCH is shortened to DEU and written back,
    // while deu keeps its lower case and still gets the German menus.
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
        {"deu", "deu", "deu", kGermanMenus, "Diagramm"},
        // No dictionary for the language: English, without a message.
        {"FRA", "FRA", "FRA", kEnglishMenus, "Chart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        freshFolder();
        // A null entry leaves the key out altogether; startup must then choose ENG and write it to
        // the settings.
        if (c.stored)
            setIni("Language", c.stored);
        fw::interaction().reset();
        ASSERT_TRUE(start(pressOK));
        EXPECT_EQ(app->m_szLanguage, c.language);
        EXPECT_EQ(ini("Language"), c.storedAfter);
        CMainFrame& frame = *app->GetMainFrame();
        EXPECT_EQ(menuTitles(frame), c.menus);
        EXPECT_EQ(frame.m_pChartFrame->GetActiveDocument()->GetTitle(), c.chartTitle);
        // Falling back to English for FRA must be silent, so no case may have shown a message.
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
    // The version dialog runs inside start, so its texts are copied out while it exists, and
    // accept lets the startup go on.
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
    // Update handlers can rewrite an entry's text, so they run before the texts are compared.
    router.UpdateAllCommands();
    EXPECT_EQ(router.action(res::ID_APP_EXIT)->text(), "&Beenden");
    // The part after the tab is the shortcut shown beside the entry.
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
        // The version chosen here reappears as the build number in the about box: 291 gives Build
        // 291.
        ASSERT_TRUE(start(choose(291)));
        QString caption;
        QString name;
        QString version;
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            // Casting to a reference throws std::bad_cast if some other dialog opened, so the
            // wrong dialog cannot be read by mistake.
            auto& about = dynamic_cast<CAboutDlg&>(dialog);
            caption = about.windowTitle();
            name = about.GetDlgItemText(res::IDC_ABOUT_NAME);
            version = about.GetDlgItemText(res::IDC_ABOUT_VERSION);
            about.accept();
        });
        EXPECT_TRUE(app->GetMainFrame()->commandRouter().Execute(res::ID_APP_ABOUT));
        EXPECT_EQ(caption, QString(language) == "DEU" ? "Info über Quintaver" : "About Quintaver");
        EXPECT_EQ(name, QString(language) == "DEU" ? "Quintaver-Version" : "Quintaver Version");
        // The same in both languages; only the caption and the name are translated.
        EXPECT_EQ(version, "3.0.1 (beta2) ( Build 291 )");
        stop();
    }
}

// The help window, while it exists.
HelpWindow* helpWindow()
{
    // The help window has no modal run to hook into, so it is looked up among the top-level
    // widgets; null means that none exists.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(window))
            return help;
    }
    return nullptr;
}

// Help opens beside the program, which goes on (no modal run); from inside a modal dialog F1 opens it
// too, and the dialog does not block it: its Close button takes a click.
TEST_F(MainFrameTest, HelpShowsTheHelpFileBesideTheProgramOrSaysWhyNot)
{
    enum class Ask { F1, Menu, F1InADialog };
    enum class File { AsLaidOut, Missing, Unreadable };
    // Combines ways of asking for help with states of the help file. A null reason means the help
    // window must appear; otherwise the text is the start of the expected message.
    const struct
    {
        const char* name;
        Ask ask;
        File file;
        const char* reason; // nullptr: the help is shown
    } cases[] = {
        {"F1", Ask::F1, File::AsLaidOut, nullptr},
        {"Help > Help", Ask::Menu, File::AsLaidOut, nullptr},
        {"F1 in the about box", Ask::F1InADialog, File::AsLaidOut, nullptr},
        {"F1 without the file", Ask::F1, File::Missing, "Cannot find the help file"},
        {"Help > Help with a file that cannot be read", Ask::Menu, File::Unreadable,
         "Cannot open the help file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        fw::interaction().reset();
        const QString helpFile = folder->filePath("Quintaver.HLP");
        if (c.file != File::AsLaidOut) {
            ASSERT_TRUE(QFile::remove(helpFile));
        }
        if (c.file == File::Unreadable) {
            // A folder takes the removed file's name, so the path exists but cannot be opened as a
            // file.
            ASSERT_TRUE(QDir().mkpath(helpFile));
        }
        ASSERT_TRUE(start(pressOK));
        CMainFrame& frame = *app->GetMainFrame();
        QString title;
        QString text;
        bool closedByClick = false;
        // If no help window is visible this returns early, leaving the title empty and
        // closedByClick false, and the checks for a shown help then fail.
        const auto readHelp = [&] {
            HelpWindow* help = helpWindow();
            if (!help || !help->isVisible())
                return;
            title = help->windowTitle();
            text = help->Browser()->toPlainText();
            // Reached as the user reaches it, also while a modal dialog runs.
            for (QPushButton* button : help->findChildren<QPushButton*>())
                windowinput::click(button);
            // Clicking the window's push buttons must have hidden it, even while the about box is
            // still modal.
            closedByClick = !help->isVisible();
        };
        // Taken after startup, so a dialog run during start does not count.
        const int modalsBefore = fw::interaction().modalRunCount();
        switch (c.ask) {
        case Ask::F1:
            userinput::shortcutKey(&frame, Qt::Key_F1);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            readHelp();
            break;
        case Ask::Menu:
            ASSERT_TRUE(frame.commandRouter().Execute(res::ID_HELP_HELP));
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            readHelp();
            break;
        case Ask::F1InADialog:
            // Queued ahead of the command, so F1 is pressed and the help is read while the about
            // box is running.
            fw::interaction().answerNextModal([&](QDialog& about) {
                windowinput::key(&about, Qt::Key_F1);
                readHelp();
            });
            ASSERT_TRUE(frame.commandRouter().Execute(res::ID_APP_ABOUT));
            break;
        }
        // Only the about box may add a modal run; the help window adds none.
        EXPECT_EQ(fw::interaction().modalRunCount(), modalsBefore + (c.ask == Ask::F1InADialog ? 1 : 0));
        if (!c.reason) {
            EXPECT_EQ(title, "Quintaver Help");
            EXPECT_TRUE(text.contains("Starting the program")) << text.toStdString();
            EXPECT_TRUE(closedByClick);
            EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
        } else {
            EXPECT_EQ(helpWindow(), nullptr);
            // Exactly one message: the reason, a space and the help file's full path.
            EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QString(c.reason) + " " + helpFile});
        }
        stop();
    }
}

} // namespace
