/*
 * Floats a dialog in a frame inside a parent widget and checks that the two behave as one window.
 * Showing or hiding either one is expected to carry over to the other, and the frame takes its
 * title from the dialog. The frame remembers the place it was given, while the place it really
 * takes is limited to the parent's area.
 */
#include "fw/MiniFrame.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MiniFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        area.resize(600, 400);
        area.show();
        dialog = new QDialog(&area);
        dialog->setWindowTitle("Tool");
        frame = fw::FloatInside(dialog, &area);
        // A fatal failure here makes the framework skip the test body, so the tests can use frame
        // without a null check.
        ASSERT_NE(frame, nullptr);
    }

    QWidget area;
    QDialog* dialog = nullptr;
    fw::MiniFrame* frame = nullptr;
};

TEST_F(MiniFrameTest, TheFrameAndItsWindowShowAndHideTogether)
{
    using Step = std::function<void(fw::MiniFrame&, QDialog&)>;
    const struct
    {
        const char* what;
        Step step;
        bool visible;
    } steps[] = {
        {"window shown", [](auto&, QDialog& d) { d.show(); }, true},
        {"frame hidden by code", [](fw::MiniFrame& f, auto&) { f.hide(); }, false},
        {"window shown again", [](auto&, QDialog& d) { d.show(); }, true},
        {"window rejected (Escape)", [](auto&, QDialog& d) { d.reject(); }, false},
        {"frame shown by code", [](fw::MiniFrame& f, auto&) { f.show(); }, true},
        {"caption's close", [](fw::MiniFrame& f, auto&) { f.close(); }, false},
        {"window toggled", [](auto&, QDialog& d) { d.setVisible(!d.isVisible()); }, true},
        {"window toggled back", [](auto&, QDialog& d) { d.setVisible(!d.isVisible()); }, false},
    };
    // The steps share one frame, so each starts from the state the previous one left and their
    // order matters.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step(*frame, *dialog);
        EXPECT_EQ(dialog->isVisible(), s.visible);
        EXPECT_EQ(frame->isVisible(), s.visible);
    }
    EXPECT_EQ(fw::HostingFrame(dialog), frame);
    EXPECT_EQ(fw::PlacedWidget(dialog), frame);
    EXPECT_EQ(fw::PlacedWidget(&area), &area);
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(frame->windowTitle(), "Tool");
    dialog->setWindowTitle("Renamed");
    EXPECT_EQ(frame->windowTitle(), "Renamed");
}

TEST_F(MiniFrameTest, AFirstShowWithoutAPlaceCentresTheFrame)
{
    dialog->show();
    EXPECT_EQ(frame->geometry().center(), area.rect().center());
}

TEST_F(MiniFrameTest, TheFrameStaysInsideItsParentAndReturnsWhenThereIsRoom)
{
    frame->setGeometry(400, 250, 150, 120);
    dialog->show();
    // The frame wants x 400 and y 250 at 150 by 120. A parent of 500 by 300 leaves at most 500 -
    // 150 = 350 and 300 - 120 = 180. In a parent 100 wide even x 0 is not enough, so the width
    // shrinks too, but not below the minimum hint.
    const struct
    {
        QSize area;
        QRect expected;
    } cases[] = {
        {{500, 300}, {350, 180, 150, 120}},
        {{600, 400}, {400, 250, 150, 120}},
        {{100, 300}, {0, 180, qMax(100, frame->minimumSizeHint().width()), 120}},
    };
    for (const auto& c : cases) {
        area.resize(c.area);
        EXPECT_EQ(frame->geometry(), c.expected);
    }
    // The wanted place survives the squeezing, which is what lets the frame return to it when the
    // parent grows.
    EXPECT_EQ(frame->PlacedGeometry(), QRect(400, 250, 150, 120));

    // Moving it out by code brings it back in.
    area.resize(600, 400);
    // 580 is cut to 600 - 150 = 450, and -30 to 0.
    frame->move(580, -30);
    EXPECT_EQ(frame->geometry().topLeft(), QPoint(450, 0));
}

TEST_F(MiniFrameTest, DraggingTheCaptionMovesTheFrameOnlyInsideItsParent)
{
    frame->setGeometry(100, 100, 150, 120);
    dialog->show();
    QWidget* caption = frame->childAt(frame->width() / 2, frame->CaptionHeight() / 2 + 4);
    ASSERT_NE(caption, nullptr);
    const QPoint grip = caption->rect().center();
    // Positions are local to the caption and mapped to global when sent, so they count from where
    // the caption is by then.
    auto mouse = [&](QEvent::Type type, QPoint to, Qt::MouseButtons buttons) {
        QMouseEvent event(type, to, caption->mapToGlobal(to), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(caption, &event);
    };
    mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    mouse(QEvent::MouseMove, grip + QPoint(50, 20), Qt::LeftButton);
    EXPECT_EQ(frame->pos(), QPoint(150, 120));
    // From (150, 120) this would lead to (-350, 1020); both coordinates stop at the parent's
    // edges.
    mouse(QEvent::MouseMove, grip + QPoint(-500, 900), Qt::LeftButton);
    EXPECT_EQ(frame->pos(), QPoint(0, 400 - 120));
    mouse(QEvent::MouseButtonRelease, grip + QPoint(-500, 900), Qt::NoButton);
}

} // namespace
