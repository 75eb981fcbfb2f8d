/*
 * Checks the progress window of a transfer against a fake owner that holds the transfer's state
 * and logs the calls it gets. The window takes its range and direction from the owner's tag,
 * upload flag and row counts, so a test has to set these before it calls open(). Steps move the
 * bar; an end or a cancel writes flags back to the owner and adds events to its log. The log keeps
 * the order of the calls, so a test can demand that a cancel is reported before the end. Painting
 * and deletion depend on Qt events, which the tests deliver themselves.
 */
#include "comm/TransferProgressDlg.h"
#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct FakeTransferOwner : TransferProgressHost
{
    // The flags start opposite to what an end or a cancel leaves: abort and mainEnabled false,
    // storing true. An expectation on them therefore passes only when the window has made the
    // call.
    int tag = 1;
    bool uploading = false;
    std::optional<int> parameterRows = 11, programRows = 30, camRequests = 70;
    bool abort = false;
    bool mainEnabled = false;
    bool storing = true;
    QString inFlight;
    QStringList events;

    int TransferTag() const override { return tag; }
    bool IsUploading() const override { return uploading; }
    void SetUploading(bool value) override { uploading = value; }
    std::optional<int> ParameterRows() const override { return parameterRows; }
    std::optional<int> ProgramRows() const override { return programRows; }
    std::optional<int> CamDownloadRequests() const override { return camRequests; }
    void SetAbort(bool value) override { abort = value; }
    void OnTransferCancelled() override { events << QStringLiteral("cancelled"); }
    void EnableMainWindow(bool enable) override { mainEnabled = enable; }
    void SetStoring(bool value) override { storing = value; }
    void OnProgressWindowEnded() override { events << QStringLiteral("ended"); }
    void StopProgramTransfer() override { events << QStringLiteral("program stopped"); }
    QString RequestInFlight() const override { return inFlight; }
    void SendCommandRequest(int code, const QString& tail) override
    {
        // The code is written in decimal and the tail as it stands, so code 94 with tail "01" is
        // logged as "N 94 01 immediate".
        events << QStringLiteral("N %1 %2 immediate").arg(code).arg(tail);
    }
};

class TransferProgress : public ::testing::Test
{
protected:
    CTransferProgressDlg* open()
    {
        // The window is made with new because it deletes itself after its end; one on the stack
        // would be destroyed twice.
        auto* window = new CTransferProgressDlg(owner, &frame);
        window->Open();
        return window;
    }

    QWidget frame;
    FakeTransferOwner owner;
};

struct RangeCase
{
    int tag;
    bool uploading;
    std::optional<int> parameterRows, programRows, camRequests;
    int maximum;
    const char* direction;
};

class TransferProgressRange : public TransferProgress, public ::testing::WithParamInterface<RangeCase>
{};

TEST_P(TransferProgressRange, CoversTheTransfer)
{
    const RangeCase& c = GetParam();
    owner.tag = c.tag;
    owner.uploading = c.uploading;
    owner.parameterRows = c.parameterRows;
    owner.programRows = c.programRows;
    owner.camRequests = c.camRequests;
    CTransferProgressDlg* window = open();
    EXPECT_EQ(window->ProgressBar()->minimum(), 1);
    EXPECT_EQ(window->ProgressBar()->maximum(), c.maximum);
    EXPECT_EQ(window->DirectionText(), QString::fromLatin1(c.direction));
    window->EndTransfer();
}

// The tag picks the count for a download: 1 the parameter rows, 2 the program rows, 13 the cam
// requests. An upload adds parameter and program rows, 11 + 30 = 41, and an absent count adds
// nothing. The last case adds two counts of 0x7FFFFFFF, a sum that does not fit an int, and still
// has to end at 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Transfers, TransferProgressRange,
    ::testing::Values(RangeCase{1, false, 11, 30, 70, 11, "Downloading.."},
                      RangeCase{2, false, 11, 30, 70, 30, "Downloading.."},
                      RangeCase{13, false, 11, 30, 70, 70, "Downloading.."},
                      RangeCase{1, true, 11, 30, 70, 41, "Uploading.."},
                      // A window that is not open does not hide the size of the others.
                      RangeCase{1, false, 11, std::nullopt, std::nullopt, 11, "Downloading.."},
                      RangeCase{1, true, 11, std::nullopt, std::nullopt, 11, "Uploading.."},
                      // Beyond 16 bits the range stops at its end.
                      RangeCase{1, false, 70000, 0, 0, 0xFFFF, "Downloading.."},
                      RangeCase{1, true, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0xFFFF, "Uploading.."}));

TEST_F(TransferProgress, StepsOncePerReplyAndStopsAtTheEnd)
{
    owner.parameterRows = 3;
    CTransferProgressDlg* window = open();
    EXPECT_EQ(window->ProgressBar()->value(), 1);
    window->StepIt();
    EXPECT_EQ(window->ProgressBar()->value(), 2);
    // The bar stands at 2 of 3 here, so the first of these five steps reaches the end and the
    // other four must leave it there.
    for (int i = 0; i < 5; ++i)
        window->StepIt();
    EXPECT_EQ(window->ProgressBar()->value(), 3);
    window->EndTransfer();
}

// The values the bar showed when it was painted.
class PaintedValues : public QObject
{
public:
    explicit PaintedValues(QProgressBar& bar)
        : m_bar(bar)
    {
        bar.installEventFilter(this);
    }

    QList<int> values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The value is taken when the paint event arrives, before the bar handles it. Returning
        // false lets the event go on to the bar, so watching does not change what is drawn.
        if (watched == &m_bar && event->type() == QEvent::Paint)
            values << m_bar.value();
        return false;
    }

private:
    QProgressBar& m_bar;
};

TEST_F(TransferProgress, PaintsTheLastStepOfABurst)
{
    owner.parameterRows = 20;
    CTransferProgressDlg* window = open();
    PaintedValues painted(*window->ProgressBar());
    for (int i = 0; i < 5; ++i) {
        window->StepIt();
        // Events are handled between the steps, so paints may happen in the middle of the burst.
        // How many there are is left open; the last one has to show 6, the start value 1 plus five
        // steps.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(window->ProgressBar()->value(), 6) << "each step counts at once";
    EXPECT_TRUE(waitFor([&] { return !painted.values.isEmpty() && painted.values.back() == 6; }))
        << "the bar is painted with the last step";
    EXPECT_TRUE(window->ProgressBar()->updatesEnabled());
    window->EndTransfer();
}

TEST_F(TransferProgress, EndResetsTheOwnersTransferStateAndGoes)
{
    owner.uploading = true;
    QPointer<CTransferProgressDlg> window = open();
    window->EndTransfer();
    // The window still exists at this point because its deletion is only posted. The single
    // "ended" in the log below shows that the owner is not told twice.
    window->EndTransfer(); // a second end changes nothing
    EXPECT_TRUE(owner.abort);
    EXPECT_TRUE(owner.mainEnabled);
    EXPECT_FALSE(owner.uploading);
    EXPECT_TRUE(owner.storing); // only Cancel touches the storing flag
    EXPECT_EQ(owner.events, QStringList({"ended"}));
    EXPECT_FALSE(window->isVisible());
    // No event loop is running in the test, so the posted deletion is delivered by hand; the
    // QPointer turns null once the window is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(TransferProgress, CancelOfAParameterDownloadReportsItToTheOwner)
{
    CTransferProgressDlg* window = open();
    window->reject(); // Cancel, Escape and the title bar's close come here
    EXPECT_TRUE(owner.abort);
    EXPECT_FALSE(owner.storing);
    EXPECT_EQ(owner.events, QStringList({"cancelled", "ended"}));
}

struct ProgramCancelCase
{
    const char* inFlight;
    QStringList events;
};

class TransferProgramCancel : public TransferProgress, public ::testing::WithParamInterface<ProgramCancelCase>
{};

// The third character of the line in flight decides: 4 and C send command 94 with tail 01, while
// 5, D and an empty line do not. The program is stopped in each case, and the command comes after
// that stop and before the end.
TEST_P(TransferProgramCancel, StopsTheDrivesProgramOnlyForAProgramModeLine)
{
    owner.tag = 2;
    owner.inFlight = QString::fromLatin1(GetParam().inFlight);
    open()->OnCancel();
    EXPECT_EQ(owner.events, GetParam().events);
    EXPECT_FALSE(owner.storing);
}

INSTANTIATE_TEST_SUITE_P(
    InFlight, TransferProgramCancel,
    ::testing::Values(ProgramCancelCase{"N1400012000000000",
                                        {"cancelled", "program stopped", "N 94 01 immediate", "ended"}},
                      ProgramCancelCase{"N1500012000000000", {"cancelled", "program stopped", "ended"}},
                      // A Program-mode line with its argument flags byte (drives above version 2.91).
                      ProgramCancelCase{"N1C0145000001",
                                        {"cancelled", "program stopped", "N 94 01 immediate", "ended"}},
                      ProgramCancelCase{"N1D01", {"cancelled", "program stopped", "ended"}},
                      ProgramCancelCase{"", {"cancelled", "program stopped", "ended"}}));

} // namespace
