/*
 * Runs the curve-shape dialog from a row of the cam editor's segment table and checks what it
 * stores there. SetUp leaves one row complete except for its shape; a test hands a script to
 * onDialog, which runs it on the open dialog, and the script copies what it sees into locals
 * captured by reference. After the dialog the test compares the Shape cell, the segment's points
 * and the recorded messages. The layout test at the end sets up its own modal answer instead, and
 * opens the dialog with a mouse click.
 */
#include "CamEditorFixture.h"
#include "support/UserInput.h"

#include <QFile>
#include <QPushButton>
#include <QRegion>

namespace {

// The curve-shape dialog on the pending row of an empty profile, master 0 to 40 in steps of 10
// (5 points), slave 0 to 1000.
class CurveShapeDlgTest : public CamEditorTest
{
protected:
    // The profile is added before openDialog, so the dialog starts with it. The three cells are
    // entered one after the other in row 1, and a refused entry ends the set-up at once. Shape
    // stays empty, which keeps the row pending.
    void SetUp() override
    {
        CamEditorTest::SetUp();
        auto empty = std::make_unique<CCamProfile>();
        empty->number = 1;
        addProfile(std::move(empty));
        openDialog();
        ASSERT_TRUE(enter(1, MEnd, "40"));
        ASSERT_TRUE(enter(1, SEnd, "1000"));
        ASSERT_TRUE(enter(1, Step, "10"));
    }

    // Opens the dialog on row 1 and runs the script in it.
    void onDialog(std::function<void(CCurveShapeDlg&)> script)
    {
        pressCurveShapeButton(1, std::move(script));
    }

    // Returns the value column from top to bottom. Row 0 is the header, so the values begin at row
    // 1: five points give a grid of six rows and a list of five texts.
    static QStringList values(const CCurveShapeDlg& shapes)
    {
        QStringList texts;
        const CVSFlexGrid& grid = *shapes.GetValueGrid();
        for (long row = 1; row < grid.GetRows(); ++row)
            texts << grid.GetCellText(row, CCurveShapeDlg::ColValue);
        return texts;
    }

    // Text i goes to row i + 1, below the header. The texts are put into the cells as they stand,
    // even "12a", so that OnOK is what has to judge them.
    static void setValues(CCurveShapeDlg& shapes, const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            shapes.GetValueGrid()->SetCellText(i + 1, CCurveShapeDlg::ColValue, texts[i]);
    }

    // The file name is fixed, so use this once in a test: a second call would meet the
    // write-protected file of the first. The file is closed before its permissions change, so the
    // text is written out by then.
    QString writeCsv(const QByteArray& text)
    {
        const QString path = folder.filePath("Array.CSV");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        // Read-only, as files from elsewhere often are.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        return path;
    }
};

TEST_F(CurveShapeDlgTest, AnArrayIsImportedFromACsvFileAndBecomesTheSegmentsPoints)
{
    // Five points take five lines, and the last field of a line counts: "1,250" gives 250 and
    // "2,x,600" gives 600. The line "abc" gives 0 and is reported. The sixth line lies beyond the
    // last point, so it is neither used nor reported.
    const QString path = writeCsv("0\r\n1,250\r\n2,x,600\r\nabc\r\n5,1000\r\nignored\r\n");
    QStringList imported;
    QStringList shown;
    onDialog([&](CCurveShapeDlg& shapes) {
        EXPECT_FALSE(shapes.GetValueGrid()->isVisible());
        shapes.GetShapeList()->setCurrentIndex(1);
        EXPECT_TRUE(shapes.GetValueGrid()->isVisible());
        // Before the import only the two ends are filled, from the segment's slave start 0 and
        // slave end 1000; the points between are blank.
        EXPECT_EQ(values(shapes), (QStringList{"0", "", "", "", "1000"}));
        chooseFile(path);
        shapes.OnImport();
        imported = values(shapes);
        // Taken before OnOK, so the one message counted below is known to come from the import.
        shown = fw::interaction().shownTexts();
        shapes.OnOK();
    });
    EXPECT_EQ(imported, (QStringList{"0", "250", "600", "0", "1000"}));
    // The line that held no number is named.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains(path));
    // Lines are counted from 1: "abc" is the fourth.
    EXPECT_TRUE(shown.front().endsWith(": 4"));
    EXPECT_EQ(cell(1, Shape), "Array");
    EXPECT_EQ(camtest::usedPoints(*profile().segments[0]), (std::vector<int>{0, 250, 600, 0, 1000}));
    // The shape completes the segment, so the table now has its row and a new pending row below.
    EXPECT_EQ(tableRows(), 2);

    // Opened again on the segment, it shows the points.
    onDialog([&](CCurveShapeDlg& shapes) {
        imported = values(shapes);
        EXPECT_EQ(shapes.GetShapeList()->currentIndex(), 1);
        shapes.OnCancel();
    });
    EXPECT_EQ(imported, (QStringList{"0", "250", "600", "0", "1000"}));
}

// Each case opens the dialog on the same row, so the refused cases must leave the segment without
// a shape. The only accepted case comes last, because it completes the row and its points are what
// the final check finds.
TEST_F(CurveShapeDlgTest, ArrayValuesAreCheckedOnOk)
{
    struct Case
    {
        QStringList values;
        const char* message; // empty: accepted
    };
    const char* const ends =
        "Either the start or the end array positon do not match with the start or the end of "
        "the Slave segment contour";
    // The ends must equal the slave range 0 to 1000. The difference of neighbours must fit 16
    // signed bits: 32768 - 0 is one too many, and -32569 - 200 = -32769 is one too few. The last
    // case meets both limits exactly, 32767 - 0 and -1 - 32767 = -32768, and passes. 4294967296 is
    // 2^32, which would become 0 if it were cut to 32 bits; it has to be refused as a number.
    const Case cases[] = {
        {{"1", "0", "0", "0", "1000"}, ends},
        {{"0", "0", "0", "0", "999"}, ends},
        {{"0", "32768", "0", "0", "1000"},
         "The difference between positions 1 and 2 is out of range (-32,768 to 32,767)"},
        {{"0", "200", "-32569", "0", "1000"},
         "The difference between positions 2 and 3 is out of range (-32,768 to 32,767)"},
        {{"0", "12a", "0", "0", "1000"}, "Invalid number."},
        {{"0", "4294967296", "0", "0", "1000"}, "Invalid number."},
        {{"0", "32767", "-1", "0", "1000"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.join(',').toStdString());
        // Messages add up until a reset, so without it a case would also see the texts of the
        // cases before.
        fw::interaction().reset();
        bool stayedOpen = false;
        onDialog([&](CCurveShapeDlg& shapes) {
            shapes.GetShapeList()->setCurrentIndex(1);
            setValues(shapes, c.values);
            shapes.OnOK();
            // Read inside the script, while the dialog still exists: it is hidden by now if OnOK
            // accepted the values.
            stayedOpen = shapes.isVisible();
        });
        EXPECT_EQ(stayedOpen, *c.message != 0);
        EXPECT_EQ(fw::interaction().shownTexts(), *c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(cell(1, Shape), *c.message ? "" : "Array");
    }
    EXPECT_EQ(camtest::usedPoints(*profile().segments[0]), (std::vector<int>{0, 32767, -1, 0, 1000}));
}

// A pending row has no shape yet, so nothing is selected in the list. OnOK then answers with a
// beep alone and leaves the Shape cell empty.
TEST_F(CurveShapeDlgTest, NoShapeChosenBeepsAndKeepsTheDialogOpen)
{
    bool stayedOpen = false;
    onDialog([&](CCurveShapeDlg& shapes) {
        EXPECT_EQ(shapes.GetShapeList()->currentIndex(), -1);
        shapes.OnOK();
        stayedOpen = shapes.isVisible();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_EQ(cell(1, Shape), "");
}

TEST_F(CurveShapeDlgTest, TheShapeIsStoredByItsEnglishNameInAnyLanguage)
{
    // Set before the dialog opens, because the list is read as soon as the script runs. The three
    // sine entries have no translation and appear under their own names.
    app.translations = {{"Straight Line", "Gerade Linie"}, {"Array", "Tabelle"}};
    QStringList listed;
    onDialog([&](CCurveShapeDlg& shapes) {
        for (int i = 0; i < shapes.GetShapeList()->count(); ++i)
            listed << shapes.GetShapeList()->itemText(i);
        shapes.GetShapeList()->setCurrentIndex(0);
        shapes.OnOK();
    });
    EXPECT_EQ(listed,
              (QStringList{"Gerade Linie", "Tabelle", "sin(-90 to 90)", "sin(0 to 90)", "sin(-90 to 0)"}));
    EXPECT_EQ(cell(1, Shape), "Straight Line");
    EXPECT_EQ(profile().segments[0]->curveShape, "Straight Line");
    // A straight line from 0 to 1000 over four master steps rises by 1000 / 4 = 250 at each point.
    EXPECT_EQ(camtest::usedPoints(*profile().segments[0]), (std::vector<int>{0, 250, 500, 750, 1000}));

    // The stored name selects its entry again.
    int selected = -1;
    onDialog([&](CCurveShapeDlg& shapes) { selected = shapes.GetShapeList()->currentIndex(); });
    EXPECT_EQ(selected, 0);
}

} // namespace

namespace {

// Whether the text fits the width, as the widget draws it.
bool fits(const QWidget& widget, const QString& text, int width)
{
    // An ampersand in a button text marks the shortcut letter and is not drawn, so it is taken out
    // before measuring. The comparison is strict: a text exactly as wide as its button does not
    // count as fitting.
    return widget.fontMetrics().horizontalAdvance(QString(text).remove(u'&')) < width;
}

TEST_F(CurveShapeDlgTest, TheArrayLookShowsTheValueRowsAndItsButtonsWholeAndTheOtherLooksAreCompact)
{
    struct Case
    {
        const char* step;
        int valueRows; // of the segment master 0 to 40
        int shownRows; // at least, without scrolling
    };
    // Master 0 to 40 gives 40 / 10 + 1 = 5 points, all of which must be in view, and 40 / 1 + 1 =
    // 41 points, of which at least 12 must be.
    for (const Case& c : {Case{"10", 5, 5}, Case{"1", 41, 12}}) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(enter(1, Step, c.step));
        // The answer is registered before the click further down, since the click does not return
        // until the dialog is closed. The cast throws if a dialog of another type appears.
        fw::interaction().answerNextModal([&c](QDialog& shown) {
            auto& shapes = dynamic_cast<CCurveShapeDlg&>(shown);
            // Selects through the keyboard, as a user does: a letter jumps to the entry starting
            // with it. Events are processed afterwards so that sizes and visibility are settled
            // before they are measured.
            const auto choose = [&shapes](int key, const char* text) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
                QApplication::sendEvent(shapes.GetShapeList(), &press);
                QApplication::processEvents();
            };
            // Measured while no shape is chosen; the look for Straight Line must return to exactly
            // this size.
            const QSize compact = shapes.size();
            choose(Qt::Key_A, "a"); // Array
            ASSERT_EQ(shapes.GetShapeList()->currentIndex(), 1);
            const CVSFlexGrid& grid = *shapes.GetValueGrid();
            ASSERT_TRUE(grid.isVisible());
            EXPECT_EQ(grid.GetRows(), c.valueRows + 1);
            int shownRows = 0;
            // Counts a row only when its lower edge is inside the viewport, so a row cut off at
            // the bottom adds 0.
            for (int row = 1; row < grid.GetRows(); ++row)
                shownRows += grid.rowViewportPosition(row) + grid.rowHeight(row) <= grid.viewport()->height();
            EXPECT_GE(shownRows, c.shownRows);
            EXPECT_GE(grid.viewport()->width(), grid.columnWidth(0) + grid.columnWidth(1));
            // Collects the area of the three buttons. Each button is tested against those added
            // before it, which covers each pair once, and the sum is then tested against the grid.
            const QRegion buttons = [&shapes] {
                QRegion taken;
                for (int id : {res::IDC_CURVE_SHAPE_IMPORT, int(fw::IDOK), int(fw::IDCANCEL)}) {
                    const auto* button = shapes.GetDlgItemAs<QPushButton>(id);
                    EXPECT_TRUE(button->isVisible());
                    EXPECT_TRUE(fits(*button, button->text(), button->width()))
                        << button->text().toStdString();
                    EXPECT_TRUE(shapes.rect().contains(button->geometry()));
                    EXPECT_FALSE(taken.intersects(button->geometry()));
                    taken += button->geometry();
                }
                return taken;
            }();
            EXPECT_FALSE(buttons.intersects(grid.geometry()));
            EXPECT_TRUE(shapes.rect().contains(grid.geometry()));
            EXPECT_LE(shapes.width(), 1366);
            EXPECT_LE(shapes.height(), 768);
            EXPECT_EQ(shapes.width(), compact.width()) << "only the height changes";

            choose(Qt::Key_Home, ""); // Straight Line, the first
            ASSERT_EQ(shapes.GetShapeList()->currentIndex(), 0);
            EXPECT_FALSE(grid.isVisible());
            EXPECT_FALSE(shapes.GetDlgItemAs<QPushButton>(res::IDC_CURVE_SHAPE_IMPORT)->isVisible());
            EXPECT_EQ(shapes.size(), compact);
            // Closing by reject stores nothing, so the row is still pending and the next case can
            // change its step.
            shapes.reject();
        });
        const QRect shapeCell = segmentGrid().visualRect(segmentGrid().model()->index(1, Shape));
        // The button that opens the dialog sits at the right edge of the Shape cell, hence the
        // click three pixels inside that edge.
        userinput::click(segmentGrid().viewport(), {shapeCell.right() - 3, shapeCell.center().y()}); // "..."
        // Without this the test would pass even if the click opened nothing, because the checks
        // above run only inside the dialog.
        EXPECT_EQ(fw::interaction().modalRunCount(), 1);
        fw::interaction().reset();
    }
}

} // namespace
