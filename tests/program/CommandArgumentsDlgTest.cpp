// The command arguments dialog: its layout by the command, the values between line and grid, the
// choice lists and checks of the argument types, OK, Cancel and the Tab key.
#include "ProgramFixture.h"

#include "controls/GridDelegate.h"
#include "program/CommandArgumentsDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kSetVariable = 81;
constexpr int kJumpIf =
    75; // CompareVariable (Variables), Condition (List), CompareValue (Var&Number), LineNumber
constexpr int kMoveProfile = 67;

class CommandArgumentsTest : public ProgramTest
{
protected:
    // The dialog for the command in the mode, on a line of the command with the values.
    CCommandArgumentsDlg& open(int opCode, int mode = 2, const QStringList& values = {})
    {
        line = app->Line(opCode, values);
        host->userMode = mode;
        host->onLine = true; // OK of a command to send needs the drive
        dialog = std::make_unique<CCommandArgumentsDlg>(line.m_definition, mode, &line, nullptr, host);
        dialog->SetVariables({{"ActualPosition", true}, {"User1", false}, {"LoopCounter", false}});
        dialog->OnInitDialog();
        dialog->show();
        dialog->activateWindow();
        QApplication::processEvents();
        return *dialog;
    }
    CVSFlexGrid* grid() const { return dialog->Grid(); }
    QWidget* editor(int column) const { return grid()->indexWidget(grid()->model()->index(1, column)); }
    // Types the text into the argument's cell as the keyboard does and presses Enter; the editor is left
    // open when the value is refused.
    void type(int column, const QString& text)
    {
        grid()->SetCurrentCol(column);
        grid()->edit(grid()->model()->index(1, column));
        QWidget* open = editor(column);
        ASSERT_NE(open, nullptr);
        QWidget* input = qobject_cast<QComboBox*>(open) ? qobject_cast<QComboBox*>(open)->lineEdit() : open;
        ASSERT_NE(input, nullptr) << "a list to choose from only";
        controls::GridDelegate::setEditorText(open, QString());
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(input, &key);
        }
        pressKey(open, Qt::Key_Return);
    }
    std::vector<QString> headers() const
    {
        std::vector<QString> texts;
        for (long column = 0; column < grid()->GetCols(); ++column)
            texts.push_back(grid()->GetCellText(0, column));
        return texts;
    }

    CProgramLine line;
    std::unique_ptr<CCommandArgumentsDlg> dialog;
};

TEST_F(CommandArgumentsTest, OneColumnPerArgumentUnderItsDescriptionFilledFromTheLine)
{
    open(kJumpIf, 4, {"User1", "Less", "100", "7"});
    EXPECT_EQ(dialog->windowTitle(), "JumpIf");
    EXPECT_EQ(dialog->OkButton()->text(), "PROGRAM");
    EXPECT_EQ(headers(), (std::vector<QString>{"Variable to compare", "Condition", "Compare with", "Line"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog->ArgumentText(i), line.m_values[size_t(i)]);
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_LT(grid()->geometry().bottom(), dialog->OkButton()->geometry().top());
    EXPECT_LE(dialog->CancelButton()->geometry().right(), dialog->width());
}

TEST_F(CommandArgumentsTest, ACommandWithoutArgumentsShowsOnlyTheButtonsInThreeButtonSizes)
{
    struct Case
    {
        int mode;
        const char* ok;
    };
    for (const Case& c : {Case{2, "IMMEDIATE"}, Case{3, "SEQUENTIAL"}, Case{4, "PROGRAM"}, Case{6, ""}}) {
        open(kHome, c.mode);
        // Both buttons as large as the larger needs, so that neither text is cut.
        const QSize button = dialog->OkButton()->sizeHint().expandedTo(dialog->CancelButton()->sizeHint());
        EXPECT_EQ(dialog->OkButton()->size(), button);
        EXPECT_EQ(dialog->CancelButton()->size(), button);
        EXPECT_EQ(dialog->OkButton()->text(), c.ok);
        EXPECT_FALSE(grid()->isVisible());
        EXPECT_EQ(dialog->size(), QSize(3 * button.width(), 3 * button.height()));
        EXPECT_EQ(dialog->OkButton()->y(), dialog->height() / 8);
        EXPECT_LT(dialog->OkButton()->geometry().right(), dialog->CancelButton()->x());
    }
}

TEST_F(CommandArgumentsTest, EachTypeOffersItsChoicesWhenACellIsEdited)
{
    open(kJumpIf);
    const std::pair<int, const char*> cases[] = {
        {0, "ActualPosition|User1|LoopCounter|"},
        {1, "Equal|NotEqual|Greater|Less|GreaterOrEqual|LessOrEqual"},
        {2, "|ActualPosition|User1|LoopCounter|"},
        {3, ""},
    };
    for (const auto& [column, list] : cases) {
        bool cancel = false;
        dialog->OnBeforeEditGrid(1, column, &cancel);
        grid()->SetCurrentCol(column);
        grid()->edit(grid()->model()->index(1, column));
        QWidget* open = editor(column);
        ASSERT_NE(open, nullptr);
        QStringList items;
        if (auto* combo = qobject_cast<QComboBox*>(open)) {
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
        }
        EXPECT_EQ(items.join('|'), list) << column;
        pressKey(open, Qt::Key_Escape);
    }
}

TEST_F(CommandArgumentsTest, ATypedValueThatCannotBeSentKeepsTheEditorOpen)
{
    struct Case
    {
        int column; // of JumpIf
        const char* text;
        bool taken;
        const char* stored = nullptr; // when it is not the text typed
    };
    const Case cases[] = {
        {2, "100", true},
        {2, "-2147483648", true},
        {2, "12abc", false},
        {2, "2147483648", false},
        {2, "user1", true, "User1"},                   // a variable, any letter case (completed)
        {2, "actualposition", true, "ActualPosition"}, // read-only names pass the check
        {3, "999", true},
        {3, "1000", false}, // above Max
        {3, "-1", false},   // below Min
        {3, "", true},      // the required check is at OK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.column));
        open(kJumpIf);
        type(c.column, c.text);
        EXPECT_EQ(!grid()->isEditing(), c.taken);
        EXPECT_EQ(fw::interaction().beepCount(), c.taken ? 0 : 1);
        if (c.taken) {
            EXPECT_EQ(dialog->ArgumentText(c.column), c.stored ? c.stored : c.text);
        }
        fw::interaction().reset();
    }
}

TEST_F(CommandArgumentsTest, OkWaitsForTheRequiredArgumentsThenFillsTheLine)
{
    open(kMoveProfile, 3, {"1000"}); // TargetPosition required; speeds and jerk optional; MoveMode required
    dialog->OnOK();
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_EQ(dialog->result(), 0) << "still open";
    EXPECT_EQ(grid()->GetCurrentCol(), 5) << "at the empty required cell";
    EXPECT_EQ(line.m_values[5], "");

    dialog->SetArgumentText(5, "incremental"); // picked from the list
    dialog->OnOK();
    EXPECT_EQ(dialog->result(), int(fw::IDOK));
    EXPECT_EQ(line.m_values[0], "1000");
    EXPECT_EQ(line.m_values[5], "incremental");
    EXPECT_EQ(line.m_nArgumentCount, 6);
    EXPECT_TRUE(host->modes.isEmpty()) << "the command goes in the mode it was edited in";
}

TEST_F(CommandArgumentsTest, OkRefusesAValueThatWasNotTypedHereWhenItCannotBeSent)
{
    // Values from a program line or a History row: lists and variables take only their items.
    struct Case
    {
        QStringList values; // of JumpIf
        int wrongColumn;    // -1: all taken
    };
    const Case cases[] = {
        {{"user1", "less", "100", "7"}, -1},   {{"Nobody", "Less", "100", "7"}, 0},
        {{"User1", "Lesser", "100", "7"}, 1},  {{"User1", "Less", "12abc", "7"}, 2},
        {{"User1", "Less", "100", "1000"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.join(',').toStdString());
        fw::interaction().reset();
        open(kJumpIf, 2, c.values);
        dialog->OnOK();
        EXPECT_EQ(dialog->result(), c.wrongColumn < 0 ? int(fw::IDOK) : 0);
        EXPECT_EQ(fw::interaction().beepCount(), c.wrongColumn < 0 ? 0 : 1);
        if (c.wrongColumn >= 0) {
            EXPECT_EQ(grid()->GetCurrentCol(), c.wrongColumn);
        }
    }
    open(kSetVariable, 2, {"User1", "12abc"});
    type(1, "-5");
    dialog->OnOK();
    EXPECT_EQ(dialog->result(), int(fw::IDOK));
    EXPECT_EQ(line.m_values[1], "-5");
}

TEST_F(CommandArgumentsTest, CancelLeavesTheLineAndForgetsTheLastReply)
{
    open(kSetVariable, 2, {"User1", "5"});
    type(1, "77");
    // The mouse on Cancel turns the check off, even for a cell still being edited.
    grid()->edit(grid()->model()->index(1, 0));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(dialog->CancelButton(), &press);
    EXPECT_TRUE(dialog->m_bCancelPressed);
    dialog->CancelButton()->click();
    EXPECT_EQ(dialog->result(), int(fw::IDCANCEL));
    EXPECT_EQ(line.m_values[1], "5");
    EXPECT_TRUE(host->lastReply.isEmpty());
}

TEST_F(CommandArgumentsTest, TabInTheLastColumnLeavesTheGridShiftTabStaysInIt)
{
    open(kSetVariable, 2, {"User1", "5"});
    grid()->setFocus();
    grid()->SetCurrentCol(1);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grid());
    pressKey(grid(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_EQ(grid()->GetCurrentCol(), 0);

    grid()->SetCurrentCol(1);
    pressKey(grid(), Qt::Key_Tab);
    EXPECT_TRUE(dialog->OkButton()->hasFocus());
}

} // namespace
