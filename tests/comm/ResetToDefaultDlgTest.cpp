// The reset-to-default window: it stands for the drive's reset time, cannot be closed by the user, and
// then asks for the status and ends itself.
#include "SequenceFixture.h"

#include "comm/DriveMessage.h"
#include "comm/ResetToDefaultDlg.h"
#include "support/EventLoopWait.h"
#include "support/QStringPrinter.h"

#include <QLabel>

namespace {

using ResetToDefaultWindow = SequenceFixture;

TEST_F(ResetToDefaultWindow, AsksForTheStatusOnceTheResetTimeHasPassedAndEndsWithOne)
{
    state().m_nRequestTag = 10;
    state().m_nWorkMode = 2;
    CResetToDefaultDlg dialog(*engine);
    dialog.SetResetTime(30);
    dialog.OnInitDialog();
    dialog.show();
    dialog.reject();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "neither Escape nor Enter ends it";
    EXPECT_TRUE(engine->Queue().empty());
    ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(state().m_nRequestTag, 0);
    comm::CommandRequest status;
    status.workMode = 6;
    status.id = host.historyIndex;
    status.command = 86;
    status.data = QStringLiteral("00000000");
    ASSERT_EQ(engine->Queue().size(), 1u);
    EXPECT_EQ(engine->Queue().front().text, comm::BuildCommandRequest(1, status));
    EXPECT_TRUE(dialog.findChild<QLabel*>()->text().startsWith("Reset process takes approx. 10 sec."));
}

} // namespace
