// The main frame's status bar as the user reads it: the prompt of a menu item shows whole in the
// prompt pane while the mouse is on the item, in the window as the program first shows it.
#include "StartupFixture.h"

#include "app/MainFrame.h"
#include "support/TextFits.h"
#include "support/UserInput.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {

class StatusBarTest : public StartupFixture
{
protected:
    CMainFrame& frame() { return *app->GetMainFrame(); }
    QLabel* promptPane() { return frame().statusBar()->findChild<QLabel*>(QStringLiteral("promptPane")); }

    // The menu item whose prompt is the widest in the prompt pane's font, with the title that opens it;
    // with enabledOnly, among the items that can be chosen now.
    std::pair<QAction*, QAction*> widestPromptItem(bool enabledOnly)
    {
        const QFontMetrics metrics(promptPane()->font());
        std::pair<QAction*, QAction*> widest{nullptr, nullptr};
        int widestWidth = -1;
        for (QAction* title : frame().menuBar()->actions()) {
            if (!title->menu())
                continue;
            for (QAction* item : title->menu()->actions()) {
                const int width = metrics.horizontalAdvance(item->statusTip());
                const bool shown = item->isVisible() && !item->isSeparator() && !item->menu();
                if (shown && (item->isEnabled() || !enabledOnly) && width > widestWidth) {
                    widest = {title, item};
                    widestWidth = width;
                }
            }
        }
        return widest;
    }
};

TEST_F(StatusBarTest, TheWidestMenuPromptShowsWholeWhileTheMouseIsOnItsItem)
{
    for (const char* language : {"ENG", "DEU"}) {
        SCOPED_TRACE(language);
        setIni("Language", language);
        ASSERT_TRUE(start(pressOK));
        ASSERT_NE(promptPane(), nullptr);
        const auto [title, item] = widestPromptItem(true);
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->statusTip().isEmpty());

        QMenuBar* bar = frame().menuBar();
        userinput::mouseClick(bar, bar->actionGeometry(title).center());
        QMenu* menu = title->menu();
        ASSERT_TRUE(menu->isVisible());
        userinput::mouseMove(menu, menu->actionGeometry(item).center());
        QCoreApplication::processEvents();

        EXPECT_EQ(promptPane()->text(), item->statusTip());
        EXPECT_TRUE(textfits::ShowsWhole(*promptPane()));
        // Items that are disabled now have room for their prompts as well.
        const QString widest = widestPromptItem(false).second->statusTip();
        EXPECT_TRUE(textfits::fits(widest, textfits::widestLine(promptPane()->fontMetrics(), widest),
                                   promptPane()->contentsRect().width()));
        userinput::key(menu, Qt::Key_Escape);
        stop();
    }
}

} // namespace
