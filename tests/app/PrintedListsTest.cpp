// Every list the user can print, in English and in German, with long content: each page's text is at
// least of a legible size, stays inside the page's margins, no text runs into another, and every text
// of the list is printed whole.
#include "PrintFixture.h"

#include "cam/CamDataListPage.h"
#include "cam/CamPositionSettingPage.h"
#include "cam/CurveShapeDlg.h"
#include "cam/ElectronicCamDlg.h"
#include "controls/GridPrinter.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "parameters/ParametersView.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"
#include "support/GridInput.h"
#include "support/MouseInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

// PDF sizes and word boxes are in points, 72 to the inch.
constexpr double kMarginPoints = 72.0; // the one-inch margins every list prints with

// The words a grid's cells show, of the columns given (all when empty), its hidden rows left out.
QStringList cellWords(const CVSFlexGrid& grid, const QList<int>& columns = {})
{
    // pdftotext reports single words, so cell texts are split at spaces to be comparable: a cell
    // "Master End" gives "Master" and "End". Row 0 is included, so the column headings are
    // expected on paper too.
    QStringList words;
    for (int row = 0; row < grid.GetRows(); ++row) {
        if (grid.isRowHidden(row))
            continue;
        for (int col = 0; col < grid.GetCols(); ++col) {
            if (grid.isColumnHidden(col) || (!columns.isEmpty() && !columns.contains(col)))
                continue;
            words << grid.GetCellText(row, col).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    return words;
}

// Adds the content and steps the lists need to the print fixture. A test starts the program with a
// project, fills or opens the list, notes the words its grid shows, prints to a PDF and compares
// the words read back from it.
class PrintedLists : public PrintFixture
{
protected:
    // A program of long lines: each argument value a long number of its own.
    void fillProgram()
    {
        auto* program = qobject_cast<CProgramDoc*>(frame->m_pProgramFrame->GetActiveDocument());
        ASSERT_NE(program, nullptr);
        const int opCodes[] = {67, 68, 69}; // MoveProfile (six arguments), Delay, Servo
        for (int i = 0; i < 60; ++i) {
            CProgramLine line;
            const int opCode = opCodes[i % 3];
            ASSERT_TRUE(app->FindCommand(line.m_definition, opCode)) << opCode;
            line.m_nOpCode = std::int16_t(opCode);
            line.m_strName = line.m_definition.name;
            line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
            for (int v = 0; v < line.m_nArgumentCount; ++v)
                line.m_values[size_t(v)] = QStringLiteral("%1%2")
                                               .arg(i + 1, 3, 10, QLatin1Char('0'))
                                               .arg(v)
                                               .leftJustified(CProgramLine::kValueLength, QLatin1Char('7'));
            program->m_lines << line;
        }
        // The lines were put straight into the document, so the views must be told before the
        // grid's words are read or printed.
        program->UpdateAllViews(nullptr);
    }

    // Tools > Electronic Cam: profile 1 with one segment of many points, the tab's page printed.
    void printCamPage(int tab, const QString& pdf, QStringList& expected, double& points)
    {
        // Queued before the command at the end, which runs the editor modally. The handler works
        // while that command is still on the stack, so the references to the caller's expected and
        // points stay valid.
        fw::interaction().answerNextModal([this, tab, pdf, &expected, &points](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            editor.GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER)->setText("1");
            editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_ADD_PROFILE)->click();
            auto* segments = editor.GetSheet().GetPositionSettingPage().GetDlgItemAs<CVSFlexGrid>(
                res::IDC_CAM_SEGMENT_GRID);
            ASSERT_NE(segments, nullptr);
            // Counted from 0, a Master End of 3600 in steps of 15 makes 240 steps, which gives the
            // data list its length.
            gridinput::typeIntoCell(*segments, 1, 2, "3600"); // Master End
            gridinput::typeIntoCell(*segments, 1, 4, "1000"); // Slave End
            gridinput::typeIntoCell(*segments, 1, 5, "15");   // Master Step
            // A second answer, for the dialog that the cell button opens from within the editor.
            // It has to be queued before the button click below.
            fw::interaction().answerNextModal([](QDialog& shapes) {
                auto& dialog = dynamic_cast<CCurveShapeDlg&>(shapes);
                dialog.GetShapeList()->setCurrentIndex(2);
                dialog.OnOK();
            });
            segments->emitCellButtonClick(1, 6);
            QApplication::processEvents();

            auto* tabs = editor.findChild<QTabBar*>();
            mouseinput::click(tabs, tabs->tabRect(tab).center());
            QApplication::processEvents();
            CVSFlexGrid* printed = segments;
            if (tab == CCamPropertySheet::DataListPage) {
                CCamDataListPage& page = editor.GetSheet().GetDataListPage();
                // Selecting the segment in the upper list decides whose points the point list
                // shows, so the click comes before the words are read.
                gridinput::clickCell(*page.GetDlgItemAs<CVSFlexGrid>(res::IDC_CAM_SEGMENT_LIST), 1, 1);
                printed = page.GetDlgItemAs<CVSFlexGrid>(res::IDC_CAM_POINT_LIST);
            }
            // Read while the editor is open, as its grids are only reached through it. On the
            // graph tab these are still the segment grid's words, which is why the title test does
            // not compare them.
            expected = cellWords(*printed);
            points = printed->font().pointSizeF();
            printNextTo(pdf);
            editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_PRINT)->click();
            // Closes the editor; until then the command that opened it does not return.
            editor.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
        });
        command(res::ID_TOOLS_ELECTRONIC_CAM);
    }
};

// Height of a word's box on the page per point of its font size, from the title over the first page,
// printed unscaled at one and a half times the grid's font size.
double boxPerPoint(const printfixture::Document& printed, double gridPoints)
{
    // The topmost word stands for the title. With a 10 point grid the title is set at 15 points; a
    // box 18 points high then gives 18 / 15 = 1.2. A page without words gives 0, which the
    // caller's check on the smallest height turns into a failure. At least one page must exist.
    const std::vector<pdfwords::Word>& words = printed.pages.front().words;
    const auto title = std::min_element(
        words.begin(), words.end(), [](const auto& a, const auto& b) { return a.box.top() < b.box.top(); });
    return title == words.end() ? 0.0 : title->box.height() / (1.5 * gridPoints);
}

// Checks every page for size, margins, overlaps and the repeated heading, then the whole document
// for the expected words. Box heights depend on the font, so the smallest allowed one is scaled by
// boxPerPoint(): at 1.2 it is 0.9 * 1.2 = 1.08 times kMinTextPoints, a tenth being left as
// tolerance.
void expectLegibleAndWhole(const printfixture::Document& printed, const QStringList& expected,
                           const QString& everyPage, double gridPoints)
{
    ASSERT_FALSE(printed.pages.empty());
    const double smallest = 0.9 * controls::GridPrinter::kMinTextPoints * boxPerPoint(printed, gridPoints);
    ASSERT_GT(smallest, 0.0) << "the title is printed";
    for (size_t p = 0; p < printed.pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const pdfwords::Page& page = printed.pages[p];
        ASSERT_FALSE(page.words.empty()) << "an empty page";
        // One point of tolerance per side: on a page of 595 by 842 points, words must lie between
        // 71 and 524 across and between 71 and 771 down.
        const QRectF inside =
            QRectF(QPointF(0, 0), page.size)
                .adjusted(kMarginPoints - 1, kMarginPoints - 1, -kMarginPoints + 1, -kMarginPoints + 1);
        // A list without a repeated heading passes this check from the start.
        bool headerShown = everyPage.isEmpty();
        for (size_t i = 0; i < page.words.size(); ++i) {
            const pdfwords::Word& word = page.words[i];
            headerShown = headerShown || word.text == everyPage;
            EXPECT_TRUE(inside.contains(word.box)) << word.text.toStdString() << " leaves the margins";
            EXPECT_GE(word.box.height(), smallest) << word.text.toStdString() << " is too small to read";
            // Starting at i + 1 compares each pair once. Boxes that do not meet intersect in an
            // empty rectangle of width 0, and up to half a point of sideways overlap is accepted.
            for (size_t j = i + 1; j < page.words.size(); ++j)
                EXPECT_FALSE(word.box.intersected(page.words[j].box).width() > 0.5)
                    << word.text.toStdString() << " runs into " << page.words[j].text.toStdString();
        }
        EXPECT_TRUE(headerShown) << everyPage.toStdString() << " heads each page";
    }
    // contains() wants an equal word on some page, so a value cut off or broken in two counts as
    // missing.
    for (const QString& text : expected)
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << " is not printed whole";
}

TEST_F(PrintedLists, EachListPrintsLegibleInsideItsMarginsAndWhole)
{
    struct Case
    {
        const char* name;
        // Prints into the file; gives the words of the list and its grid's font size.
        std::function<void(const QString& pdf, QStringList& expected, double& points)> print;
        QString everyPage; // a header text repeated on every page
    };
    // The functions capture the fixture and read frame when called, so each works on the program
    // just started for its case.
    const Case cases[] = {
        {"program list",
         [this](const QString& pdf, QStringList& expected, double& points) {
             // Must come before the words are collected, or the expected list would lack the long
             // values.
             fillProgram();
             auto* view = qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView());
             expected = cellWords(*view->GetGrid());
             points = view->GetGrid()->font().pointSizeF();
             frame->MDIActivate(frame->m_pProgramFrame);
             printNextTo(pdf);
             command(res::ID_FILE_PRINT_PROGRAM);
         },
         {}},
        {"parameter list",
         [this](const QString& pdf, QStringList& expected, double& points) {
             auto* view = qobject_cast<CParametersView*>(frame->m_pParametersFrame->GetActiveView());
             // Only the key and value columns are looked for on paper; the other columns are not
             // compared.
             expected = cellWords(*view->GetGrid(), {CParametersView::ColId, CParametersView::ColValue});
             points = view->GetGrid()->font().pointSizeF();
             frame->MDIActivate(frame->m_pParametersFrame);
             printNextTo(pdf);
             command(res::ID_FILE_PRINT_PARAMETERS);
         },
         "ID"},
        {"cam position setting",
         [this](const QString& pdf, QStringList& expected, double& points) {
             printCamPage(CCamPropertySheet::PositionSettingPage, pdf, expected, points);
         },
         {}},
        {"cam data list",
         [this](const QString& pdf, QStringList& expected, double& points) {
             printCamPage(CCamPropertySheet::DataListPage, pdf, expected, points);
         },
         "#"},
    };
    // Lives across all cases and hides the fixture's member of the same name within this test, so
    // the PDFs stay apart from the project folder.
    QTemporaryDir folder;
    for (const QString& language : {QStringLiteral("ENG"), QStringLiteral("DEU")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(language.toStdString() + " " + c.name);
            // A fatal assertion in a helper only leaves that helper; this wrapper makes it end the
            // test as well.
            ASSERT_NO_FATAL_FAILURE(startWithProject(language));
            const QString pdf = folder.filePath(language + c.name + ".pdf");
            QStringList expected;
            double points = 0.0;
            // Emptied for each case, because only the answered print dialog fills it. A rectangle
            // left from the case before would hide a dialog that never came.
            printable = QRectF();
            c.print(pdf, expected, points);
            ASSERT_FALSE(printable.isEmpty()) << "the print dialog was shown";
            EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
                << fw::interaction().shownTexts().join('|').toStdString();
            // With no expected words the check for whole texts would pass without testing
            // anything.
            ASSERT_GT(expected.size(), 3);
            const printfixture::Document printed = printfixture::readAllPages(pdf);
            ASSERT_TRUE(printed.error.isEmpty()) << printed.error.toStdString();
            expectLegibleAndWhole(printed, expected, c.everyPage, points);
        }
    }
}

// Tools > Electronic Cam, each page that prints: its title on the page is in the program's language.
TEST_F(PrintedLists, TheCamEditorPrintsItsTitlesInTheProgramsLanguage)
{
    const struct
    {
        const char* language;
        int tab;
        const char* title;
    } cases[] = {
        {"ENG", CCamPropertySheet::PositionSettingPage, "Position Setting - Profile 1"},
        {"ENG", CCamPropertySheet::DataListPage, "Data List - Profile 1,Segment 1"},
        {"ENG", CCamPropertySheet::DataGraphPage, "Profile 1"},
        {"DEU", CCamPropertySheet::PositionSettingPage, "Positionseinstellung - Profil 1"},
        {"DEU", CCamPropertySheet::DataListPage, "Datenliste - Profil 1, Segment 1"},
        {"DEU", CCamPropertySheet::DataGraphPage, "Profil 1"},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.title);
        ASSERT_NO_FATAL_FAILURE(startWithProject(QString::fromLatin1(c.language)));
        // Language and tab number together give each case its own file, so no case can read the
        // pages of another.
        const QString pdf = folder.filePath(QStringLiteral("%1-%2.pdf").arg(c.language).arg(c.tab));
        QStringList expected;
        double points = 0.0;
        printable = QRectF();
        printCamPage(c.tab, pdf, expected, points);
        ASSERT_FALSE(printable.isEmpty()) << "the print dialog was shown";
        const printfixture::Document printed = printfixture::readAllPages(pdf);
        // Comes before front() below: a PDF without pages is reported as an error, so past this
        // point there is a first page.
        ASSERT_TRUE(printed.error.isEmpty()) << printed.error.toStdString();
        QStringList firstPage;
        for (const pdfwords::Word& word : printed.pages.front().words)
            firstPage << word.text;
        // Each part of the title must appear as a word of its own on the first page; order and
        // position are not checked. "Data List - Profile 1,Segment 1" has no space after the
        // comma, so "1,Segment" is looked for as one word, while the German title gives "1," and
        // "Segment".
        for (const QString& word : QString::fromUtf8(c.title).split(u' '))
            EXPECT_TRUE(firstPage.contains(word))
                << word.toStdString() << " is not printed: " << firstPage.join(u' ').toStdString();
    }
}

} // namespace
