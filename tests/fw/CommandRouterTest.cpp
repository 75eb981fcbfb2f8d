/*
 * Pins down which handler a command ID reaches and how its enabled, checked and text state is
 * worked out. A command travels along a route of targets, and the first one with a matching
 * handler decides. The tests register lambdas that mostly write to local variables, drive the
 * router through Execute, an action, a menu signal, a timer or the event loop, and then read those
 * locals or the action state. Refresh requests and posted commands are queued, so their tests must
 * turn the event loop before the effect shows.
 */
#include "FrameworkFixture.h"

#include "fw/CmdUI.h"
#include "fw/CommandRouter.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>

namespace {

using fwtest::FrameworkTest;

// Opens one document with an active child frame and view, so that every target in targets() is on
// the route when a test begins.
class CommandRouterTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Stops the periodic pass, because a tick during a test would upset exact pass counts. The
        // safety timer test starts it again.
        router().safetyTimer().stop();
        docTemplate = addTemplate("\nProgram\nProgram");
        document = docTemplate->OpenDocumentFile({}, true);
        // This fatal check ends SetUp before the next line would use a null document, and the test
        // body is then skipped.
        ASSERT_NE(document, nullptr);
        frame = document->GetFrames().front();
        view = frame->GetActiveView();
        ASSERT_EQ(mainFrame->MDIGetActive(), frame);
        ASSERT_NE(view, nullptr);
    }

    fw::CommandRouter& router() { return mainFrame->commandRouter(); }

    // The route's targets from the first to the last, with their names.
    std::vector<std::pair<fw::CommandTarget*, QString>> targets()
    {
        // The order matters: the route test takes index 0 as the first target asked and index 4 as
        // the last.
        return {{view, "view"},
                {document, "document"},
                {frame, "child frame"},
                {mainFrame, "main frame"},
                {&application, "application"}};
    }

    fw::DocTemplate* docTemplate = nullptr;
    fw::Document* document = nullptr;
    fw::ChildFrame* frame = nullptr;
    fw::View* view = nullptr;
};

TEST_F(CommandRouterTest, RouteRunsViewDocumentChildFrameMainFrameApplication)
{
    // Command 500 + k has handlers on target k and every target after it: target k must win.
    QStringList handledBy;
    const auto all = targets();
    for (std::size_t k = 0; k < all.size(); ++k) {
        // For k = 2, command 502 goes to the child frame, main frame and application, and only
        // "child frame" may be logged. A route that asked in another order or ran more than one
        // handler would change the list.
        for (std::size_t t = k; t < all.size(); ++t) {
            const QString name = all[t].second;
            all[t].first->RegisterCommand(500 + int(k), [&handledBy, name] { handledBy << name; });
        }
    }
    for (std::size_t k = 0; k < all.size(); ++k)
        EXPECT_TRUE(router().Execute(500 + int(k)));
    EXPECT_EQ(handledBy, (QStringList{"view", "document", "child frame", "main frame", "application"}));
}

TEST_F(CommandRouterTest, UpdateHandlersSetTheActionState)
{
    struct Case
    {
        const char* name;
        bool commandHandler;
        std::function<void(fw::CmdUI&)> update; // none: no update handler
        bool enabled;
        bool checked;
        QString text;
    };
    // The enabled state starts from whether a command handler exists, and an update handler can
    // override it in either direction. Setting a check or text leaves it alone: case 5 (ID 605)
    // has no command handler and ends up checked but still disabled.
    const std::vector<Case> cases = {
        {"no handler anywhere", false, nullptr, false, false, {}},
        {"command handler only", true, nullptr, true, false, {}},
        {"update disables a handled command",
         true,
         [](fw::CmdUI& ui) { ui.Enable(false); },
         false,
         false,
         {}},
        {"update enables without a command handler",
         false,
         [](fw::CmdUI& ui) { ui.Enable(); },
         true,
         false,
         {}},
        {"check only: enabled by the handler", true, [](fw::CmdUI& ui) { ui.SetCheck(1); }, true, true, {}},
        {"check only: no handler stays disabled",
         false,
         [](fw::CmdUI& ui) { ui.SetCheck(); },
         false,
         true,
         {}},
        {"radio mark", true, [](fw::CmdUI& ui) { ui.SetRadio(true); }, true, true, {}},
        {"menu text", true, [](fw::CmdUI& ui) { ui.SetText("&About Quintaver..."); }, true, false,
         "&About Quintaver..."},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int id = 600 + int(i);
        // The command handler sits on the application and the update handler on the main frame, so
        // each case with both also shows that the two are looked up separately along the route.
        if (c.commandHandler)
            application.RegisterCommand(id, [] {});
        if (c.update)
            mainFrame->RegisterUpdate(id, c.update);
        // Creates the action before the pass, so that UpdateAllCommands has it to update.
        router().action(id);
    }
    router().UpdateAllCommands();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        QAction* action = router().action(600 + int(i));
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(action->isChecked(), c.checked) << c.name;
        // An empty text means the case makes no claim about the action's text.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(action->text(), c.text) << c.name;
        }
    }
}

TEST_F(CommandRouterTest, TheFirstUpdateHandlerOnTheRouteDecides)
{
    // The view comes before the application on the route, so its refusal stands although the
    // application has both an enabling update handler and a command handler.
    view->RegisterUpdate(700, [](fw::CmdUI& ui) { ui.Enable(false); });
    application.RegisterUpdate(700, [](fw::CmdUI& ui) { ui.Enable(true); });
    application.RegisterCommand(700, [] {});
    EXPECT_FALSE(router().IsCommandEnabled(700));
}

TEST_F(CommandRouterTest, ADisabledCommandDoesNotRunFromActionOrExecute)
{
    int runs = 0;
    bool allowed = false;
    mainFrame->RegisterCommand(710, [&runs] { ++runs; });
    mainFrame->RegisterUpdate(710, [&allowed](fw::CmdUI& ui) { ui.Enable(allowed); });
    QAction* action = router().action(710);
    action->setEnabled(true); // stale state from an earlier pass must not let it through

    action->trigger();
    EXPECT_FALSE(router().Execute(710));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(router().Execute(711)); // no handler at all

    allowed = true;
    // Changing the flag alone does not touch the action. A pass has to enable it again, since a
    // disabled QAction ignores trigger().
    router().UpdateAllCommands(); // as when the menu shows again
    action->trigger();
    EXPECT_TRUE(router().Execute(710));
    // One run comes from the action and one from Execute; the earlier refused attempts added
    // nothing.
    EXPECT_EQ(runs, 2);
}

TEST_F(CommandRouterTest, CommandRangesPassTheirId)
{
    QList<int> ids;
    frame->RegisterCommandRange(57616, 57619, [&ids](int id) { ids << id; });
    frame->RegisterUpdateRange(57616, 57619, [](fw::CmdUI& ui) { ui.Enable(ui.m_nID != 57618); });
    // The loop goes one ID beyond each end of the range. 57615 and 57620 have no handler and 57618
    // is disabled, which leaves three IDs and shows that both bounds are included.
    for (int id = 57615; id <= 57620; ++id)
        router().Execute(id);
    EXPECT_EQ(ids, (QList<int>{57616, 57617, 57619}));
}

TEST_F(CommandRouterTest, HiddenOrInactiveFramesLeaveTheRoute)
{
    // Only the view handles 720, so whether the command is enabled tells whether this view is on
    // the route.
    view->RegisterCommand(720, [] {});
    EXPECT_TRUE(router().IsCommandEnabled(720));

    frame->ActivateFrame(fw::SW_HIDE);
    EXPECT_EQ(mainFrame->MDIGetActive(), nullptr);
    EXPECT_FALSE(router().IsCommandEnabled(720));

    frame->ActivateFrame(fw::SW_SHOW);
    EXPECT_TRUE(router().IsCommandEnabled(720));

    // A second frame becomes active: the first frame's view is no longer asked.
    fw::Document* other = docTemplate->OpenDocumentFile({}, true);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(mainFrame->MDIGetActive(), other->GetFrames().front());
    EXPECT_FALSE(router().IsCommandEnabled(720));
}

TEST_F(CommandRouterTest, RefreshRequestsInOneTurnGiveOnePass)
{
    int passes = 0;
    mainFrame->RegisterUpdate(730, [&passes](fw::CmdUI&) { ++passes; });
    // Puts command 730 among the actions that a pass updates, so its update handler can count
    // passes.
    router().action(730);

    for (int i = 0; i < 5; ++i)
        router().RequestCommandUiRefresh();
    EXPECT_EQ(passes, 0); // nothing before the event loop turns
    QCoreApplication::processEvents();
    EXPECT_EQ(passes, 1);
    // A second turn without a new request must add no pass, which shows that the first one used up
    // all five requests.
    QCoreApplication::processEvents();
    EXPECT_EQ(passes, 1);

    router().RequestCommandUiRefresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(passes, 2);
}

TEST_F(CommandRouterTest, AMenuUpdatesItsActionsWhenAboutToShow)
{
    bool checked = false;
    mainFrame->RegisterCommand(740, [] {});
    mainFrame->RegisterUpdate(740, [&checked](fw::CmdUI& ui) { ui.SetCheck(checked); });
    QMenu menu;
    QMenu* submenu = menu.addMenu("Layouts");
    menu.addAction(router().action(740));
    submenu->addAction(router().action(741)); // no handler
    // Enabled by hand as a marker: with no handler, a pass over the submenu must disable it, so
    // the change shows exactly when that pass happened.
    router().action(741)->setEnabled(true);
    router().AttachMenu(&menu);

    checked = true;
    emit menu.aboutToShow();
    EXPECT_TRUE(router().action(740)->isChecked());
    EXPECT_TRUE(router().action(740)->isEnabled());
    EXPECT_TRUE(router().action(741)->isEnabled()); // its own menu has not shown yet
    emit submenu->aboutToShow();
    EXPECT_FALSE(router().action(741)->isEnabled());
}

TEST_F(CommandRouterTest, TheSafetyTimerUpdatesWithoutRequests)
{
    int passes = 0;
    mainFrame->RegisterUpdate(750, [&passes](fw::CmdUI&) { ++passes; });
    router().action(750);
    router().safetyTimer().start();
    QEventLoop loop;
    // Waits one and a half intervals, long enough for one tick with half an interval to spare. The
    // check is for at least one pass, as timing is not exact.
    QTimer::singleShot(fw::CommandRouter::kSafetyIntervalMs * 3 / 2, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(passes, 1);
}

TEST_F(CommandRouterTest, ExtraElementsJoinEveryFullPass)
{
    bool online = false;
    mainFrame->RegisterUpdate(101, [](fw::CmdUI& ui) { ui.SetText("On-line"); });
    mainFrame->RegisterUpdate(102, [&online](fw::CmdUI& ui) { ui.Enable(online); });
    // The router takes ownership of the element, and the returned pointer is only borrowed to read
    // the state after each pass.
    fw::CmdUI* textPane = router().AddUpdateElement(std::make_unique<fw::CmdUI>(101));
    fw::CmdUI* servoPane = router().AddUpdateElement(std::make_unique<fw::CmdUI>(102));
    router().UpdateAllCommands();
    EXPECT_EQ(textPane->GetText(), "On-line");
    EXPECT_TRUE(textPane->IsEnabled()); // a pane is not a command: no handler does not disable it
    EXPECT_FALSE(servoPane->IsEnabled());
    online = true;
    router().UpdateAllCommands();
    EXPECT_TRUE(servoPane->IsEnabled());
}

TEST_F(CommandRouterTest, APostedCommandRunsAfterTheCurrentHandler)
{
    QStringList order;
    mainFrame->RegisterCommand(760, [&] {
        // Posted before the log entry on purpose: if PostCommand ran the handler at once, "posted"
        // would come first in the list.
        router().PostCommand(761);
        order << "first done";
    });
    mainFrame->RegisterCommand(761, [&order] { order << "posted"; });
    router().Execute(760);
    // Execute has returned, yet the posted command is still waiting for the event loop to turn.
    EXPECT_EQ(order, QStringList{"first done"});
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList{"first done", "posted"}));
}

} // namespace
