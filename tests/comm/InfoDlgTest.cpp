/*
 * Checks the message windows that CInfoMessageList opens without blocking the program, one window
 * for a given text, owned by a frame widget. The tests call Show on the list, then look at the
 * returned window, the list's count and whether the window object still exists. A closed window
 * leaves the list at once but is destroyed later by a posted Qt event, so the tests deliver those
 * events by hand before they look for dead pointers.
 */
#include "comm/InfoDlg.h"

#include "fw/Interaction.h"
#include "res/ResourceIds.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class InfoWindows : public ::testing::Test
{
protected:
    CInfoMessageDlg* show(const QString& text)
    {
        return m_list.Show(&m_frame, text, QStringLiteral("Quintaver"));
    }
    // Deferred deletions wait for an event loop, and none runs here. Without this call the closed
    // windows would still exist when the QPointer checks look at them.
    static void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget m_frame;
    // Declared after m_frame and so destroyed before it, while windows still open, being children
    // of the frame, exist.
    CInfoMessageList m_list;
};

TEST_F(InfoWindows, ShowTheTextOnTopWithoutBlocking)
{
    const int modalRuns = fw::interaction().modalRunCount();
    CInfoMessageDlg* window = show(QStringLiteral("ID [5]  Error 33 - Parameter out of range"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quintaver"));
    EXPECT_EQ(window->GetDlgItemText(res::IDC_INFO_TEXT),
              QStringLiteral("ID [5]  Error 33 - Parameter out of range"));
    EXPECT_FALSE(window->GetDlgItemAs<QLabel>(res::IDC_INFO_ICON)->pixmap().isNull());
    EXPECT_EQ(window->parentWidget(), &m_frame);
    EXPECT_EQ(fw::interaction().modalRunCount(), modalRuns);
}

TEST_F(InfoWindows, ARepeatedTextReusesItsWindow)
{
    CInfoMessageDlg* first = show(QStringLiteral("Error 259 - Overload"));
    // Hidden first so that the visibility check below proves that Show brings the window back.
    first->hide();
    for (int poll = 0; poll < 5; ++poll)
        EXPECT_EQ(show(QStringLiteral("Error 259 - Overload")), first);
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_TRUE(first->isVisible()) << "brought back to the front";

    show(QStringLiteral("Error 260 - Other"));
    EXPECT_EQ(m_list.Count(), 2);

    // Once closed, the same text opens a new window.
    QPointer<CInfoMessageDlg> closed = first;
    first->OnOK();
    deleteClosed();
    EXPECT_TRUE(closed.isNull()) << "deletes itself";
    EXPECT_EQ(m_list.Count(), 1);
    CInfoMessageDlg* again = show(QStringLiteral("Error 259 - Overload"));
    EXPECT_EQ(m_list.Count(), 2);
    EXPECT_TRUE(again->isVisible());
}

TEST_F(InfoWindows, ClosingOneLeavesTheOthersForTheFrameToDestroy)
{
    QPointer<CInfoMessageDlg> first = show(QStringLiteral("one"));
    QPointer<CInfoMessageDlg> second = show(QStringLiteral("two"));
    QPointer<CInfoMessageDlg> third = show(QStringLiteral("three"));
    ASSERT_EQ(m_list.Count(), 3);

    first->reject(); // the title-bar close
    EXPECT_EQ(m_list.Count(), 2);
    // The remaining windows keep the order in which they were opened.
    EXPECT_EQ(m_list.Windows(), (std::vector<CInfoMessageDlg*>{second.data(), third.data()}));

    m_list.DestroyAll();
    deleteClosed();
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(third.isNull());
}

TEST_F(InfoWindows, WindowsLiveOnlyWithTheirOwner)
{
    auto frame = std::make_unique<QWidget>();
    m_list.Show(frame.get(), QStringLiteral("gone with the frame"), QStringLiteral("Quintaver"));
    // Deletes the child window directly, with no OnOK or reject, so the list is not told by a
    // normal close. The count of 1 below shows that the dead entry is not counted.
    frame.reset();
    EXPECT_NE(show(QStringLiteral("gone with the frame")), nullptr) << "a stale entry is not reused";
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Show(nullptr, QStringLiteral("no owner"), QStringLiteral("Quintaver")), nullptr);
    EXPECT_EQ(m_list.Count(), 1);
}

} // namespace
