/*
 * Exercises the parameter edit dialog through its public calls and key events, against a drive
 * that only records requests and a table of five parameters. A test first feeds in a register
 * reply, which selects the row and shows its value, and then steps digits. A step only changes
 * what is shown; the write follows on the next OnTimer call, or earlier if another reply or
 * closing forces it. Results are read from the recorded requests, the digit text, the beep count
 * and the table's edit signal. The beep count lives outside the fixture, so it is reset before
 * each test.
 */
#include "parameters/ParamEditDlg.h"

#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "parameters/ParameterTable.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

struct FakeEditDrive : ParamEditDriveLink
{
    QStringList requests; // "tag address data mode" and "status"
    bool modified = false;

    // Records the request as one string, so that a single list comparison checks content, number
    // and order, status requests included: "5 0100 0064 1" is tag 5, register 0100, data 0064,
    // mode 1.
    void SendDriveRequest(int tag, const QString& address, const QString& data, int mode) override
    {
        requests << QStringLiteral("%1 %2 %3 %4").arg(tag).arg(address, data).arg(mode);
    }
    void RequestStatus() override { requests << QStringLiteral("status"); }
    void SetModified(bool on) override { modified = on; }
};

struct Row
{
    const char *key, *value, *min, *max, *deflt;
    bool hex, restart, password;
};

// Rows 1.. of a parameter table: key, value, limits, default and the flags the dialog reads.
const Row kRows[] = {
    {"Pn100", "99", "0", "100", "40", false, false, false},
    {"Pn000", "0x000F", "0x0000", "0x00FF", "0x0000", true, false, false},
    {"Pn200", "5", "0", "9999", "5", false, true, false},
    {"Pn300", "-5", "-100", "100", "0", false, false, false},
    {"Pn400", "7", "0", "65535", "0", false, false, true},
};

class ParamEditDialog : public ::testing::Test
{
protected:
    // Fills the table from kRows and opens the dialog without showing it. The edit signal is
    // connected after the rows are set, so edits holds only what the dialog causes.
    void SetUp() override
    {
        fw::interaction().reset();
        std::vector<parameters::ParameterRow> rows;
        for (const Row& r : kRows) {
            parameters::ParameterRow row;
            row.key = QString::fromLatin1(r.key);
            row.value = QString::fromLatin1(r.value);
            row.minimum = QString::fromLatin1(r.min);
            row.maximum = QString::fromLatin1(r.max);
            row.defaultValue = QString::fromLatin1(r.deflt);
            row.hex = r.hex;
            row.needRestart = r.restart;
            row.needPassword = r.password;
            // Rows start out confirmed, so a test can see a write clear the flag.
            row.confirmed = true;
            rows.push_back(row);
        }
        table.SetRows(rows);
        QObject::connect(&table, &parameters::ParameterTable::rowEdited, [this](int row, bool differs) {
            edits.push_back({row, differs});
        });
        ASSERT_TRUE(dialog.OnInitDialog());
    }

    // The drive's reply to the read of the row's register.
    void readRow(int row, const QString& data)
    {
        // The register address is the key with "Pn" replaced by "0": Pn100 becomes 0100, and with
        // data 0063 the whole reply is W1001000063.
        const QString address = QStringLiteral("0") + table.Row(row).key.mid(2);
        ASSERT_TRUE(dialog.InitFromDriveValue(QStringLiteral("W10") + address + data));
    }
    void key(QEvent::Type type, int code)
    {
        QKeyEvent event(type, code, Qt::NoModifier);
        // sendEvent delivers straight to the dialog and returns when it is handled, so neither
        // focus nor an event loop is needed.
        QCoreApplication::sendEvent(&dialog, &event);
    }

    parameters::ParameterTable table;
    std::vector<std::pair<int, bool>> edits; // row and whether the value differs from the default
    FakeEditDrive drive;
    // Declared last because it refers to the drive and the table: it is built after them and
    // destroyed before them.
    CParamEditDlg dialog{drive, &table};
};

TEST_F(ParamEditDialog, ShowsTheReadValueInFiveDigits)
{
    // The reply is hexadecimal: 0x0063 is 99, shown in decimal with leading zeros.
    readRow(1, QStringLiteral("0063"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pn100"));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00099"));
    EXPECT_FALSE(dialog.IsHexMode());
    EXPECT_FALSE(dialog.Spin(0)->isHidden());

    readRow(2, QStringLiteral("000f"));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("H000F"));
    EXPECT_TRUE(dialog.IsHexMode());
    // In hexadecimal the first cell holds the "H", which cannot be stepped, so its spin is hidden.
    EXPECT_TRUE(dialog.Spin(0)->isHidden());

    // 0xFFFB is 65531, and less 65536 that is -5. Row 4 reads this way because its minimum is
    // -100.
    readRow(4, QStringLiteral("FFFB")); // a parameter with a negative minimum reads signed
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("-0005"));
    EXPECT_TRUE(drive.requests.isEmpty());
}

// Steps made between two ticks are merged: five steps on the last digit take 0 to 5, and only the
// 5 is written. The second tick shows that nothing is pending after the write.
TEST_F(ParamEditDialog, FiveQuickStepsSendOneWriteWithTheLastValue)
{
    readRow(1, QStringLiteral("0000"));
    for (int i = 0; i < 5; ++i)
        dialog.OnSpinDelta(4, +1);
    EXPECT_TRUE(drive.requests.isEmpty());
    dialog.OnTimer();
    dialog.OnTimer();
    EXPECT_EQ(drive.requests, QStringList({"5 0100 0005 1"}));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00005"));
}

struct StepCase
{
    int row;
    const char* data;
    int digit, delta;
    const char* written; // empty: refused with a beep
};

class ParamEditStep : public ParamEditDialog, public ::testing::WithParamInterface<StepCase>
{};

TEST_P(ParamEditStep, WritesOnlyWithinTheDigitAndTheLimits)
{
    const StepCase& c = GetParam();
    readRow(c.row, QString::fromLatin1(c.data));
    dialog.OnSpinDelta(c.digit, c.delta);
    dialog.OnTimer();
    const QString written = QString::fromLatin1(c.written);
    EXPECT_EQ(fw::interaction().beepCount(), written.isEmpty() ? 1 : 0);
    EXPECT_EQ(drive.requests, written.isEmpty() ? QStringList() : QStringList({written}));
    // A step makes its digit the current one even when the step itself is refused.
    EXPECT_EQ(dialog.CurrentDigit(), c.digit);
}

// Decimal steps add the place value and may carry: 99 plus 1 on the last digit is 100. A
// hexadecimal digit does not carry, so F on the last digit refuses to go up, while a step on digit
// 3 adds 0x10 and turns 000F into 001F. In the last case 0x0064 is 100, already the maximum of row
// 4.
INSTANTIATE_TEST_SUITE_P(Steps, ParamEditStep,
                         ::testing::Values(StepCase{1, "0063", 4, +1, "5 0100 0064 1"}, // 99 -> 100 = Max
                                           StepCase{1, "0063", 3, +1, ""},              // 109 > Max
                                           StepCase{1, "0000", 4, -1, ""},              // below Min
                                           StepCase{2, "000F", 4, +1, ""}, // the digit would become 16
                                           StepCase{2, "000F", 3, +1, "5 0000 001F 1"},
                                           StepCase{2, "00FF", 2, +1, ""},              // 0x01FF > Max
                                           StepCase{2, "000F", 0, +1, ""},              // the "H" cell
                                           StepCase{4, "FFFB", 4, +1, "5 0300 FFFC 1"}, // -5 -> -4
                                           StepCase{4, "0064", 4, +1, ""}));

TEST_F(ParamEditDialog, WriteMarksTheRowAndARestartRowAsksForStatusFirst)
{
    readRow(3, QStringLiteral("0005"));
    dialog.OnSpinDelta(4, +1);
    dialog.OnTimer();
    // Row 3 has the restart flag, so a status request goes out ahead of the write; rows without
    // the flag send the write alone.
    EXPECT_EQ(drive.requests, QStringList({"status", "5 0200 0006 1"}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pn200"));
    EXPECT_FALSE(table.Row(3).confirmed);
    EXPECT_TRUE(drive.modified); // 6 is not the default 5
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits.back(), std::make_pair(3, true));

    // Cleared by hand, so that the check below can only pass if the second write sets it again.
    drive.modified = false;
    dialog.OnSpinDelta(4, -1); // back to the default: the project's value changed all the same
    dialog.OnTimer();
    EXPECT_TRUE(drive.modified);
    EXPECT_EQ(edits.back(), std::make_pair(3, false));
}

TEST_F(ParamEditDialog, TheEditedRowIsTheRowOfTheRegisterRead)
{
    readRow(5, QStringLiteral("0007"));
    EXPECT_EQ(dialog.EditedRow(), 5);
    // The reply itself is well formed, so it is accepted, but register 0999 belongs to no row. Row
    // 0 then means that nothing is being edited, and steps are refused.
    EXPECT_TRUE(dialog.InitFromDriveValue(QStringLiteral("W1009990001"))); // no such parameter
    EXPECT_EQ(dialog.EditedRow(), 0);
    dialog.OnSpinDelta(4, +1);
    EXPECT_EQ(fw::interaction().beepCount(), 1) << "nothing to step without a row";
}

TEST_F(ParamEditDialog, ArrowKeysMoveAndStepTheCurrentDigit)
{
    readRow(1, QStringLiteral("0010"));
    key(QEvent::KeyPress, Qt::Key_Right); // digit 4 wraps to 0
    EXPECT_EQ(dialog.CurrentDigit(), 0);
    key(QEvent::KeyPress, Qt::Key_Left);
    key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(dialog.CurrentDigit(), 3);
    // Pressing changes nothing yet: 0x0010 still shows as 16. The release steps digit 3, the tens,
    // and gives 26.
    key(QEvent::KeyPress, Qt::Key_Up); // the step comes with the release
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00016"));
    key(QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00026"));

    readRow(2, QStringLiteral("0001"));
    // A step also selects its digit, so the wrap below is sure to start from digit 4.
    dialog.OnSpinDelta(4, +1);
    key(QEvent::KeyPress, Qt::Key_Right); // hexadecimal: digit 4 wraps to 1, past the "H"
    EXPECT_EQ(dialog.CurrentDigit(), 1);
    key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(dialog.CurrentDigit(), 4);
}

TEST_F(ParamEditDialog, DriveValuesForTheEditedRegisterOnly)
{
    readRow(1, QStringLiteral("0010"));
    // The text is a register address followed by its data. 0101 is not the register being edited,
    // so the value stays; 0100 with 0020 is, and shows 32. An address without data is ignored.
    dialog.UpdateFromDrive(QStringLiteral("01010020"));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00016"));
    dialog.UpdateFromDrive(QStringLiteral("01000020"));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00032"));
    dialog.UpdateFromDrive(QStringLiteral("0100"));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00032"));

    // A stepped value not yet written stays on show.
    dialog.OnSpinDelta(4, +1);
    // The drive's 32 arrives while 33 waits to be written. Showing it would throw away the user's
    // step.
    dialog.UpdateFromDrive(QStringLiteral("01000020"));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00033"));
}

TEST_F(ParamEditDialog, UnreadableRepliesChangeNothing)
{
    readRow(1, QStringLiteral("0010"));
    // In turn: nothing at all, no address, no data, a data digit that is not hexadecimal, and an
    // address that is not. Each must be refused before the register or the shown value is touched.
    for (const char* reply : {"", "W10", "W100100", "W1001000G10", "W10XY000010"})
        EXPECT_FALSE(dialog.InitFromDriveValue(QString::fromLatin1(reply))) << reply;
    EXPECT_EQ(dialog.EditedRegister(), QStringLiteral("0100"));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00016"));

    dialog.ShowReplyError(QStringLiteral("0100")); // a failed reply shows in the caption only
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pn100-ERROR"));
    EXPECT_EQ(dialog.DigitText(), QStringLiteral("00016"));
}

TEST_F(ParamEditDialog, PendingValueGoesToItsOwnParameter)
{
    readRow(1, QStringLiteral("0010"));
    dialog.OnSpinDelta(4, +1);
    // Reading another row first writes the waiting value, 0x0011 = 17, to register 0100. Otherwise
    // the next tick would send it to the row that has just been selected.
    readRow(3, QStringLiteral("0005")); // another row read before the tick
    EXPECT_EQ(drive.requests, QStringList({"5 0100 0011 1"}));
    EXPECT_FALSE(table.Row(1).confirmed);
    // The value went out with the read above, so the tick has nothing left to send.
    dialog.OnTimer();
    EXPECT_EQ(drive.requests.size(), 1);

    // A refused read of another row: the step goes to its own parameter, and nothing is left to step.
    dialog.OnSpinDelta(4, +1);
    dialog.ShowReadError(QStringLiteral("0100"));
    // Row 3 is still the edited row when the error for 0100 comes in, so its step from 5 to 6 is
    // written to 0200, with the status request its restart flag calls for.
    EXPECT_EQ(drive.requests, QStringList({"5 0100 0011 1", "status", "5 0200 0006 1"}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pn100-ERROR"));
    dialog.OnSpinDelta(4, +1);
    dialog.OnTimer();
    EXPECT_EQ(drive.requests.size(), 3);
}

TEST_F(ParamEditDialog, ClosingWritesAPendingStep)
{
    readRow(1, QStringLiteral("0010"));
    dialog.OnSpinDelta(4, +1);
    // Closing does not wait for the next tick: the step is written at once and is no longer
    // pending.
    dialog.OnCancel();
    EXPECT_EQ(drive.requests, QStringList({"5 0100 0011 1"}));
    EXPECT_FALSE(dialog.IsValuePending());
}

// Before the first reply no row is selected, so a step beeps and leaves nothing for the tick to
// write.
TEST_F(ParamEditDialog, NothingReadYetRefusesSteps)
{
    dialog.OnSpinDelta(4, +1);
    dialog.OnTimer();
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_TRUE(drive.requests.isEmpty());
}

} // namespace

// Checks the layout as it appears on screen, so the dialog has to be shown first. The grid must
// hold its single row of digits without scrolling, and each spin that is not hidden must have its
// centre within the width of its cell.
TEST_F(ParamEditDialog, EachSpinStandsOverItsWholeDigitCell)
{
    dialog.show();
    for (const int row : {1, 2}) { // decimal, then hexadecimal (no spin over the "H")
        readRow(row, QStringLiteral("000F"));
        // Lets pending layout and resize events run after the change of mode; the positions read
        // below could otherwise be out of date.
        QCoreApplication::processEvents();
        CVSFlexGrid& grid = *dialog.DigitGrid();
        EXPECT_FALSE(grid.horizontalScrollBar()->isVisible()) << row;
        // Less than two rows high means there is no room for an empty second row under the digits.
        EXPECT_LT(grid.viewport()->height(), 2 * grid.rowHeight(0)) << row;
        for (int digit = 0; digit < CParamEditDlg::kDigitCount; ++digit) {
            const QRect cell = grid.visualRect(grid.model()->index(0, digit));
            EXPECT_TRUE(grid.viewport()->rect().contains(cell)) << row << " digit " << digit;
            const QWidget* spin = dialog.Spin(digit);
            if (spin->isHidden())
                continue;
            // The spin and the grid's viewport have coordinate systems of their own, so both
            // positions are mapped to the dialog before they are compared.
            const int spinCentre = spin->mapTo(&dialog, spin->rect().center()).x();
            const int cellLeft = grid.viewport()->mapTo(&dialog, cell.topLeft()).x();
            EXPECT_GE(spinCentre, cellLeft) << row << " digit " << digit;
            EXPECT_LE(spinCentre, cellLeft + cell.width()) << row << " digit " << digit;
        }
    }
}
