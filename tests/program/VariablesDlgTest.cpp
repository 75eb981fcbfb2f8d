// The variables window: the grouped list from the database, the watch and its requests and values, Set
// Variable, the popup menus and hiding the list.
#include "ProgramFixture.h"

#include "program/VariablesDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace {

// Puts the variables window on the fake host with an on-line connection and empty logs. Tests
// drive it by calling its handlers, feed it reply texts, and read back its two grids and the
// requests the host recorded.
class VariablesTest : public ProgramTest
{
protected:
    // The base must run first because it creates the host. The logs are cleared last, so requests
    // or modes caused by opening the window do not count in a test.
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialog = new CVariablesDlg(host, host);
        ASSERT_TRUE(dialog->Create(host));
        dialog->ReloadVariableList();
        host->onLine = true;
        host->requests.clear();
        host->modes.clear();
    }

    CVSFlexGrid& list() const { return *dialog->ListGrid(); }
    CVSFlexGrid& watch() const { return *dialog->WatchGrid(); }
    // Searches from row 1, past the title row. Group headings stand in the same column, so a
    // heading such as "Motion" is found as well.
    long rowOf(const QString& name) const { return list().FindRow(name, 1, CVariablesDlg::ListName); }
    // Takes the user's way, through the current row of the list, so the checks in OnAddToWatch()
    // apply.
    void watchVariable(const QString& name)
    {
        list().SetCurrentRow(rowOf(name));
        dialog->OnAddToWatch();
    }
    QStringList watchColumn(int column) const
    {
        QStringList texts;
        for (long row = CVariablesDlg::kWatchHeaderRows; row < watch().GetRows(); ++row)
            texts << watch().GetCellText(row, column);
        return texts;
    }
    // Gives code and tail as "62:010001", the code in hexadecimal, or an empty string when nothing
    // was sent, as back() needs an element.
    QString lastRequest() const
    {
        return host->requests.empty()
                   ? QString()
                   : QString::number(host->requests.back().code, 16) + ':' + host->requests.back().tail;
    }

    CVariablesDlg* dialog = nullptr; // a child of the host
};

TEST_F(VariablesTest, TheListGroupsTheVariablesUnderOneHeadingPerNamedGroup)
{
    QStringList headings;
    // Row 0 holds the column titles.
    for (long row = 1; row < list().GetRows(); ++row) {
        if (list().GetRowIsGroup(row))
            headings << QString::number(row) + ' ' + list().GetCellText(row, CVariablesDlg::ListName);
    }
    // The variables without a group come first and get no heading.
    EXPECT_EQ(headings, (QStringList{"4 I/O", "8 Motion", "18 Program", "23 User"}));
    EXPECT_EQ(list().GetCellText(1, CVariablesDlg::ListName), "Accumulator");
    EXPECT_EQ(list().GetCellText(8, CVariablesDlg::ListDescription), "Motion") << "the heading fills its row";
    EXPECT_EQ(list().GetCurrentRow(), 1);
    // The lookup by name ignores letter case: the list spells it "LoopCounter".
    EXPECT_EQ(dialog->VariableIndex("loopcounter"), 0x301);
    EXPECT_EQ(dialog->VariableName(0x100), "ActualPosition");
    EXPECT_EQ(dialog->VariableIndex("Motion"), std::nullopt) << "headings are no variables";
    EXPECT_EQ(dialog->ListedVariables().size(), 35);
}

TEST_F(VariablesTest, TheWatchKeepsTheFourNewestFirstAndAsksForTheirValues)
{
    for (const char* name : {"User1", "User2", "User3", "User4"})
        watchVariable(name);
    // The tail is a count in two hexadecimal digits, then four digits per variable index in row
    // order: 04, 0004, 0003, 0002, 0001.
    EXPECT_EQ(lastRequest(), "62:040004000300020001");
    watchVariable("LoopCounter");
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchName), (QStringList{"LoopCounter", "User4", "User3", "User2"}));
    // LoopCounter, index 0x301, comes first, and User1, the oldest, has dropped out of both the
    // grid and the request.
    EXPECT_EQ(lastRequest(), "62:040301000400030002");
    EXPECT_TRUE(host->modes.isEmpty()) << "the request carries its work mode, the user's stays";
    EXPECT_TRUE(dialog->HasWatchedVariables());

    // A heading is no variable.
    const size_t requests = host->requests.size();
    // The count of requests was taken just before, so equality below shows that a heading causes
    // none.
    list().SetCurrentRow(rowOf("Motion"));
    dialog->OnAddToWatch();
    EXPECT_EQ(host->requests.size(), requests);
    EXPECT_EQ(watch().GetRows(), CVariablesDlg::kWatchHeaderRows + 4);
}

TEST_F(VariablesTest, RemovingEveryWatchedVariableAsksWithACountOfNought)
{
    watchVariable("User1");
    watchVariable("User2");
    // Two title rows come first, so rows 2 and 3 are the two watched variables.
    watch().SelectRange(2, 0, 3, 0);
    dialog->RemoveSelectedFromWatch();
    EXPECT_FALSE(dialog->HasWatchedVariables());
    // An emptied watch is still reported, as a count of 00 with no indices.
    EXPECT_EQ(lastRequest(), "62:00");
}

// Off-line the watch is edited alone: nothing is queued for the stopped line and the work mode stays;
// going on-line asks for the watch as it then stands.
TEST_F(VariablesTest, OffLineAddingAndRemovingChangeTheWatchAloneAndAskTheDriveNothing)
{
    host->onLine = false;
    watchVariable("User1");
    watchVariable("User2");
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchName), (QStringList{"User2", "User1"}));
    watch().SelectRange(2, 0, 2, 0);
    dialog->RemoveSelectedFromWatch();
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchName), QStringList{"User1"});
    EXPECT_TRUE(host->requests.empty());
    EXPECT_TRUE(host->modes.isEmpty());

    // The host is still off-line at this point and the request goes out all the same: the on-line
    // check belongs to adding and removing, so whoever calls this decides when it is time.
    dialog->RequestWatchValues(); // the connection completes
    EXPECT_EQ(lastRequest(), "62:010001");
}

TEST_F(VariablesTest, ValuesAreShownInDecimalHexadecimalOrBinary)
{
    watchVariable("User1");
    watchVariable("User2");
    // A reply is the count, then eight hexadecimal digits per value in row order: FFFFFFFF is -1
    // as a signed 32-bit number and goes to User2, the newest, and 0000000A is 10 for User1. The
    // two digits after the last value are passed over.
    dialog->OnVariableValue("02FFFFFFFF0000000A3C");
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchDecValue), (QStringList{"-1", "10"}));
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchValue), (QStringList{"-1", "10"}));
    dialog->ShowHex();
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchValue), (QStringList{"FFFFFFFF", "0000000A"}));
    dialog->ShowBinary();
    // Each group of four bits is followed by a blank, the last one too, hence the blank at the end
    // of the text.
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchValue).front(), "1111 1111 1111 1111 1111 1111 1111 1111 ");
    // The next values come in the base chosen.
    dialog->OnVariableValue("020000000100000002");
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchValue).back(), "0000 0000 0000 0000 0000 0000 0000 0010 ");
    dialog->ShowDecimal();
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchValue), (QStringList{"1", "2"}));
}

TEST_F(VariablesTest, AReplyThatDoesNotAnswerTheWatchAsItStandsIsLeftAlone)
{
    watchVariable("User1");
    const QString forUser1 = host->inFlight;
    dialog->OnVariableValue("0100000005");
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchDecValue), QStringList{"5"});

    // User2 joins while the reply for User1 alone is on its way: it would fill User2's row.
    watchVariable("User2");
    const QString forBoth = host->inFlight;
    // Puts the older request back as the one outstanding, because the fake host replaced it when
    // User2 was added.
    host->inFlight = forUser1;
    dialog->OnVariableValue("0100000009");
    // User2 has no value yet, and User1 keeps its 5 instead of taking the 9.
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchDecValue), (QStringList{"", "5"}));

    // The answer to the request for both: a short one is left alone, a whole one is shown.
    host->inFlight = forBoth;
    // Two values need 2 + 16 = 18 digits and this text has 12, so neither row changes, not even
    // the one whose value is complete.
    dialog->OnVariableValue("020000000900");
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchDecValue), (QStringList{"", "5"}));
    dialog->OnVariableValue("02000000090000000A");
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchDecValue), (QStringList{"9", "10"}));

    // The same number of rows, other variables: the fifth pushed the oldest out.
    for (const char* name : {"User3", "User4"})
        watchVariable(name);
    const QString forFour = host->inFlight;
    watchVariable("User5");
    host->inFlight = forFour;
    // The count of 4 fits the four rows, so it cannot give the mismatch away; the indices can. The
    // request named User4 to User1, while the watch now holds User5 to User2.
    dialog->OnVariableValue("0400000001000000020000000300000004");
    // The 9 is User2's earlier value, which moved down with its row.
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchDecValue), (QStringList{"", "", "", "9"}));
}

// Which grid supplies the variable depends on m_nLastGrid, and a read-only variable opens the same
// edit with nothing filled in. From the watch the current value goes along, from the list just the
// name.
TEST_F(VariablesTest, SetVariableTakesAWritableVariableOfTheGridUsedLast)
{
    struct Case
    {
        const char* name;
        int lastGrid;
        const char* variable;
        std::optional<std::pair<QString, QString>> write;
    };
    watchVariable("ActualPosition"); // read only
    watchVariable("User1");
    // User1 was added last and is the first row, so it gets 7, and ActualPosition gets 0x2A, which
    // is 42.
    dialog->OnVariableValue("02000000070000002A");
    const Case cases[] = {
        {"writable in the watch: its name and value", CVariablesDlg::LastWatch, "User1",
         std::pair<QString, QString>("User1", "7")},
        {"read-only in the watch: empty", CVariablesDlg::LastWatch, "ActualPosition", std::nullopt},
        {"writable in the list: its name", CVariablesDlg::LastList, "LoopCounter",
         std::pair<QString, QString>("LoopCounter", "")},
        {"read-only in the list: empty", CVariablesDlg::LastList, "ProgramLine", std::nullopt},
    };
    std::optional<std::pair<QString, QString>> taken;
    // The pending write is collected inside the edit, as the command's own window would do it.
    // Taking it matters: a write nobody takes stays pending, as the double-click test shows.
    app->m_fnEditCommand = [&](int, CProgramLine*) { taken = dialog->TakePendingWrite(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lastGrid == CVariablesDlg::LastWatch)
            watch().SetCurrentRow(watch().FindRow(c.variable, 2, 0));
        else
            list().SetCurrentRow(rowOf(c.variable));
        // Set by hand in place of a click, since making a row current from code does not tell
        // which grid the user touched.
        dialog->m_nLastGrid = c.lastGrid;
        dialog->OnSetVariable();
        EXPECT_EQ(app->edits.last(), CVariablesDlg::kSetVariableCommand);
        // The mode is handed to the edit itself instead of through SetMode(), which is why the
        // host's log stays empty.
        EXPECT_EQ(app->editModes.last(), 2) << "sent at once";
        EXPECT_TRUE(host->modes.isEmpty()) << "the user's mode stays";
        EXPECT_EQ(taken, c.write);
        EXPECT_FALSE(dialog->m_bPendingWrite);
    }
}

TEST_F(VariablesTest, ADoubleClickOnAWatchedVariableWritesItOnlyOnLine)
{
    watchVariable("User1");
    watch().SetCurrentRow(2);
    dialog->OnWatchMouseUp(1);
    EXPECT_EQ(dialog->m_nLastGrid, CVariablesDlg::LastWatch);
    const QRect cell = watch().visualRect(watch().model()->index(2, 0));
    // A real move event is needed because the grid learns the row under the mouse from it; making
    // row 2 current is not enough. The ASSERT below confirms the row before the double-click is
    // tried.
    QMouseEvent move(QEvent::MouseMove, cell.center(), watch().viewport()->mapToGlobal(cell.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(watch().viewport(), &move);
    ASSERT_EQ(watch().GetMouseRow(), 2);
    host->onLine = false;
    dialog->OnDblClickWatchGrid();
    EXPECT_TRUE(app->edits.isEmpty()) << "off-line";
    host->onLine = true;
    dialog->OnDblClickWatchGrid();
    EXPECT_EQ(app->edits, QList<int>{CVariablesDlg::kSetVariableCommand});
    // No edit callback is set in this test, so the write is not taken and its source can still be
    // read.
    EXPECT_TRUE(dialog->m_bPendingWrite);
    EXPECT_EQ(dialog->m_nWriteSource, CVariablesDlg::SourceWatch);
}

TEST_F(VariablesTest, SetVariableIsOfferedOnlyOnLine)
{
    host->onLine = false;
    // The button follows the connection by polling: changing the host's flag has no effect until
    // the timer handler runs, so the test calls it directly.
    dialog->OnTimer();
    EXPECT_FALSE(dialog->SetVariableButton()->isEnabled());
    host->onLine = true;
    dialog->OnTimer();
    EXPECT_TRUE(dialog->SetVariableButton()->isEnabled());
}

TEST_F(VariablesTest, ThePopupsLeaveOutWhatTheGridCannotDo)
{
    struct Shown
    {
        QStringList items; // text, "-" when disabled, "*" when checked
    } shown;
    // Records the menu and returns null, as when the user closes it without choosing, so looking
    // at it changes nothing.
    dialog->m_fnTrackPopup = [&shown](QMenu& menu, const QPoint&) -> QAction* {
        shown.items.clear();
        for (QAction* action : menu.actions())
            shown.items << action->text() + (action->isEnabled() ? "" : "-") +
                               (action->isChecked() ? "*" : "");
        return nullptr;
    };
    watchVariable("User1");
    host->onLine = false;
    watch().SetCurrentRow(2);
    dialog->OnWatchMouseUp(2);
    // The watch's menu has no "Add To Watch", and being off-line disables "Set Variable" without
    // removing it.
    EXPECT_EQ(shown.items, (QStringList{"Variables list*", "Set Variable-", "Remove From Watch"}));
    host->onLine = true;
    dialog->OnListMouseUp(2);
    // From the list "Add To Watch" comes first, and "Remove From Watch" is present but disabled.
    // "Variables list" is therefore at index 1 here, which the choice below relies on.
    EXPECT_EQ(shown.items,
              (QStringList{"Add To Watch", "Variables list*", "Set Variable", "Remove From Watch-"}));
    EXPECT_EQ(dialog->m_nLastGrid, CVariablesDlg::LastList);

    // Its "Variables list" hides the list like the check box.
    dialog->m_fnTrackPopup = [](QMenu& menu, const QPoint&) { return menu.actions().at(1); };
    dialog->OnListMouseUp(2);
    EXPECT_FALSE(dialog->m_bListShown);
    EXPECT_FALSE(dialog->VariableListCheck()->isChecked());
}

TEST_F(VariablesTest, HidingTheListShrinksTheWindowToTheWatchAndShowingRestoresIt)
{
    dialog->resize(500, 420);
    QApplication::processEvents();
    // The list starts below the buttons.
    const QRect button = dialog->AddToWatchButton()->geometry();
    // The product is cut to a whole number, so the test must compute it in the same way: a button
    // ending at 101 puts the list at 106, not 106.05.
    EXPECT_EQ(list().y(), int(1.05 * (button.y() + button.height())));
    EXPECT_EQ(watch().geometry(), QRect(0, 0, 500, dialog->WatchHeight()));
    EXPECT_GE(dialog->WatchHeight(), 100);
    // The five rows of normal height are the second title row and the four variables a full watch
    // holds.
    EXPECT_GE(dialog->WatchHeight(), watch().rowHeight(0) + 5 * watch().rowHeight(1))
        << "four variables show";

    dialog->VariableListCheck()->click();
    const QRect box = dialog->VariableListCheck()->geometry();
    // The width stays, and the height shrinks to a quarter more than the lower edge of the check
    // box, again cut to a whole number.
    EXPECT_EQ(dialog->size(), QSize(500, int(1.25 * (box.y() + box.height()))));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "no sizing border";
    EXPECT_FALSE(list().isVisible());

    dialog->VariableListCheck()->click();
    // The size from before hiding comes back exactly, so the window has to remember it while the
    // list is hidden.
    EXPECT_EQ(dialog->size(), QSize(500, 420));
    EXPECT_NE(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_TRUE(list().isVisible());
}

} // namespace
