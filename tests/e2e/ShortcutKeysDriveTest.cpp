// Every key a menu shows beside an item, pressed on the main window with the keyboard focus in the
// frame, in a project window and in the workspace's project tree: it runs the item's command (a file
// written, a window opened, a request to the drive), and does nothing while the command is disabled.
#include "OnlineDriveFixture.h"

#include "app/HelpWindow.h"
#include "app/PropPageProj.h"
#include "app/WorkspaceFrame.h"
#include "controls/VSFlexGrid.h"
#include "fw/PropertySheet.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersView.h"
#include "support/ShortcutKey.h"
#include "support/UserInput.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTreeWidget>

#include <map>

namespace {

constexpr int kStopCode = 0x54; // Run > Stop's command code

// The keys the menus show after a tab in their items' texts, each with the item's command.
std::map<QString, int> ShownShortcuts(CMainFrame& frame)
{
    std::map<QString, int> shown;
    for (QAction* title : frame.menuBar()->actions()) {
        for (QAction* item : title->menu()->actions()) {
            const qsizetype tab = item->text().indexOf(u'\t');
            if (tab >= 0)
                shown[item->text().mid(tab + 1)] = item->property("fwCommandId").toInt();
        }
    }
    return shown;
}

enum class Focus { Frame, ProjectWindow, ProjectTree };

class ShortcutKeysDrive : public OnlineDrive
{
protected:
    // Where the user's click leaves the keyboard focus; the widget that has it.
    QWidget* focusIn(Focus place)
    {
        frame->activateWindow();
        QApplication::processEvents();
        switch (place) {
        case Focus::Frame:
            frame->activateWindow();
            frame->setFocus(Qt::OtherFocusReason);
            return frame;
        case Focus::ProjectWindow: {
            auto* parameters = qobject_cast<CParametersFrame*>(frame->m_pParametersFrame.data());
            CParametersView* view = parameters ? parameters->GetParametersView() : nullptr;
            if (!view)
                return nullptr;
            if (!parameters->isVisible())
                command(res::ID_VIEW_PARAMETERS);

            CVSFlexGrid* grid = view->GetGrid();
            const QModelIndex cell = grid->model()->index(1, CParametersView::ColId);
            userinput::click(grid->viewport(), grid->visualRect(cell).center());
            return focused(grid);
        }
        case Focus::ProjectTree: {
            CWorkspaceFrame* workspace = frame->m_pWorkspaceFrame;
            workspace->show();
            QTabBar* tabs = workspace->Sheet()->tabBar();
            userinput::click(tabs, tabs->tabRect(CWorkspaceFrame::kProjectPage).center());
            QTreeWidget* tree = workspace->ProjectPage()->Tree();
            userinput::click(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center());
            return focused(tree);
        }
        }
        return nullptr;
    }

    // The widget with the focus after a click on the clicked one; null when the click did not give it.
    static QWidget* focused(QWidget* clicked)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == clicked || clicked->isAncestorOf(focus)) ? focus : nullptr;
    }

    // Presses the key as the menu shows it on the widget that has the focus.
    static void press(QWidget* target, const QString& shown)
    {
        const QKeyCombination key = QKeySequence::fromString(shown)[0];
        userinput::shortcutKey(target, key.key(), key.keyboardModifiers());
        QApplication::processEvents(); // a posted command runs
    }

    // Arms the next modal run: its title goes into title, then the answer (if any) ends it.
    static std::function<void()> recordNextModal(QString& title, std::function<void(QDialog&)> answer = {})
    {
        return [&title, answer] {
            title.clear();
            fw::interaction().answerNextModal([&title, answer](QDialog& dialog) {
                title = dialog.windowTitle();
                if (answer)
                    answer(dialog);
            });
        };
    }

    // The help window beside the program: closed before the key, shown after it.
    static void closeHelp()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* help = qobject_cast<HelpWindow*>(window))
                help->close();
        }
    }
    static bool helpShown()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
            return qobject_cast<HelpWindow*>(window) && window->isVisible() &&
                   window->windowTitle() == "Quintaver Help";
        });
    }

    int requestCount() const { return int(ReceivedRequests(drive->transcript()).size()); }
    bool stopSentAfter(int before) const
    {
        const QStringList sent = ReceivedRequests(drive->transcript()).mid(before);
        return std::any_of(sent.begin(), sent.end(), [](const QString& request) {
            return request.startsWith(u'N') && request.mid(5, 2).toInt(nullptr, 16) == kStopCode;
        });
    }

    // The project state while each wizard ran; the wizard is cancelled.
    std::vector<int> wizardRuns;
    QString path;
};

TEST_F(ShortcutKeysDrive, EveryKeyAMenuShowsRunsItsCommandWhereverTheFocusIs)
{
    startWith({});
    frame->show();
    path = folder->filePath("Keys.VUZ");
    QString shownFileDialog;
    int polls = 0; // requests the drive received before the key

    // What each key's command does: arm() before the key, ran() after it; disabled() makes the command
    // disabled (nullptr: it is never disabled here).
    struct KeyCase
    {
        const char* shown;
        int command;
        std::function<void()> arm;
        std::function<bool()> ran;
        std::function<void()> disabled;
    };
    const auto noProject = [this] {
        if (app->m_nProjectState != 0)
            command(res::ID_FILE_CLOSE_PROJECT);
    };
    const KeyCase cases[] = {
        {"Ctrl+N", res::ID_FILE_NEW, [this] { wizardRuns.clear(); },
         [this] { return wizardRuns == std::vector<int>{1}; }, nullptr},
        {"Ctrl+O", res::ID_FILE_OPEN,
         recordNextModal(shownFileDialog,
                         [this](QDialog& dialog) {
                             static_cast<QFileDialog&>(dialog).selectFile(path);
                             dialog.accept();
                         }),
         [&] { return shownFileDialog == "Open Project" && app->m_nProjectState == 2; }, nullptr},
        {"Ctrl+S", res::ID_FILE_SAVE_PROJECT, [this] { QFile::remove(path); },
         [this] { return GetPrivateProfileString("Versions", "Build", "", 16, path) == "300"; }, noProject},
        {"Ctrl+W", res::ID_FILE_EDIT_WIZARD, [this] { wizardRuns.clear(); },
         [this] { return wizardRuns == std::vector<int>{2}; }, noProject},
        {"F1", res::ID_HELP_HELP, [] { closeHelp(); }, [] { return helpShown(); }, nullptr},
        {"F9", res::ID_RUN_STOP, [&] { polls = requestCount(); },
         [&] { return waitFor([&] { return stopSentAfter(polls); }); },
         [this] { command(res::ID_COMM_OFFLINE); }},
    };

    std::map<QString, int> expected;
    for (const KeyCase& c : cases)
        expected[c.shown] = c.command;
    EXPECT_EQ(ShownShortcuts(*frame), expected) << "a case for every key the menus show";

    // A saved project, on-line.
    app->m_fnRunWizard = [this] {
        wizardRuns.push_back(app->m_nProjectState);
        return int(fw::ID_WIZFINISH);
    };
    command(res::ID_FILE_NEW);
    chooseFile(path);
    command(res::ID_FILE_SAVE_PROJECT);
    ASSERT_TRUE(QFile::exists(path));
    app->m_fnRunWizard = [this] {
        wizardRuns.push_back(app->m_nProjectState);
        return int(fw::IDCANCEL);
    };
    ASSERT_TRUE(goOnLine());

    for (Focus place : {Focus::Frame, Focus::ProjectWindow, Focus::ProjectTree}) {
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.shown << " with the focus in place " << int(place));
            fw::interaction().reset();
            c.arm();
            QWidget* target = focusIn(place);
            ASSERT_NE(target, nullptr);
            press(target, c.shown);
            EXPECT_TRUE(c.ran());
            EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
                << fw::interaction().shownTexts().join(u'|').toStdString();
        }
    }

    // Disabled: the key does nothing.
    for (const KeyCase& c : cases) {
        if (!c.disabled)
            continue;
        SCOPED_TRACE(c.shown);
        c.disabled();
        fw::interaction().reset();
        const int modals = fw::interaction().modalRunCount();
        c.arm();
        press(focusIn(Focus::Frame), c.shown);
        QApplication::processEvents();
        EXPECT_FALSE(c.command == res::ID_RUN_STOP ? stopSentAfter(polls) : c.ran());
        EXPECT_EQ(fw::interaction().modalRunCount(), modals);
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
            << fw::interaction().shownTexts().join(u'|').toStdString();
    }
}

} // namespace
