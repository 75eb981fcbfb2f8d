/*
 * Runs fw::Dialog through a settings form that exchanges its members with controls and through a
 * modeless window that destroys itself. A modal test first queues a script with answerNextModal
 * and then calls DoModal; the script works the controls while the dialog is open, and the test
 * reads the end code and the counters afterwards. The data tests open nothing and call UpdateData
 * or the GetDlgItem functions directly.
 */
#include "fw/Dialog.h"
#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// DoDataExchange and the GetDlgItem lookups find controls by these ids, so each id must be
// distinct. 4242 has to stay unused, because IntegersFromControlText takes it as an id without a
// control.
enum Ids {
    IDC_NAME = 1001,
    IDC_COUNT = 1002,
    IDC_ECHO = 1003,
    IDC_PORT = 1004,
    IDC_BAUD = 1005,
    IDC_AXIS = 1006,
    IDC_PORT1 = 1007,
    IDC_PORT2 = 1008,
    IDC_APPLY = 1009,
};

// A settings dialog like the program's own: members exchanged with controls, OK and Cancel.
class SettingsDialog : public fw::Dialog
{
public:
    SettingsDialog()
    {
        fw::FormBuilder form(*this);
        form.AddEdit(IDC_NAME, "Name:");
        form.AddEdit(IDC_COUNT, "Count:");
        form.BeginGroup("Line");
        form.AddComboBox(IDC_PORT, "Port:")->addItems({"COM1", "COM2", "COM3"});
        form.AddListBox(IDC_BAUD, "Baud rate:")->addItems({"9600", "19200", "38400"});
        form.AddSpinBox(IDC_AXIS, "Axis:", 0, 15);
        form.AddRadioButton(IDC_PORT1, "Port1");
        form.AddRadioButton(IDC_PORT2, "Port2");
        form.EndGroup();
        form.AddCheckBox(IDC_ECHO, "Echo");
        form.AddPushButton(IDC_APPLY, "Apply");
        form.AddButtonRow({{fw::IDOK, "OK"}, {fw::IDCANCEL, "Cancel"}});
    }

    QString name;
    int count = 0;
    // An int, not a bool, because the check box exchange carries more than two values:
    // setChecked(true) arrives here as 1, and the round trip also passes 2.
    int echo = 0;
    int port = 0;
    int baud = 0;
    int axis = 0;
    // One bool covers the radio pair. DoDataExchange has no line for Port1, so that button has no
    // member of its own.
    bool port2 = false;
    int initCalls = 0;
    int cancelCalls = 0;
    int okCalls = 0;

    bool OnInitDialog() override
    {
        ++initCalls;
        return fw::Dialog::OnInitDialog();
    }
    void OnOK() override
    {
        ++okCalls;
        fw::Dialog::OnOK();
    }
    // Like the other two overrides, counts first and then forwards to the base class, so the count
    // is taken without changing how the dialog ends.
    void OnCancel() override
    {
        ++cancelCalls;
        fw::Dialog::OnCancel();
    }

protected:
    // Serves both directions: UpdateData(false) fills the controls from the members and
    // UpdateData(true) reads them back. The order of the lines matters, because a field that fails
    // stops the pass. With "12a" in the count field, name has already been taken while echo and
    // everything below it keep their old values.
    void DoDataExchange(fw::DataExchange& dx) override
    {
        dx.Text(IDC_NAME, name);
        dx.Int(IDC_COUNT, count);
        dx.Check(IDC_ECHO, echo);
        dx.ComboIndex(IDC_PORT, port);
        // The baud control is a QListWidget, yet it goes through the same call as the combo box.
        dx.ComboIndex(IDC_BAUD, baud);
        dx.Int(IDC_AXIS, axis);
        dx.Check(IDC_PORT2, port2);
    }
};

class DialogTest : public ::testing::Test
{
protected:
    // Resets on both sides of a test, because fw::interaction() is shared and tests compare its
    // shown texts and modal count with exact values.
    void SetUp() override { fw::interaction().reset(); }
    void TearDown() override { fw::interaction().reset(); }

    // sendEvent delivers the key straight to the target and returns once it is handled, so neither
    // focus nor an event loop is needed. It does not take ownership, which allows the event to
    // live on the stack.
    static void pressKey(QWidget& target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
    }
};

TEST_F(DialogTest, EveryWayOfCancellingReachesOnCancel)
{
    struct Case
    {
        const char* name;
        std::function<void(SettingsDialog&)> cancel;
    };
    // The last script does nothing, yet DoModal must still return: a dialog its script leaves open
    // is ended through OnCancel like the others.
    const std::vector<Case> cases = {
        {"Escape", [](SettingsDialog& d) { pressKey(d, Qt::Key_Escape); }},
        {"title-bar close", [](SettingsDialog& d) { d.close(); }},
        {"Cancel button", [](SettingsDialog& d) { d.GetDlgItemAs<QPushButton>(fw::IDCANCEL)->click(); }},
        {"left open by the script", [](SettingsDialog&) {}},
    };
    for (const Case& c : cases) {
        SettingsDialog dialog;
        // The script must be queued before DoModal, which runs it. Capturing by reference works
        // because dialog and c both outlive that call.
        fw::interaction().answerNextModal([&](QDialog&) { c.cancel(dialog); });
        EXPECT_EQ(dialog.DoModal(), fw::IDCANCEL) << c.name;
        EXPECT_EQ(dialog.cancelCalls, 1) << c.name;
        EXPECT_EQ(dialog.okCalls, 0) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}

TEST_F(DialogTest, EnterAndTheOkButtonReachOnOK)
{
    for (const bool useEnter : {true, false}) {
        SettingsDialog dialog;
        fw::interaction().answerNextModal([&](QDialog&) {
            if (useEnter)
                pressKey(dialog, Qt::Key_Return);
            else
                dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
        });
        EXPECT_EQ(dialog.DoModal(), fw::IDOK) << useEnter;
        EXPECT_EQ(dialog.okCalls, 1) << useEnter;
    }
}

TEST_F(DialogTest, DoModalInitialisesFirstAndReturnsTheScriptedEndCode)
{
    SettingsDialog dialog;
    dialog.name = "drive";
    QString seenByScript;
    fw::interaction().answerNextModal([&](QDialog&) {
        // Read inside the script, so the text shows that the member had reached the control before
        // the script began.
        seenByScript = dialog.GetDlgItemText(IDC_NAME);
        dialog.EndDialog(12325);
    });
    EXPECT_EQ(dialog.DoModal(), 12325);
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_EQ(seenByScript, "drive");
}

TEST_F(DialogTest, DataExchangeRoundTrips)
{
    struct Values
    {
        QString name;
        int count, echo, port, baud, axis;
        bool port2;
    };
    // The values have to fit the controls, or they could not come back unchanged: axis lies within
    // the spin box range 0 to 15, and port and baud pick among three entries. The counts include
    // 2147483647, the largest int.
    const std::vector<Values> cases = {
        {"first", 0, 0, 0, 0, 0, false},
        {"Motor ZB-200", -32768, 1, 2, 1, 15, true},
        {"", 2147483647, 2, 1, 2, 7, false},
    };
    for (const Values& v : cases) {
        SettingsDialog dialog;
        dialog.name = v.name;
        dialog.count = v.count;
        dialog.echo = v.echo;
        dialog.port = v.port;
        dialog.baud = v.baud;
        dialog.axis = v.axis;
        dialog.port2 = v.port2;
        ASSERT_TRUE(dialog.UpdateData(false));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_COUNT), QString::number(v.count));

        // This dialog's members still hold their defaults. Control state is carried over by hand,
        // so a non-default value in them can only have come through UpdateData(true).
        SettingsDialog copy;
        for (int id : {IDC_NAME, IDC_COUNT})
            copy.SetDlgItemText(id, dialog.GetDlgItemText(id));
        // Copies checkState rather than isChecked, which would turn the partly checked state into
        // a plain true.
        copy.GetDlgItemAs<QCheckBox>(IDC_ECHO)->setCheckState(
            dialog.GetDlgItemAs<QCheckBox>(IDC_ECHO)->checkState());
        copy.GetDlgItemAs<QComboBox>(IDC_PORT)->setCurrentIndex(
            dialog.GetDlgItemAs<QComboBox>(IDC_PORT)->currentIndex());
        copy.GetDlgItemAs<QListWidget>(IDC_BAUD)->setCurrentRow(
            dialog.GetDlgItemAs<QListWidget>(IDC_BAUD)->currentRow());
        copy.GetDlgItemAs<QSpinBox>(IDC_AXIS)->setValue(dialog.GetDlgItemAs<QSpinBox>(IDC_AXIS)->value());
        copy.GetDlgItemAs<QRadioButton>(IDC_PORT2)->setChecked(
            dialog.GetDlgItemAs<QRadioButton>(IDC_PORT2)->isChecked());
        ASSERT_TRUE(copy.UpdateData(true));
        EXPECT_EQ(copy.name, v.name);
        EXPECT_EQ(copy.count, v.count);
        EXPECT_EQ(copy.echo, v.echo);
        EXPECT_EQ(copy.port, v.port);
        EXPECT_EQ(copy.baud, v.baud);
        EXPECT_EQ(copy.axis, v.axis);
        EXPECT_EQ(copy.port2, v.port2);
    }
}

TEST_F(DialogTest, ABadNumberKeepsTheDialogOpenAndLosesNothing)
{
    SettingsDialog dialog;
    dialog.count = 5;
    dialog.echo = 0;
    fw::interaction().answerNextModal([&](QDialog&) {
        dialog.SetDlgItemText(IDC_NAME, "typed");
        dialog.SetDlgItemText(IDC_COUNT, "12a");
        dialog.GetDlgItemAs<QCheckBox>(IDC_ECHO)->setChecked(true);
        dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
        // The refused OK has not ended the dialog, so the same script can go on, correct the
        // number and click again.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.count, 5);                         // member kept
        EXPECT_EQ(dialog.echo, 0);                          // later members not touched
        EXPECT_EQ(dialog.name, "typed");                    // earlier members taken
        EXPECT_EQ(dialog.GetDlgItemText(IDC_COUNT), "12a"); // what the user typed stays
        EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDC_COUNT));

        // Blanks around the number are accepted, so this reads as 12. The list of shown texts then
        // holds one message, from the first click.
        dialog.SetDlgItemText(IDC_COUNT, " 12 ");
        dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
    });
    EXPECT_EQ(dialog.DoModal(), fw::IDOK);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Please enter an integer."});
    EXPECT_EQ(dialog.count, 12);
    EXPECT_EQ(dialog.echo, 1);
}

TEST_F(DialogTest, IntegersFromControlText)
{
    struct Case
    {
        QString text;
        bool isSigned;
        bool ok;
        int value;
    };
    // The edges are those of int: 2147483648 is one too many and is refused, while -2147483648 is
    // just accepted. Reading unsigned refuses -1 and also 4294967295. A refused text gives the
    // value 0, so only the flag tells it from a real zero.
    const std::vector<Case> cases = {
        {"42", true, true, 42},
        {" -7 ", true, true, -7},
        {"", true, false, 0},
        {"12a", true, false, 0},
        {"0x10", true, false, 0},
        {"2147483648", true, false, 0},
        {"-2147483648", true, true, INT_MIN},
        {"5", false, true, 5},
        {"-1", false, false, 0},
        {"4294967295", false, false, 0},
    };
    SettingsDialog dialog;
    for (const Case& c : cases) {
        dialog.SetDlgItemText(IDC_NAME, c.text);
        // Starts as the opposite of the expected result, so a call that left the flag unwritten
        // would fail the check.
        bool ok = !c.ok;
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_NAME, &ok, c.isSigned), c.value) << c.text.toStdString();
        EXPECT_EQ(ok, c.ok) << c.text.toStdString();
    }
    bool ok = true;
    EXPECT_EQ(dialog.GetDlgItemInt(4242, &ok), 0); // no such control
    EXPECT_FALSE(ok);
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
    EXPECT_EQ(dialog.GetDlgItemText(4242), "");
}

TEST_F(DialogTest, RadioButtonsOfOneGroupExcludeEachOther)
{
    SettingsDialog dialog;
    // Port1 has to be checked first; otherwise it would be off anyway and the expectation would
    // prove nothing.
    dialog.GetDlgItemAs<QRadioButton>(IDC_PORT1)->setChecked(true);
    dialog.GetDlgItemAs<QRadioButton>(IDC_PORT2)->setChecked(true);
    EXPECT_FALSE(dialog.GetDlgItemAs<QRadioButton>(IDC_PORT1)->isChecked());
}

// A modeless window that ends itself and tells its owner.
class InfoWindow : public fw::Dialog
{
public:
    explicit InfoWindow(int& postNcDestroyCalls)
        : m_calls(postNcDestroyCalls)
    {
        fw::FormBuilder form(*this);
        form.AddLabel(1200, "Error 5 - ");
        form.AddButtonRow({{fw::IDOK, "OK"}});
        // The window deletes itself after its end, so it must be created with new and the caller
        // must not delete it.
        SetAutoDelete(true);
    }
    // Both ways out lead to DestroyWindow, since Create has no waiting caller to hand an end code
    // to.
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override { ++m_calls; }

private:
    // Refers to a counter of the caller, which must outlive the window.
    int& m_calls;
};

TEST_F(DialogTest, AModelessDialogClearsItsOwnerAndDeletesItself)
{
    for (const bool byEscape : {false, true}) {
        int postNcDestroyCalls = 0;
        InfoWindow* ownerPointer = new InfoWindow(postNcDestroyCalls);
        // Becomes null only when the object is really deleted, whereas ownerPointer is cleared
        // earlier by windowDestroyed. Between the two the window still exists, and the test
        // reaches it through this pointer.
        QPointer<InfoWindow> alive = ownerPointer;
        QObject::connect(ownerPointer, &fw::Dialog::windowDestroyed,
                         [&ownerPointer] { ownerPointer = nullptr; });

        ASSERT_TRUE(ownerPointer->Create());
        EXPECT_TRUE(alive->isVisible());
        EXPECT_EQ(fw::interaction().modalRunCount(), 0); // never blocks
        if (byEscape)
            pressKey(*alive, Qt::Key_Escape);
        else
            alive->GetDlgItemAs<QPushButton>(fw::IDOK)->click();

        EXPECT_EQ(ownerPointer, nullptr);
        EXPECT_EQ(postNcDestroyCalls, 1);
        alive->DestroyWindow(); // a second end changes nothing
        EXPECT_EQ(postNcDestroyCalls, 1);
        // Delivers the pending deletion at once. Up to here the object has to stay valid, as the
        // second DestroyWindow call uses it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive);
    }
}

} // namespace
