/*
 * Checks how the wizard's input and output signal pages turn the digits of the parameters into
 * checked grid cells and back. The fixture opens a sheet and activates one page, which fills its
 * grids from the host's values. Tests then toggle cells as a user would and call
 * UpdateParameterMap, which writes the grids to host.map, where the resulting digits are compared.
 * Values in host.defaults have to be set before the sheet is opened, or the page would be filled
 * without them.
 */
#include "WizardFixture.h"

#include "wizard/GridCells.h"

#include <QMouseEvent>

using wizard::IsCellChecked;
using wizard::OutputAllocation;

namespace {

// The pin grid's column after the inputs. A function checked here is on no pin, and its digit in
// the parameter is 8 as well.
constexpr int kAlwaysOff = 8;
constexpr long kPolarityCol = CPageInput::kPolarityCol;

// The rows of a grid that are shown, among the given ones.
std::vector<long> shownRows(const CVSFlexGrid& grid, long first, long last)
{
    // Both ends belong to the range and the rows come out in rising order, so the result compares
    // directly with a literal list.
    std::vector<long> rows;
    for (long row = first; row <= last; ++row) {
        if (!grid.GetRowHidden(row))
            rows.push_back(row);
    }
    return rows;
}

// Moves the mouse over a cell and gives the tip the grid shows there.
QString tipOver(CVSFlexGrid& grid, long row, long col)
{
    // The point comes from the cell's rectangle on the viewport, so the row has to be a shown one.
    const QPoint centre = grid.visualRect(grid.model()->index(int(row), int(col))).center();
    QMouseEvent move(QEvent::MouseMove, centre, grid.viewport()->mapToGlobal(centre), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the tip can be read on the next line
    // without running the event loop.
    QApplication::sendEvent(grid.viewport(), &move);
    return grid.viewport()->toolTip();
}

} // namespace

// Both helpers default to programming mode, which shows the home switch and /FAST but hides /COIN;
// a test that needs other rows passes its own mode.
class PageSignalsTest : public WizardFixture
{
protected:
    std::unique_ptr<CWizSheet> openInputs(int mode = CWizSheet::kProgrammingMode)
    {
        return openPage(CWizSheet::kInputPage, mode);
    }
    std::unique_ptr<CWizSheet> openOutputs(int mode = CWizSheet::kProgrammingMode)
    {
        return openPage(CWizSheet::kOutputsPage, mode);
    }
};

TEST_F(PageSignalsTest, InputRowsFollowTheControlMode)
{
    struct Case
    {
        int mode;
        std::vector<long> shown;
    };
    // Rows 1 and 2 are shown in pulse train mode only, rows 15 to 17 in the two other modes only;
    // rows 3 to 7 and 13 stay in all three.
    const Case cases[] = {
        {CWizSheet::kPulseTrainMode, {1, 2, 3, 4, 5, 6, 7, 13}},
        {CWizSheet::kProgrammingMode, {3, 4, 5, 6, 7, 13, 15, 16, 17}},
        {CWizSheet::kOptionBoardMode, {3, 4, 5, 6, 7, 13, 15, 16, 17}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CWizSheet> sheet = openInputs(c.mode);
        EXPECT_EQ(shownRows(sheet->m_pageInput.SignalGrid(), 1, 17), c.shown) << c.mode;
        EXPECT_EQ(shownRows(sheet->m_pageInput.PinGrid(), 1, 17), c.shown) << c.mode;
        // The text is there in pulse train mode too, where row 17 is hidden: hiding a row doesn't
        // empty it.
        EXPECT_EQ(sheet->m_pageInput.SignalGrid().GetCellText(17, 0), "Home Switch");
        EXPECT_EQ(sheet->Banner().GetTitle(), "Inputs");
    }
}

TEST_F(PageSignalsTest, TheHomeSwitchSharesThePinOfPOtAndItsPolarity)
{
    std::unique_ptr<CWizSheet> sheet = openInputs();
    CPageInput& page = sheet->m_pageInput;
    CVSFlexGrid& pins = page.PinGrid();
    CVSFlexGrid& signal = page.SignalGrid();
    ASSERT_TRUE(IsCellChecked(pins, 3, 2));  // P-OT on input 2
    ASSERT_TRUE(IsCellChecked(pins, 17, 5)); // Home Switch on input 5

    // An input normally belongs to one function, but the home switch may join P-OT on input 2, so
    // row 3 has to keep its check while row 17 leaves input 5.
    pins.toggleCheckCell(17, 2);
    EXPECT_TRUE(IsCellChecked(pins, 3, 2));
    EXPECT_TRUE(IsCellChecked(pins, 17, 2));
    EXPECT_FALSE(IsCellChecked(pins, 17, 5));

    signal.toggleCheckCell(3, kPolarityCol);
    EXPECT_TRUE(IsCellChecked(signal, 17, kPolarityCol));
    page.UpdateParameterMap();
    // A reversed input is written as its number plus 9: input 2 becomes B. The leading digit of
    // Pn50A goes from 2 to B for P-OT, the last digit of Pn2C7 from 5 to B for the home switch.
    EXPECT_EQ(mapValue(host.map, "Pn50A"), "0xB801");
    EXPECT_EQ(mapValue(host.map, "Pn2C7"), "0x888B");

    // Moving /Emergency onto that pin takes it from both.
    pins.toggleCheckCell(15, 2);
    EXPECT_TRUE(IsCellChecked(pins, 3, kAlwaysOff));
    EXPECT_TRUE(IsCellChecked(pins, 17, kAlwaysOff));
    page.UpdateParameterMap();
    EXPECT_EQ(mapValue(host.map, "Pn50A"), "0x8801");
    EXPECT_EQ(mapValue(host.map, "Pn2C7"), "0x8888");
    EXPECT_EQ(mapValue(host.map, "Pn2D1"), "0x8862");
}

TEST_F(PageSignalsTest, AnEmptyMapShowsEveryInputFunctionAlwaysOff)
{
    std::unique_ptr<CWizSheet> sheet = openSheet();
    sheet->m_nControlMode = CWizSheet::kProgrammingMode;
    // The map has to be emptied between opening the sheet and activating the page. openInputs does
    // both in one call and leaves no room for this.
    host.map.RemoveAll();
    ASSERT_TRUE(sheet->SetActivePage(CWizSheet::kInputPage));
    CPageInput& page = sheet->m_pageInput;
    for (long row = 1; row <= 17; ++row)
        EXPECT_TRUE(IsCellChecked(page.PinGrid(), row, kAlwaysOff)) << row;
    page.UpdateParameterMap();
    // The last digit of Pn50A is 1 rather than 8, even though all 17 functions are off.
    EXPECT_EQ(mapValue(host.map, "Pn50A"), "0x8881");
    for (const char* key : {"Pn50B", "Pn50C", "Pn50D", "Pn2D1", "Pn2C7"})
        EXPECT_EQ(mapValue(host.map, key), "0x8888") << key;
}

TEST_F(PageSignalsTest, InputTipsNameThePinsAndTheFunctions)
{
    std::unique_ptr<CWizSheet> sheet = openInputs();
    CVSFlexGrid& pins = sheet->m_pageInput.PinGrid();
    CVSFlexGrid& signal = sheet->m_pageInput.SignalGrid();
    EXPECT_EQ(tipOver(pins, 0, 3), "Input 3 - Pin CN1-43");
    EXPECT_EQ(tipOver(pins, 0, 8), "Always Off");
    // The previous move left "Always Off" as the tip, so this also checks that a plain cell clears
    // an old tip.
    EXPECT_EQ(tipOver(pins, 4, 3), "");
    EXPECT_EQ(tipOver(signal, 17, 0), "May allocate with POT / NOT");
    EXPECT_EQ(tipOver(signal, 3, 0), "Positive over travel");
    EXPECT_EQ(tipOver(signal, 3, kPolarityCol), "");
}

TEST_F(PageSignalsTest, OutputRowsOfferCoinInPulseTrainModeAndFastOtherwise)
{
    struct Case
    {
        int mode;
        std::vector<long> allocationRows;
        std::vector<long> nameRows;
    };
    // The allocation grid has a heading row that the name grid lacks, so a function's allocation
    // row is its name row plus one: /BK is row 7 here and row 6 there.
    const Case cases[] = {
        {CWizSheet::kPulseTrainMode, {1, 4, 7}, {0, 3, 6}},
        {CWizSheet::kProgrammingMode, {4, 7, 10}, {3, 6, 9}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CWizSheet> sheet = openOutputs(c.mode);
        EXPECT_EQ(shownRows(sheet->m_pageOutputs.AllocationGrid(), 1, 10), c.allocationRows) << c.mode;
        EXPECT_EQ(shownRows(sheet->m_pageOutputs.FunctionGrid(), 0, 9), c.nameRows) << c.mode;
        EXPECT_EQ(sheet->m_pageOutputs.FunctionGrid().GetCellText(c.nameRows.back(), 0),
                  c.mode == CWizSheet::kPulseTrainMode ? "/BK" : "/FAST");
    }
}

TEST_F(PageSignalsTest, BrakeMovedOntoTheOutputOfAHiddenWarningTakesIt)
{
    host.defaults["Pn50F"] = "1230";
    std::unique_ptr<CWizSheet> sheet = openOutputs();
    CPageOutputs& page = sheet->m_pageOutputs;
    // Column 0 is output 1, which the warning in hidden row 8 holds through the leading 1 of
    // Pn50F.
    page.AllocationGrid().toggleCheckCell(7, 0);
    EXPECT_TRUE(IsCellChecked(page.AllocationGrid(), 8, OutputAllocation::kDisabledColumn));
    page.UpdateParameterMap();
    // An output is written as its column plus one, and disabled as 0. So 1230 becomes 0130: the
    // warning drops from 1 to 0 and the brake goes from 2 to 1.
    EXPECT_EQ(mapValue(host.map, "Pn50F"), "0x0130");
    EXPECT_EQ(mapValue(host.map, "Pn50E"), "0x3000"); // /COIN, hidden here, had output 1 too
}

TEST_F(PageSignalsTest, ThePolarityBoxesAreDigitsOfPn512)
{
    host.defaults["Pn512"] = "0101";
    std::unique_ptr<CWizSheet> sheet = openOutputs();
    CVSFlexGrid& polarity = sheet->m_pageOutputs.PolarityGrid();
    EXPECT_TRUE(IsCellChecked(polarity, 0, 1));
    EXPECT_FALSE(IsCellChecked(polarity, 0, 2));
    EXPECT_TRUE(IsCellChecked(polarity, 0, 3));
    // Column 1 is the last digit, column 2 the one before it, and so on. Clearing column 1 and
    // setting column 2 turns 0101 into 0110, with column 3 untouched.
    polarity.toggleCheckCell(0, 1);
    polarity.toggleCheckCell(0, 2);
    sheet->m_pageOutputs.UpdateParameterMap();
    EXPECT_EQ(mapValue(host.map, "Pn512"), "0x0110");
}

TEST_F(PageSignalsTest, OutputTipsNameTheOutputsAndTheFunctions)
{
    std::unique_ptr<CWizSheet> sheet = openOutputs();
    CVSFlexGrid& allocation = sheet->m_pageOutputs.AllocationGrid();
    CVSFlexGrid& names = sheet->m_pageOutputs.FunctionGrid();
    EXPECT_EQ(tipOver(allocation, 0, 1), "Output 2  - Pins CN1-27,28");
    EXPECT_EQ(tipOver(allocation, 0, 3), "Disabled");
    EXPECT_EQ(tipOver(allocation, 4, 1), "");
    EXPECT_EQ(tipOver(names, 6, 0), "Brake release");
    EXPECT_EQ(tipOver(names, 9, 0), "Fast output based on command demand");
}
