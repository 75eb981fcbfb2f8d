// Printing each chart and list the program has, through the command that prints it, at 1200 dpi into a
// PDF file: the page shows the chart as the window does, scaled to the page, its text as large against the
// page as it is against the window on screen, and paper colours where the window prints in them; a list's
// text stands against its rows as it does on screen.
#include "PrintFixture.h"

#include "LegibleWords.h"

#include "app/MainFrame.h"
#include "cam/ElectronicCamDlg.h"
#include "comm/CommandDefinition.h"
#include "controls/Chart2D.h"
#include "controls/ChartPrintLayout.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "parameters/ParametersView.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"
#include "res/ResourceIds.h"
#include "support/MouseInput.h"
#include "support/PdfWords.h"
#include "trace/ChartsView.h"
#include "tuning/MechWarningDlg.h"
#include "tuning/MechanicalAnalysisDlg.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// What the chart looked like on screen when it printed: its size and the font of the text looked for.
struct OnScreen
{
    QSize chart;
    QFont font;
};

class ChartPrint : public PrintFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        fw::interaction().reset();
    }

    // View > Chart, then Print Chart of the charts window.
    OnScreen printTrace(const QString& pdf)
    {
        command(res::ID_VIEW_CHART);
        auto* view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
        EXPECT_NE(view, nullptr);
        if (!view)
            return {};
        if (large.isValid()) {
            frame->resize(large);
            frame->MDIGetActive()->showMaximized();
            QApplication::processEvents();
        }
        printNextTo(pdf);
        command(res::ID_CHART_PRINT);
        CChart2D* chart = view->Chart();
        return {chart->size(),
                legiblewords::fontOf(chart->GetChartArea().GetAxes().GetItem(QStringLiteral("x")).GetFont())};
    }

    // Tools > Mechanical Analysis (off-line: no measurement), Print on its tool bar.
    OnScreen printAnalysis(const QString& pdf)
    {
        OnScreen seen;
        fw::interaction().answerNextModal([](QDialog& warning) {
            EXPECT_NE(dynamic_cast<tuning::CMechWarningDlg*>(&warning), nullptr);
            QMetaObject::invokeMethod(&warning, "accept");
        });
        fw::interaction().answerNextModal([this, pdf, &seen](QDialog& shown) {
            auto& analysis = dynamic_cast<tuning::CMechanicalAnalysisDlg&>(shown);
            enlarge(analysis);
            auto* chart = analysis.GetDlgItemAs<CChart2D>(res::IDC_MECH_CHART);
            ASSERT_NE(chart, nullptr);
            seen = {
                chart->size(),
                legiblewords::fontOf(chart->GetChartArea().GetAxes().GetItem(QStringLiteral("x")).GetFont())};
            printNextTo(pdf);
            analysis.ToolBarAction(res::ID_MECH_PRINT)->trigger();
            analysis.close();
        });
        command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
        return seen;
    }

    // A new project with cam profile 1, Tools > Electronic Cam, the Data Graph tab, Print.
    OnScreen printCamGraph(const QString& pdf)
    {
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        command(res::ID_FILE_NEW);
        OnScreen seen;
        fw::interaction().answerNextModal([this, pdf, &seen](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            enlarge(editor);
            editor.GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER)->setText("1");
            editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_ADD_PROFILE)->click();
            auto* tabs = editor.findChild<QTabBar*>();
            ASSERT_NE(tabs, nullptr);
            int graphTab = -1;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).contains("Graph"))
                    graphTab = i;
            ASSERT_GE(graphTab, 0);
            mouseinput::click(tabs, tabs->tabRect(graphTab).center());
            QApplication::processEvents();
            auto* chart = editor.findChild<CChart2D*>();
            ASSERT_TRUE(chart && chart->isVisible());
            seen = {chart->size(), legiblewords::fontOf(chart->GetTitle1().GetFont())};
            printNextTo(pdf);
            editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_PRINT)->click();
            editor.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
        });
        command(res::ID_TOOLS_ELECTRONIC_CAM);
        return seen;
    }

    // A new project whose program holds the lines of the commands (by op-code).
    void newProjectWithProgram(std::initializer_list<int> opCodes)
    {
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        command(res::ID_FILE_NEW);
        app->m_fnRunWizard = nullptr;
        auto* program = qobject_cast<CProgramDoc*>(frame->m_pProgramFrame->GetActiveDocument());
        ASSERT_NE(program, nullptr);
        for (int opCode : opCodes) {
            CProgramLine line;
            ASSERT_TRUE(app->FindCommand(line.m_definition, opCode)) << opCode;
            line.m_nOpCode = std::int16_t(opCode);
            line.m_strName = line.m_definition.name;
            program->m_lines << line;
        }
        program->UpdateAllViews(nullptr);
        fw::interaction().reset();
    }

    // Prints a chart through its print dialog into the PDF file and reads the printed page.
    void printChart(const std::function<OnScreen(const QString&)>& print, const QString& pdf,
                    OnScreen& screen, pdfwords::Page& page)
    {
        printable = QRectF();
        screen = print(pdf);
        ASSERT_FALSE(screen.chart.isEmpty());
        ASSERT_FALSE(printable.isEmpty()) << "the print dialog was shown";
        page = pdfwords::readFirstPage(pdf);
        ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    }
    // Where a chart of this size lands on the page, in points: scaled to the printable part as far as its
    // proportions allow, at its top, in the middle across.
    QRectF chartOnPage(const QSize& chart) const
    {
        const double scale = std::min(printable.width() / chart.width(), printable.height() / chart.height());
        const QSizeF size = QSizeF(chart) * scale;
        return {QPointF(printable.left() + (printable.width() - size.width()) / 2, printable.top()), size};
    }

    // A window shown at the large size when one is set.
    void enlarge(QWidget& window) const
    {
        if (!large.isValid())
            return;
        window.resize(large);
        QApplication::processEvents();
    }

    struct ChartCase
    {
        const char* name;
        std::function<OnScreen(const QString&)> print;
        const char* word;  // a text of the chart (or its start), printed in the font kept
        bool paperColours; // the window prints on white
    };
    // Each chart (or each that prints on paper colours) is printed as the user prints it; the check looks
    // at the printed page.
    void printEachChart(const std::function<void(const ChartCase&, const QString& pdf, const OnScreen&,
                                                 const pdfwords::Page&)>& check,
                        bool paperColoursOnly = false)
    {
        const ChartCase cases[] = {
            {"trace chart", [this](const QString& pdf) { return printTrace(pdf); }, "Time[ms]", false},
            {"analysis graph", [this](const QString& pdf) { return printAnalysis(pdf); }, "Frequency[Hz]",
             true},
            {"cam data graph", [this](const QString& pdf) { return printCamGraph(pdf); }, "Pro", true},
        };
        QTemporaryDir folder;
        for (const ChartCase& c : cases) {
            if (paperColoursOnly && !c.paperColours)
                continue;
            SCOPED_TRACE(c.name);
            const QString pdf = folder.filePath(QString::fromLatin1(c.name) + ".pdf");
            OnScreen screen;
            pdfwords::Page page;
            ASSERT_NO_FATAL_FAILURE(printChart(c.print, pdf, screen, page));
            EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
                << fw::interaction().shownTexts().join('|').toStdString();
            check(c, pdf, screen, page);
        }
    }

    QSize large; // the windows' size for the print (their own when invalid)
};

// Share of a page picture, inside the printed chart, whose pixels are light.
double lightShare(const QImage& page, const QRectF& chartOnPage)
{
    const QRect area = chartOnPage.toRect().intersected(page.rect());
    qint64 light = 0;
    qint64 all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2, ++all)
            light += qGray(page.pixel(x, y)) > 160;
    return all ? double(light) / double(all) : 0.0;
}

TEST_F(ChartPrint, EachChartPrintsAsOnScreenScaledToThePage)
{
    printEachChart([this](const ChartCase& c, const QString& pdf, const OnScreen& screen,
                          const pdfwords::Page& page) {
        const QRectF onPage = chartOnPage(screen.chart);
        const double scale = onPage.width() / screen.chart.width();
        const QRectF pageRect(QPointF(0, 0), page.size);
        const std::vector<pdfwords::Word> found = page.find(QString::fromLatin1(c.word));
        ASSERT_FALSE(found.empty()) << c.word << " is not on the page";
        const double expected = QFontMetricsF(screen.font).height() * scale;
        for (const pdfwords::Word& word : found) {
            EXPECT_GT(word.box.height(), 0.6 * expected) << word.text.toStdString();
            EXPECT_LT(word.box.height(), 1.6 * expected) << word.text.toStdString();
        }
        for (const pdfwords::Word& word : page.words) {
            EXPECT_TRUE(pageRect.contains(word.box)) << word.text.toStdString() << " leaves the page";
            EXPECT_LT(word.box.height(), onPage.height() / 8) << word.text.toStdString() << " is too large";
        }

        if (c.paperColours) {
            QString error;
            const QImage picture = pdfwords::renderFirstPage(pdf, 36, &error);
            ASSERT_FALSE(picture.isNull()) << error.toStdString();
            const double pixelsPerPoint = picture.width() / page.size.width();
            const QRectF onPicture(onPage.topLeft() * pixelsPerPoint, onPage.size() * pixelsPerPoint);
            EXPECT_GT(lightShare(picture, onPicture), 0.8) << "the chart prints on paper colours";
        }
    });
}

TEST_F(ChartPrint, ChartsOfLargeWindowsPrintTheirTextLegiblyOnThePage)
{
    large = QSize(3600, 2200);
    printEachChart(
        [this](const ChartCase& c, const QString& pdf, const OnScreen& screen, const pdfwords::Page& page) {
            const QRectF onPage = chartOnPage(screen.chart);
            // Scaled down with the window, the text would print smaller than the legible floor.
            ASSERT_LT(legiblewords::scaledPoints(screen.font, onPage.width() / screen.chart.width()),
                      0.8 * ChartPrintLayout::kMinTextPoints);

            ASSERT_FALSE(page.find(QString::fromLatin1(c.word)).empty()) << c.word << " is not on the page";
            legiblewords::expectLegible(pdf);
            legiblewords::expectApart(page, printable);
        });
}

// Contrast of a colour against white paper (1 to 21).
double contrastOnWhite(const QColor& color)
{
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    return 1.05 / (luminance + 0.05);
}

// Pixels inside the printed chart drawn in a strong colour too light to read on white.
int illegiblePixels(const QImage& page, const QRectF& chartOnPage)
{
    const QRect area = chartOnPage.toRect().intersected(page.rect());
    int illegible = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor color = page.pixelColor(x, y);
            illegible += color.hsvSaturationF() > 0.7 && contrastOnWhite(color) < 2.0;
        }
    }
    return illegible;
}

TEST_F(ChartPrint, ChartsWithPaperColoursPrintTheirLinesInColoursThatReadOnWhite)
{
    // The analysis graph's legend is Lime and Yellow, the cam data graph has a Lime curve.
    printEachChart(
        [this](const ChartCase&, const QString& pdf, const OnScreen& screen, const pdfwords::Page& page) {
            QString error;
            const QImage picture = pdfwords::renderFirstPage(pdf, 150, &error);
            ASSERT_FALSE(picture.isNull()) << error.toStdString();
            const QRectF onPage = chartOnPage(screen.chart);
            const double pixelsPerPoint = picture.width() / page.size.width();
            EXPECT_EQ(illegiblePixels(
                          picture, QRectF(onPage.topLeft() * pixelsPerPoint, onPage.size() * pixelsPerPoint)),
                      0);
        },
        true);
}

} // namespace

namespace {

// The word's box on the page, the first whose text is the word.
std::optional<QRectF> boxOf(const pdfwords::Page& page, const QString& word)
{
    for (const pdfwords::Word& found : page.words)
        if (found.text == word)
            return found.box;
    return std::nullopt;
}

TEST_F(ChartPrint, EachListPrintsItsTextAsLargeAgainstItsRowsAsOnScreen)
{
    newProjectWithProgram({69, 68}); // Servo, Delay
    if (HasFatalFailure())
        return;
    auto* programView = qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView());
    auto* parametersView = qobject_cast<CParametersView*>(frame->m_pParametersFrame->GetActiveView());
    ASSERT_TRUE(programView && parametersView);
    struct Case
    {
        const char* name;
        int command;
        fw::ChildFrame* window;
        CVSFlexGrid* grid;
        long row;          // a row on screen: its height and its text's font
        const char* first; // a word of that row and of the next, one below the other on the page
        const char* next;
    };
    const Case cases[] = {
        {"program list", res::ID_FILE_PRINT_PROGRAM, frame->m_pProgramFrame, programView->GetGrid(), 1,
         "Servo", "Delay"},
        {"parameter list", res::ID_FILE_PRINT_PARAMETERS, frame->m_pParametersFrame,
         parametersView->GetGrid(), 1, "Pn000", "Pn001"},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = folder.filePath(QString::fromLatin1(c.name) + ".pdf");
        frame->MDIActivate(c.window);
        printable = QRectF();
        printNextTo(pdf);
        command(c.command);
        ASSERT_FALSE(printable.isEmpty()) << "the print dialog was shown";
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
            << fw::interaction().shownTexts().join('|').toStdString();

        const pdfwords::Page page = pdfwords::readFirstPage(pdf);
        ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
        const std::optional<QRectF> first = boxOf(page, QString::fromLatin1(c.first));
        const std::optional<QRectF> next = boxOf(page, QString::fromLatin1(c.next));
        ASSERT_TRUE(first && next) << c.first << ", " << c.next << " are not on the page";
        const double pitch = next->top() - first->top();
        ASSERT_GT(pitch, 0.0) << c.next << " is below " << c.first;

        // On screen the text takes this share of its row; on paper the same share of a printed row.
        const QModelIndex cell = c.grid->model()->index(int(c.row), 0);
        const QVariant cellFont = cell.data(Qt::FontRole);
        const QFont font = cellFont.canConvert<QFont>() ? cellFont.value<QFont>() : c.grid->font();
        const double expected = QFontMetricsF(font).height() * pitch / c.grid->rowHeight(int(c.row));
        // The words of the table (the title above it is larger), each on the page, none over another.
        std::vector<pdfwords::Word> table;
        for (const pdfwords::Word& word : page.words)
            if (word.box.top() > first->top() - 2 * pitch)
                table.push_back(word);
        const QRectF pageRect(QPointF(0, 0), page.size);
        for (size_t i = 0; i < table.size(); ++i) {
            const pdfwords::Word& word = table[i];
            EXPECT_TRUE(pageRect.contains(word.box)) << word.text.toStdString() << " leaves the page";
            EXPECT_LT(word.box.height(), 1.6 * expected) << word.text.toStdString() << " is too large";
            for (size_t j = i + 1; j < table.size(); ++j)
                EXPECT_FALSE(word.box.intersected(table[j].box).width() > 0.5)
                    << word.text.toStdString() << " runs into " << table[j].text.toStdString();
        }
        for (const QRectF& box : {*first, *next})
            EXPECT_GT(box.height(), 0.6 * expected) << "too small";
    }
}

} // namespace

namespace {

// Rows between the top of a word's box and the first dark pixel inside it, on the page picture.
int inkBelowBoxTop(const QImage& picture, const QRectF& box, double pixelsPerPoint)
{
    const QRect area = QRectF(box.topLeft() * pixelsPerPoint, box.size() * pixelsPerPoint).toRect();
    for (int y = std::max(0, area.top()); y <= area.bottom() && y < picture.height(); ++y)
        for (int x = std::max(0, area.left()); x <= area.right() && x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                return y - area.top();
    return -1;
}

TEST_F(ChartPrint, TheAnalysisGraphPrintsBothLinesOfItsDateWhole)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("analysis.pdf"));
    OnScreen screen;
    pdfwords::Page page;
    ASSERT_NO_FATAL_FAILURE(
        printChart([this](const QString& file) { return printAnalysis(file); }, pdf, screen, page));
    // The footer holds the time over the date: their digits stand as high in their boxes.
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    static const QRegularExpression year(QStringLiteral("^\\d\\d\\d\\d$"));
    std::optional<QRectF> timeBox;
    std::optional<QRectF> yearBox;
    for (const pdfwords::Word& word : page.words) {
        if (time.match(word.text).hasMatch())
            timeBox = word.box;
        else if (year.match(word.text).hasMatch())
            yearBox = word.box;
    }
    ASSERT_TRUE(timeBox && yearBox) << "the time and the date are printed";
    QString error;
    const QImage picture = pdfwords::renderFirstPage(pdf, 300, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    const double pixelsPerPoint = picture.width() / page.size.width();
    const int timeInk = inkBelowBoxTop(picture, *timeBox, pixelsPerPoint);
    const int yearInk = inkBelowBoxTop(picture, *yearBox, pixelsPerPoint);
    ASSERT_GE(yearInk, 0);
    EXPECT_LT(std::abs(timeInk - yearInk), 0.15 * timeBox->height() * pixelsPerPoint)
        << "the time's top is cut";
}

} // namespace
