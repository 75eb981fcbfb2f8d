/*
 * Drives cell editing in the grid as a user or a program would and checks the stored text, the
 * events and the cursor. An edit opens through edit(), a typed key or a double click. BeforeEdit
 * and StartEdit can refuse it, ValidateEdit can refuse or change the new text, and CellChanged and
 * AfterEdit follow an accepted one. Handlers answer through the bool they are given, so they must
 * run while the signal is being sent. The fixture connects its log first, so the log's entry comes
 * before a test's own handler runs.
 */
#include "GridTestFixture.h"

#include "controls/GridDelegate.h"
#include "controls/GridKeys.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPainter>

namespace {

// The events of one edit, in the order they came.
struct EditLog
{
    QStringList events;
    // The handlers keep a pointer to this log and have no context object, so the grid must be
    // destroyed first; TearDown() does that before the fixture's members go. They leave the bool
    // alone and so do not influence the edit.
    void attach(CVSFlexGrid& grid)
    {
        QObject::connect(&grid, &CVSFlexGrid::BeforeEdit,
                         [this](long r, long c, bool*) { events << QString("before %1,%2").arg(r).arg(c); });
        QObject::connect(&grid, &CVSFlexGrid::StartEdit,
                         [this](long r, long c, bool*) { events << QString("start %1,%2").arg(r).arg(c); });
        QObject::connect(&grid, &CVSFlexGrid::ValidateEdit, [this](long r, long c, bool*) {
            events << QString("validate %1,%2").arg(r).arg(c);
        });
        QObject::connect(&grid, &CVSFlexGrid::AfterEdit,
                         [this](long r, long c) { events << QString("after %1,%2").arg(r).arg(c); });
        QObject::connect(&grid, &CVSFlexGrid::CellChanged,
                         [this](long r, long c) { events << QString("changed %1,%2").arg(r).arg(c); });
    }
};

} // namespace

class GridEditTest : public GridTest
{
protected:
    // Table tests call this again for a new grid in each case, which also drops the handlers
    // connected to the old one. The log is not cleared here, so a test that reads it after several
    // cases has to clear it.
    void SetUp() override
    {
        GridTest::SetUp();
        grid->SetEditMode(2);
        log.attach(*grid);
    }

    // The cursor goes to the cell first, because setting the current row commits a pending edit.
    // The result is null when the edit was refused, since then no widget lies on the cell.
    QWidget* openEditor(long row, long col)
    {
        grid->SetCurrentRow(row);
        grid->SetCurrentCol(col);
        grid->edit(index(row, col));
        return grid->indexWidget(index(row, col));
    }

    // Replaces the whole text at once through the delegate. Tests that depend on single keys send
    // key events instead.
    void type(QWidget* editor, const QString& text) { controls::GridDelegate::setEditorText(editor, text); }

    // Qt's delegates answer Return with a queued commit, so the events are processed here before
    // the caller looks at the grid.
    void pressReturn(QWidget* editor)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &key);
        QApplication::processEvents();
    }

    EditLog log;
};

TEST_F(GridEditTest, AcceptedEditStoresTheTextAndRaisesTheEventsInOrder)
{
    QWidget* editor = openEditor(2, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid->isEditing());
    type(editor, "beta");
    pressReturn(editor);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->GetCellText(2, 1), "beta");
    // Validation comes before the cell changes, and AfterEdit comes last, so its handlers already
    // find the new text in the cell.
    EXPECT_EQ(log.events,
              QStringList({"before 2,1", "start 2,1", "validate 2,1", "changed 2,1", "after 2,1"}));
}

TEST_F(GridEditTest, EditsAreRefusedBeforeTheEditorOpens)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        long row;
        long col;
    };
    const Case cases[] = {
        {"read-only grid", [this] { grid->SetEditMode(0); }, 1, 1},
        {"header cell", [] {}, 0, 1},
        {"before-edit cancels",
         [this] {
             QObject::connect(grid.get(), &CVSFlexGrid::BeforeEdit, [](long, long, bool* c) { *c = true; });
         },
         1, 1},
        {"before-edit switches to read-only",
         [this] {
             // This handler leaves the flag alone. The edit mode therefore has to be looked at
             // again after BeforeEdit, not just before it.
             QObject::connect(grid.get(), &CVSFlexGrid::BeforeEdit,
                              [this](long, long, bool*) { grid->SetEditMode(0); });
         },
         1, 1},
        {"start-edit refuses with a message",
         [this] {
             QObject::connect(grid.get(), &CVSFlexGrid::StartEdit, [](long, long, bool* c) {
                 fw::MessageBox("Not now");
                 *c = true;
             });
         },
         1, 1},
    };
    for (const Case& c : cases) {
        // A new grid for each case; otherwise a refusing handler from an earlier case would still
        // be connected and could hide a missing refusal.
        SetUp();
        SCOPED_TRACE(c.name);
        c.arrange();
        grid->edit(index(c.row, c.col));
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->indexWidget(index(c.row, c.col)), nullptr);
        EXPECT_EQ(grid->GetCellText(1, 1), "Delta");
    }
}

TEST_F(GridEditTest, ValidateCancelKeepsTheOldValueAndTheEditorWithTheUsersText)
{
    int validations = 0;
    QObject::connect(grid.get(), &CVSFlexGrid::ValidateEdit, [&](long, long, bool* cancel) {
        ++validations;
        // During validation GetEditText() gives the text in the editor, while the cell still holds
        // 40.
        if (grid->GetEditText() != "42") {
            fw::MessageBox("Enter 42");
            *cancel = true;
        }
    });
    QWidget* editor = openEditor(1, 2);
    ASSERT_NE(editor, nullptr);
    type(editor, "oops");
    pressReturn(editor);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(grid->GetCellText(1, 2), "40");
    EXPECT_TRUE(grid->isEditing());
    // It must be the same widget as before: closing it and opening another would lose what the
    // user typed.
    EXPECT_EQ(grid->indexWidget(index(1, 2)), editor);
    EXPECT_EQ(controls::GridDelegate::editorText(editor), "oops");
    EXPECT_FALSE(log.events.contains("after 1,2"));

    // Moving away also validates, and a refusal keeps the cursor.
    grid->SetCurrentRow(3);
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_TRUE(grid->isEditing());

    type(editor, "42");
    pressReturn(editor);
    EXPECT_EQ(grid->GetCellText(1, 2), "42");
    EXPECT_FALSE(grid->isEditing());
    // One message comes from Return and one from the attempt to change the row. The accepted 42
    // adds none.
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList({"Enter 42", "Enter 42"}));
}

TEST_F(GridEditTest, FocusTakenByTheValidateMessageDoesNotValidateAgain)
{
    int validations = 0;
    QObject::connect(grid.get(), &CVSFlexGrid::ValidateEdit, [&](long, long, bool* cancel) {
        ++validations;
        fw::MessageBox("Out of range");
        // What a message box taking the focus makes the editor do:
        QWidget* editor = grid->indexWidget(index(1, 2));
        // commitData and closeEditor are signals of the delegate, invoked here by name while
        // ValidateEdit is still running. The grid has to ignore both: the first would enter this
        // handler again, the second would close the editor before the refusal takes effect.
        QMetaObject::invokeMethod(grid->itemDelegate(), "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grid->itemDelegate(), "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        *cancel = true;
    });
    QWidget* editor = openEditor(1, 2);
    type(editor, "1000");
    pressReturn(editor);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(controls::GridDelegate::editorText(editor), "1000");
    EXPECT_EQ(grid->GetCellText(1, 2), "40");
}

TEST_F(GridEditTest, ValidateCanNormaliseTheText)
{
    // The text set by the handler is the one that gets stored. 0x0010 loses its prefix, and 0010
    // read in base 16 gives 16.
    QObject::connect(grid.get(), &CVSFlexGrid::ValidateEdit, [&](long, long, bool*) {
        const QString text = grid->GetEditText();
        if (text.startsWith("0x"))
            grid->SetEditText(QString::number(text.mid(2).toInt(nullptr, 16)));
    });
    QWidget* editor = openEditor(1, 2);
    type(editor, "0x0010");
    pressReturn(editor);
    EXPECT_EQ(grid->GetCellText(1, 2), "16");
}

TEST_F(GridEditTest, SettingTheCurrentRowAgainCommitsThePendingEdit)
{
    QWidget* editor = openEditor(3, 1);
    type(editor, "Echo");
    // The cursor does not move, yet the edit is committed. A program can finish a pending edit
    // this way before it reads the cells.
    grid->SetCurrentRow(grid->GetCurrentRow());
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->GetCellText(3, 1), "Echo");
    EXPECT_TRUE(log.events.contains("after 3,1"));
}

TEST_F(GridEditTest, EscapeDiscardsTheEditWithoutValidating)
{
    QWidget* editor = openEditor(3, 1);
    type(editor, "Echo");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
    QApplication::processEvents();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->GetCellText(3, 1), "Charlie");
    // Escape bypasses ValidateEdit, so a handler that refuses the text cannot hold the user in the
    // editor.
    EXPECT_FALSE(log.events.contains("validate 3,1"));
}

TEST_F(GridEditTest, ChoiceListsOfferTextsAndGiveCodes)
{
    struct Case
    {
        const char* list;
        int pick;
        QString shown;
        QString item;
        bool editable;
    };
    // The bar at the start of the third list makes it editable and adds an empty item 0, so item 3
    // is 5. In the first list item 2 shows Falling edge and stands for the code 10.
    const Case cases[] = {
        {"#00;No trigger|#01;Rising edge|#10;Falling edge|#11;Data Change", 2, "Falling edge", "10", false},
        {"Pulse|Time", 1, "Time", "Time", false},
        {"|1|2|5|10|25|50|100|500|1000", 3, "5", "5", true},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.list);
        // BeforeEdit is early enough to set the list: the editor that opens next already uses it.
        QObject::connect(grid.get(), &CVSFlexGrid::BeforeEdit,
                         [&](long, long, bool*) { grid->SetEditComboList(c.list); });
        QWidget* editor = openEditor(2, 1);
        auto* combo = qobject_cast<QComboBox*>(editor);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->isEditable(), c.editable);
        EXPECT_EQ(combo->itemText(c.pick), c.shown);
        combo->setCurrentIndex(c.pick);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user, so the test sends it. The choice commits at once, without Return.
        emit combo->activated(c.pick);
        QApplication::processEvents();
        EXPECT_FALSE(grid->isEditing());
        // The cell receives the text shown, not the code. The code is fetched through the index of
        // the chosen item, which stays readable after the editor has closed.
        EXPECT_EQ(grid->GetCellText(2, 1), c.shown);
        EXPECT_EQ(grid->GetEditComboIndex(), c.pick);
        EXPECT_EQ(grid->GetEditComboItem(grid->GetEditComboIndex()), c.item);
        EXPECT_EQ(grid->GetEditComboItem(99), "");
    }
}

TEST_F(GridEditTest, AValueTypedIntoAnEditableListAndEnteredIsTheCellsText)
{
    grid->SetColComboList(2, "|Low|High");
    auto* combo = qobject_cast<QComboBox*>(openEditor(1, 2));
    ASSERT_NE(combo, nullptr);
    // Removes the old 40, so that the typed digits make up the whole text.
    combo->lineEdit()->clear();
    for (const QChar c : QString("250")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(combo->lineEdit(), &key);
    }
    // Return goes to the line edit inside the combo box, as the digits did.
    pressReturn(combo->lineEdit());
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->GetCellText(1, 2), "250");
    EXPECT_EQ(grid->GetEditComboIndex(), -1) << "not one of the items";
}

TEST_F(GridEditTest, ColumnListAppliesWhenNoEditListIsSet)
{
    grid->SetColComboList(2, "0|1");
    auto* combo = qobject_cast<QComboBox*>(openEditor(1, 2));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    grid->SetCurrentRow(1); // commit
    // An empty string clears the list for single edits, so what opens next depends on the column
    // alone.
    grid->SetEditComboList("");
    EXPECT_NE(qobject_cast<QLineEdit*>(openEditor(1, 1)), nullptr) << "column 1 has no list";
}

TEST_F(GridEditTest, CheckBoxColumnTogglesTrueAndFalse)
{
    grid->SetColDataType(2, 11);
    grid->SetCellText(1, 2, "FALSE");
    // One click toggles the cell without leaving an editor open, but it still passes through
    // validation and AfterEdit like a typed edit.
    click(1, 2);
    EXPECT_EQ(grid->GetCellText(1, 2), "TRUE");
    EXPECT_NE(grid->GetCellValue(1, 2), 0.0);
    EXPECT_EQ(index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(log.events.contains("after 1,2"));

    // The key names no cell; it acts on the current one, which is the cell clicked before.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(grid.get(), &space);
    EXPECT_EQ(grid->GetCellText(1, 2), "FALSE");
    EXPECT_EQ(grid->GetCellValue(1, 2), 0.0);

    // This handler stays connected, so toggles from here on are refused.
    QObject::connect(grid.get(), &CVSFlexGrid::ValidateEdit,
                     [](long, long, bool* cancel) { *cancel = true; });
    click(1, 2);
    EXPECT_EQ(grid->GetCellText(1, 2), "FALSE") << "a refused toggle keeps the value";

    grid->SetEditMode(0);
    click(2, 2);
    EXPECT_EQ(grid->GetCellText(2, 2), "100") << "read-only grids do not toggle";
}

TEST_F(GridEditTest, CellButtonRaisesItsEvent)
{
    std::vector<std::pair<long, long>> pressed;
    QObject::connect(grid.get(), &CVSFlexGrid::CellButtonClick,
                     [&](long r, long c) { pressed.emplace_back(r, c); });
    grid->SetColComboList(2, "...");
    const QRect cell = grid->visualRect(index(3, 2));
    // The button lies at the right end of the cell: three pixels from that edge hit it, while two
    // pixels from the left edge hit the text. Only the first click may raise the event.
    click(3, 2, QPoint(cell.width() - 3, cell.height() / 2));
    click(3, 2, QPoint(2, cell.height() / 2)); // the text part of the cell
    EXPECT_EQ(pressed, (std::vector<std::pair<long, long>>{{3, 2}}));
}

TEST_F(GridEditTest, TypingStartsAnEditThatReplacesTheText)
{
    int changes = 0;
    QObject::connect(grid.get(), &CVSFlexGrid::ChangeEdit, [&] { ++changes; });
    grid->SetCurrentRow(2);
    grid->SetCurrentCol(1);
    // The key is sent to the grid, not to an editor. It opens the editor and also becomes its
    // first character, in place of the old alpha.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    QApplication::sendEvent(grid.get(), &key);
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->GetEditText(), "z");
    auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(index(2, 1)));
    ASSERT_NE(line, nullptr);
    QKeyEvent more(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
    // The second key goes to the open editor and is added after the first one instead of replacing
    // it.
    QApplication::sendEvent(line, &more);
    EXPECT_EQ(grid->GetEditText(), "zy");
    EXPECT_GE(changes, 1);
}

TEST_F(GridEditTest, KeysTypedIntoADropDownListSearchItsItemsAndAValueThatIsNoneIsRefused)
{
    struct Case
    {
        const char* typed; // "<" stands for Backspace
        const char* stored;
        bool refused;
    };
    // Typed characters form a search that ignores case. One letter repeated steps through the
    // matches, so o, oo and ooo reach Output1, Output2 and Output3. Output9 matches nothing and is
    // refused on Return; in the last case Backspace removes the 9, and the 2 completes Output2.
    const Case cases[] = {
        {"out", "Output1", false},       {"OUTPUT2", "Output2", false}, {"oo", "Output2", false},
        {"ooo", "Output3", false},       {"", "Output3", false},        {"Output9", "Output3", true},
        {"Output9<2", "Output2", false},
    };
    grid->SetColComboList(2, "Output1|Output2|Output3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The beep count would otherwise carry over, as all cases share one grid and one
        // interaction object.
        fw::interaction().reset();
        grid->SetCellText(1, 2, "Output3");
        grid->SetCurrentRow(1);
        grid->SetCurrentCol(2);
        const QString typed = QString::fromLatin1(c.typed);
        const auto keyOf = [](QChar ch) {
            if (ch == u'<')
                return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            // Qt's key codes for letters and digits equal their upper-case character codes, so the
            // code can be made from the character itself.
            return QKeyEvent(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        };
        // With nothing typed no key would open the editor, so it is opened directly. Return must
        // then keep the old value.
        if (typed.isEmpty())
            openEditor(1, 2);
        // The first key goes to the grid and opens the editor; the others go to the widget that
        // now lies on the cell.
        for (int i = 0; i < typed.size(); ++i) {
            QKeyEvent key = keyOf(typed[i]);
            QApplication::sendEvent(
                i == 0 ? static_cast<QWidget*>(grid.get()) : grid->indexWidget(index(1, 2)), &key);
        }
        auto* list = qobject_cast<QComboBox*>(grid->indexWidget(index(1, 2)));
        ASSERT_NE(list, nullptr);
        pressReturn(list);
        EXPECT_EQ(grid->GetCellText(1, 2), c.stored);
        // A value that is not in the list is refused with a beep and leaves the editor open.
        EXPECT_EQ(fw::interaction().beepCount(), c.refused ? 1 : 0);
        EXPECT_EQ(grid->isEditing(), c.refused);
        if (c.refused) {
            EXPECT_EQ(list->currentText(), "Output3") << "the old value is shown again";
            // The list is back on the old item, so a second Return is accepted and the user is not
            // caught in the editor.
            pressReturn(list);
            EXPECT_FALSE(grid->isEditing());
            EXPECT_EQ(grid->GetCellText(1, 2), "Output3");
        }
    }
}

TEST_F(GridEditTest, OwnerDrawingPaintsOnTheBackgroundItSets)
{
    QObject::connect(grid.get(), &CVSFlexGrid::DrawCell,
                     [](QPainter* dc, long row, long col, long, long, long, long, bool*) {
                         // The background set on the painter for this cell is what the grid has to
                         // fill it with. One cell is changed, so a neighbour can serve for
                         // comparison.
                         if (row == 2 && col == 2)
                             dc->setBackground(QColor(0xFF, 0, 0));
                     });
    QImage image(grid->viewport()->size(), QImage::Format_RGB32);
    grid->viewport()->render(&image);
    const QRect cell = grid->visualRect(index(2, 2));
    EXPECT_EQ(QColor(image.pixel(cell.right() - 2, cell.center().y())), QColor(0xFF, 0, 0));
    const QRect other = grid->visualRect(index(1, 2));
    EXPECT_NE(QColor(image.pixel(other.right() - 2, other.center().y())), QColor(0xFF, 0, 0));
}

TEST_F(GridEditTest, TabInTheEditorCommitsAndMovesToTheNextCell)
{
    QWidget* editor = openEditor(1, 1);
    type(editor, "Delta 2");
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(editor, &tab);
    QApplication::processEvents();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->GetCellText(1, 1), "Delta 2");
    // Tab stays in the row and goes one column to the right, from 1,1 to 1,2, once the text is
    // stored.
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentCol(), 2);
    EXPECT_TRUE(log.events.contains("after 1,1"));
}

namespace {

// How a user leaves an edit.
struct EndOfEdit
{
    const char* name;
    // Gets both the grid and the editor, since keys are sent to the editor but a click on another
    // row goes to the grid's viewport.
    std::function<void(CVSFlexGrid&, QWidget* editor)> end;
    long rowAfter; // where the cursor is afterwards
};

// The point is in viewport coordinates, as visualRect() gives them, so the mouse events must be
// sent to the viewport and not to the grid.
QPoint cellCentre(const CVSFlexGrid& grid, long row, long col)
{
    return grid.visualRect(grid.model()->index(int(row), int(col))).center();
}

} // namespace

TEST_F(GridEditTest, AnEditTheValidateHandlerCancelsEndsWithTheOldTextHoweverItIsLeft)
{
    // Enter and Tab leave the cursor on row 1. The click moves it to row 3: an edit that was
    // cancelled no longer holds the cursor, unlike one that was merely refused.
    const EndOfEdit ends[] = {
        {"Enter", [](CVSFlexGrid&, QWidget* editor) { userinput::keyClick(editor, Qt::Key_Return); }, 1},
        {"Tab", [](CVSFlexGrid&, QWidget* editor) { userinput::keyClick(editor, Qt::Key_Tab); }, 1},
        {"a click on another row",
         [](CVSFlexGrid& g, QWidget*) { userinput::mouseClick(g.viewport(), cellCentre(g, 3, 2)); }, 3},
    };
    for (const EndOfEdit& way : ends) {
        SetUp();
        // SetUp() gives a new grid but keeps the log, and an event from an earlier way would spoil
        // the check for AfterEdit.
        log.events.clear();
        SCOPED_TRACE(way.name);
        int validations = 0;
        QObject::connect(grid.get(), &CVSFlexGrid::ValidateEdit, [&](long, long, bool* cancel) {
            ++validations;
            *cancel = true;
            // The flag alone would keep the editor open with the user's text. CancelEdit() called
            // from inside the handler ends the edit as well, and the old 40 stays.
            grid->CancelEdit();
        });
        userinput::mouseDoubleClick(grid->viewport(), cellCentre(*grid, 1, 2));
        QWidget* editor = grid->indexWidget(index(1, 2));
        ASSERT_NE(editor, nullptr);
        userinput::keyClicks(editor, "oops");
        way.end(*grid, editor);
        QApplication::processEvents();
        // Closing the cancelled editor must not validate a second time, whichever way the edit was
        // left.
        EXPECT_EQ(validations, 1);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->GetCellText(1, 2), "40");
        EXPECT_FALSE(log.events.contains("after 1,2"));
        EXPECT_EQ(grid->GetCurrentRow(), way.rowAfter);
    }
}

TEST_F(GridEditTest, TheEnterThatEndsAnEditIsNotTheGridsKeyDown)
{
    // A window that opens the editor on Enter, as the parameters window does.
    QList<short> keyDowns;
    QObject::connect(grid.get(), &CVSFlexGrid::KeyDown, [&](short* key, short) {
        keyDowns << *key;
        // If the Enter that ends the edit also reached the grid, this handler would open the
        // editor again and isEditing() would still be true at the end.
        if (*key == controls::KEY_RETURN)
            grid->edit(grid->currentIndex());
    });
    grid->SetCurrentRow(3);
    grid->SetCurrentCol(1);
    grid->setFocus();
    userinput::keyClick(grid.get(), Qt::Key_Return);
    ASSERT_TRUE(grid->isEditing());
    QWidget* editor = grid->indexWidget(index(3, 1));
    ASSERT_NE(editor, nullptr);
    // Emptied first, so that the keys give Echo and are not mixed with the old Charlie.
    controls::GridDelegate::setEditorText(editor, "");
    userinput::keyClicks(editor, "Echo");
    userinput::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->GetCellText(3, 1), "Echo");
    EXPECT_EQ(keyDowns, QList<short>{controls::KEY_RETURN}); // the grid's own Enter only
    EXPECT_EQ(log.events.count("after 3,1"), 1);
}

TEST_F(GridEditTest, TypingOpensAnEditorOnlyInModeTwoAndNeverMovesTheCursor)
{
    struct Case
    {
        long mode;
        bool typingEdits;
    };
    // Mode 0 is read-only, in mode 1 only the program opens an editor, and in mode 2 the user can
    // do so by typing.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        SetUp();
        SCOPED_TRACE(c.mode);
        grid->SetEditMode(c.mode);
        grid->SetCurrentRow(1); // "Delta"; "alpha" is the row below
        grid->SetCurrentCol(1);
        userinput::keyClicks(grid.get(), "a");
        EXPECT_EQ(grid->isEditing(), c.typingEdits);
        // Qt's item views normally jump to an entry that starts with the typed letter, which here
        // would be alpha in row 2. The cursor has to stay on Delta.
        EXPECT_EQ(grid->GetCurrentRow(), 1);
        if (grid->isEditing()) {
            EXPECT_EQ(grid->GetEditText(), "a");
            // Mode 2 is done here; the checks below are for modes 0 and 1.
            continue;
        }
        // F2 and a double click are usual ways to open an editor in Qt's views, and both must do
        // nothing in these modes.
        userinput::keyClick(grid.get(), Qt::Key_F2);
        userinput::mouseDoubleClick(grid->viewport(), cellCentre(*grid, 1, 1));
        EXPECT_FALSE(grid->isEditing());
        grid->edit(index(1, 1)); // the program opens the editor in mode 1
        EXPECT_EQ(grid->isEditing(), c.mode == 1);
    }
}
