/*
 * Checks the order in which posted and sent messages reach their targets, and which targets are
 * refused. Receivers write each message into one shared journal before dispatching it, so the
 * order of entries is the order of handling. Posted messages wait for
 * QCoreApplication::processEvents(), while sent ones are handled inside the call.
 */
#include "fw/Messages.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

using fw::WM_APP;

// A window-like receiver that records every message it handles in a shared journal.
class Receiver : public QObject, public fw::MessageTarget
{
public:
    Receiver(QString name, QStringList& journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {}
    fw::LRESULT OnMessage(unsigned message, fw::WPARAM wParam, fw::LPARAM lParam) override
    {
        // Logged before dispatch, so a message sent from inside a handler appears after the one
        // being handled. The number is the offset from WM_APP: WM_APP + 9 sent with 1 and 2
        // becomes "view 9(1,2)".
        m_journal << QString("%1 %2(%3,%4)").arg(m_name).arg(message - WM_APP).arg(wParam).arg(lParam);
        return fw::MessageTarget::OnMessage(message, wParam, lParam);
    }

private:
    QString m_name;
    // Held by reference, so the journal has to outlive its receivers.
    QStringList& m_journal;
};

TEST(MessagesTest, PostedRunAfterTheCurrentHandlerInOrderSentRunAtOnce)
{
    QStringList journal;
    Receiver frame("frame", journal);
    Receiver view("view", journal);
    frame.RegisterMessage(WM_APP + 1, [&](fw::WPARAM, fw::LPARAM) {
        fw::PostMessage(&frame, WM_APP + 2, 0, 0);
        fw::PostMessage(&view, WM_APP + 1, 0, 0);
        fw::PostMessage(&frame, WM_APP + 3, 7, -1);
        const fw::LRESULT sent = fw::SendMessage(&view, WM_APP + 9, 1, 2);
        journal << QString("sent returned %1").arg(sent);
        journal << "handler ends";
        return 0;
    });
    view.RegisterMessage(WM_APP + 9, [](fw::WPARAM w, fw::LPARAM l) { return fw::LRESULT(w + l); });

    ASSERT_TRUE(fw::PostMessage(&frame, WM_APP + 1));
    EXPECT_TRUE(journal.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(journal, (QStringList{"frame 1(0,0)", "view 9(1,2)", "sent returned 3", "handler ends"}));
    // The pass that ran the handler did not deliver the three messages it posted. They need this
    // second pass and arrive in posting order across both targets.
    QCoreApplication::processEvents();
    EXPECT_EQ(journal, (QStringList{"frame 1(0,0)", "view 9(1,2)", "sent returned 3", "handler ends",
                                    "frame 2(0,0)", "view 1(0,0)", "frame 3(7,-1)"}));
}

TEST(MessagesTest, PostingToATargetDestroyedBeforeDeliveryDropsTheMessage)
{
    QStringList journal;
    auto doomed = std::make_unique<Receiver>("doomed", journal);
    Receiver survivor("survivor", journal);
    EXPECT_TRUE(fw::PostMessage(doomed.get(), WM_APP + 4));
    EXPECT_TRUE(fw::PostMessage(&survivor, WM_APP + 5));
    // Destroyed while its message is still queued; the survivor's message behind it must still
    // arrive.
    doomed.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(journal, QStringList{"survivor 5(0,0)"});
}

TEST(MessagesTest, TargetsThatCannotReceiveAreRefused)
{
    QObject plain;
    EXPECT_FALSE(fw::PostMessage(nullptr, WM_APP + 1));
    // A QObject that is not a fw::MessageTarget has no OnMessage() to call.
    EXPECT_FALSE(fw::PostMessage(&plain, WM_APP + 1));
    EXPECT_EQ(fw::SendMessage(nullptr, WM_APP + 1), 0);
    EXPECT_EQ(fw::SendMessage(&plain, WM_APP + 1), 0);

    QStringList journal;
    Receiver receiver("r", journal);
    EXPECT_EQ(fw::SendMessage(&receiver, WM_APP + 6), 0); // no handler registered: 0
    EXPECT_EQ(journal, QStringList{"r 6(0,0)"});
}

} // namespace
