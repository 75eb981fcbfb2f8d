// The auto-tuning options window: the read of the inertia ratio, the choices it hands on, the command
// filter write and the parameters grid's filter.
#include "TuningFixture.h"

#include "res/ResourceIds.h"
#include "tuning/AutotuningDlg.h"

#include <QLineEdit>

namespace {

using tuning::CAutotuningDlg;

// Drives the options window without a drive: the requests it makes are read from the queue and the
// replies are handed in by the test.
class AutotuningDlgTest : public TuningFixture
{
protected:
    void SetUp() override
    {
        TuningFixture::SetUp();
        // The one dialog object fills both parameters of SetOptionsWindow, and the sequence is
        // told of it before any test opens it.
        dialog = std::make_unique<CAutotuningDlg>(*sequence, host.state, tuningHost);
        sequence->SetOptionsWindow(dialog.get(), dialog.get());
    }
    void open()
    {
        // The window is initialised and shown directly instead of being run modally, so that the
        // test goes on while it is open and can read result() after it has closed.
        dialog->OnInitDialog();
        dialog->show();
    }
    QWidget* item(int id) const { return dialog->GetDlgItem(id); }
    // The cast is unchecked, so id must name a button of this dialog.
    bool checked(int id) const { return static_cast<QAbstractButton*>(item(id))->isChecked(); }
    // The dispatcher's call for a read reply while the window is open.
    void inertiaRatioReply(const QString& reply)
    {
        EXPECT_TRUE(dialog->ShowInertiaRatio(reply)) << "the options window takes every read reply";
    }

    // As a member of the derived fixture it is destroyed before the base fixture's members that it
    // was given by reference.
    std::unique_ptr<CAutotuningDlg> dialog;
};

// The ratio is read from the drive when the window opens. Until the reply is there the user can
// only cancel, so a tuning can't start with a ratio that was never read.
TEST_F(AutotuningDlgTest, StartStaysDisabledUntilTheInertiaRatioHasCome)
{
    // The tag starts at 0, so the 8 expected behind the slash can come only from opening the
    // window.
    state().m_nRequestTag = 0;
    open();
    EXPECT_EQ(queued(), QStringList{"W1001030000/8"});
    EXPECT_TRUE(checked(res::IDC_TUNING_FAST));
    EXPECT_TRUE(checked(res::IDC_TUNING_AUTO_SELECT));
    for (const int id : {int(fw::IDOK), res::IDC_TUNING_COMMAND_FILTER, res::IDC_TUNING_USER_PARAMETERS,
                         res::IDC_TUNING_AUTO_SELECT})
        EXPECT_FALSE(item(id)->isEnabled()) << id;
    EXPECT_TRUE(item(fw::IDCANCEL)->isEnabled());

    // This reply is for register 0216, not for 0103. The window accepts it but must stay locked.
    inertiaRatioReply("W1002160032");
    EXPECT_FALSE(item(fw::IDOK)->isEnabled()) << "another register's reply";
    // The last four digits are the value in hexadecimal: 0x0096 is 150, the number shown in the
    // field.
    inertiaRatioReply("W1001030096");
    EXPECT_TRUE(item(fw::IDOK)->isEnabled());
    EXPECT_TRUE(item(res::IDC_TUNING_COMMAND_FILTER)->isEnabled());
    EXPECT_EQ(dialog->GetDlgItemText(res::IDC_TUNING_RATIO), "150");
}

// The choice of the parameter source follows the tuning mode alone. No ratio reply is given here,
// and going back to fast tuning locks the choice again.
TEST_F(AutotuningDlgTest, FineTuningLetsTheParameterSourceBeChosen)
{
    open();
    click(item(res::IDC_TUNING_FINE));
    EXPECT_TRUE(item(res::IDC_TUNING_USER_PARAMETERS)->isEnabled());
    click(item(res::IDC_TUNING_FAST));
    EXPECT_FALSE(item(res::IDC_TUNING_USER_PARAMETERS)->isEnabled());
}

TEST_F(AutotuningDlgTest, StartHandsTheChoicesOnAndEndsWithOk)
{
    open();
    inertiaRatioReply("W1001030064");
    click(item(res::IDC_TUNING_FINE));
    click(item(res::IDC_TUNING_USER_PARAMETERS));
    // The drive's value is 0x0064 = 100. Typing 250 over it shows that the field's content is
    // handed on, not the value that was read.
    static_cast<QLineEdit*>(item(res::IDC_TUNING_RATIO))->setText("250");
    click(item(fw::IDOK));
    EXPECT_EQ(dialog->result(), fw::IDOK);
    const comm::TuningChoices& choices = sequence->Choices();
    EXPECT_FALSE(choices.m_bFastTuning);
    EXPECT_TRUE(choices.m_bUserParameters);
    // The OCA box isn't touched in this test, so true is the state it had when the window opened.
    EXPECT_TRUE(choices.m_bOca);
    EXPECT_EQ(choices.m_nInertiaRatio, 250);
}

// A refused entry shows one message, leaves the window open and must not reach the choices, whose
// ratio is still at its starting value of 0. Text that is no number is treated like a number out
// of range.
TEST_F(AutotuningDlgTest, ARatioOutOfRangeKeepsTheWindowAndTheChoices)
{
    open();
    inertiaRatioReply("W1001030064");
    for (const char* text : {"10001", "-1", "abc"}) {
        // Clears the messages of the previous entry, so that the count of 1 applies to this one
        // alone.
        fw::interaction().reset();
        static_cast<QLineEdit*>(item(res::IDC_TUNING_RATIO))->setText(text);
        click(item(fw::IDOK));
        EXPECT_TRUE(dialog->isVisible()) << text;
        EXPECT_EQ(fw::interaction().shownMessages().size(), 1u) << text;
        EXPECT_EQ(sequence->Choices().m_nInertiaRatio, 0) << text;
    }
    fw::interaction().reset();
    // The upper limit itself is accepted; 10001 above is the first value refused.
    static_cast<QLineEdit*>(item(res::IDC_TUNING_RATIO))->setText("10000");
    click(item(fw::IDOK));
    EXPECT_EQ(dialog->result(), fw::IDOK);
    EXPECT_EQ(sequence->Choices().m_nInertiaRatio, 10000);
}

struct OcaCase
{
    bool linear;
    const char* version;
    bool ocaOffered;
};

// Adds the parameter to the existing fixture, so these cases get the same dialog and helpers as
// the plain tests.
class AutotuningDlgOca : public AutotuningDlgTest, public ::testing::WithParamInterface<OcaCase>
{};

TEST_P(AutotuningDlgOca, OcaOnlyForRotaryMotorsOfOlderDrives)
{
    // Motor type and drive version have to be set before open(), which is when the window decides
    // about the OCA box. Where OCA isn't offered the box is both unchecked and disabled.
    state().m_bLinearMotor = GetParam().linear;
    state().m_strDriveVersion = QString::fromLatin1(GetParam().version);
    open();
    EXPECT_EQ(checked(res::IDC_TUNING_OCA), GetParam().ocaOffered);
    EXPECT_EQ(item(res::IDC_TUNING_OCA)->isEnabled(), GetParam().ocaOffered);
}

// The border lies between 303, which still offers OCA, and 304, which doesn't. The linear motor is
// tried with 300, a version that offers it to a rotary motor, so the motor type alone decides
// there.
INSTANTIATE_TEST_SUITE_P(Drives, AutotuningDlgOca,
                         ::testing::Values(OcaCase{false, "300", true}, OcaCase{false, "291", true},
                                           OcaCase{false, "303", true}, OcaCase{false, "304", false},
                                           OcaCase{false, "320", false}, OcaCase{true, "300", false}));

TEST_F(AutotuningDlgTest, CheckingTheCommandFilterWritesItAtOnce)
{
    open();
    inertiaRatioReply("W1001030064");
    EXPECT_FALSE(item(res::IDC_TUNING_FILTER_LABEL)->isVisible());
    click(item(res::IDC_TUNING_COMMAND_FILTER));
    // The write goes out on the click, without waiting for Start. Its data 0x0032 is 50, the
    // number the label shows for Pn216.
    EXPECT_EQ(queued().last(), "W1102160032/8");
    EXPECT_TRUE(item(res::IDC_TUNING_FILTER_LABEL)->isVisible());
    EXPECT_EQ(dialog->GetDlgItemText(res::IDC_TUNING_FILTER_LABEL), "Pn216: 50");
    click(item(res::IDC_TUNING_COMMAND_FILTER));
    // Counting the write, instead of looking at the last request, shows that the second click
    // didn't send it again.
    EXPECT_EQ(queued().count("W1102160032/8"), 1) << "unchecking writes nothing";
    EXPECT_FALSE(item(res::IDC_TUNING_FILTER_LABEL)->isVisible());
}

// The box is kept as a four-digit text, not as a flag, and it works before the inertia ratio has
// come.
TEST_F(AutotuningDlgTest, NotchFilterValue)
{
    open();
    click(item(res::IDC_TUNING_NOTCH_FILTER));
    EXPECT_EQ(dialog->m_strNotchFilterValue, "0001");
    click(item(res::IDC_TUNING_NOTCH_FILTER));
    EXPECT_EQ(dialog->m_strNotchFilterValue, "0000");
}

// The button ends the window as a cancel, so no tuning follows, whether or not the parameters are
// open. With no project the user is told why nothing can be set.
TEST_F(AutotuningDlgTest, SetParametersFiltersTheGridAndEndsWithoutTuning)
{
    for (const bool parametersOpen : {true, false}) {
        fw::interaction().reset();
        tuningHost.parametersOpen = parametersOpen;
        open();
        click(item(res::IDC_TUNING_SET_PARAMETERS));
        EXPECT_EQ(dialog->result(), fw::IDCANCEL);
        EXPECT_FALSE(dialog->isVisible());
        const QStringList expected =
            parametersOpen ? QStringList{}
                           : QStringList{"No project is currently open. Therefore parameters cannot be set."};
        EXPECT_EQ(fw::interaction().shownTexts(), expected);
    }
    // One request for each pass: the window asks for the filter in both cases, and the host's
    // answer decides about the message.
    EXPECT_EQ(tuningHost.filterRequests, 2);
}

} // namespace
