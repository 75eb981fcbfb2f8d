// The chart window's value axes as the user scales them with the lists beside the chart.
#include "fw/PropertySheet.h" // the wizard's Finish, which the fixture answers with

#include "PrintFixture.h"

#include "controls/Chart2D.h"
#include "support/DrawnTexts.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QComboBox>

namespace {

class TraceChartAxes : public PrintFixture
{
protected:
    static QComboBox* list(CChartsView& view, int id)
    {
        for (QComboBox* combo : view.findChildren<QComboBox*>())
            if (combo->property("controlId").toInt() == id)
                return combo;
        return nullptr;
    }
    // The numbers painted right of the plot: the second value axis's labels.
    static std::vector<drawntexts::Text> secondAxisLabels(CChart2D& chart)
    {
        const QRect plot = chart.GetChartArea().PlotPixelRect();
        std::vector<drawntexts::Text> labels;
        for (const drawntexts::Text& text : drawntexts::paintedBy(chart)) {
            bool number = false;
            text.text.toDouble(&number);
            if (number && text.box.left() > plot.right())
                labels.push_back(text);
        }
        return labels;
    }
};

// Zoomed by its list, the second axis spans the zoom times its range with as many labels, none over
// another; "1" gives it back as it was.
TEST_F(TraceChartAxes, TheSecondAxisZoomKeepsItsLabelsApartAndOneGivesItBack)
{
    startWithProject(QStringLiteral("ENG"));
    CChartsView* view = openChart();
    ASSERT_NE(view, nullptr);
    frame->m_pChartFrame->showMaximized();
    QApplication::processEvents();
    CChart2D& chart = *view->Chart();
    const CChartAxis axis = chart.GetChartArea().GetAxes().GetItem(QStringLiteral("y2"));
    const double min = axis.GetMin().GetValue();
    const double max = axis.GetMax().GetValue();
    const size_t shown = secondAxisLabels(chart).size();
    ASSERT_GT(shown, 2u);

    QComboBox* zoom = list(*view, res::IDC_TRACE_Y2_ZOOM);
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(zoom->currentText(), "1");
    for (const char* chosen : {"10", "100", "1"}) {
        SCOPED_TRACE(chosen);
        const int index = zoom->findText(QLatin1String(chosen));
        while (zoom->currentIndex() != index) // the user steps through the list with the arrow keys
            userinput::key(zoom, index > zoom->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        const int factor = QString::fromLatin1(chosen).toInt();
        EXPECT_EQ(axis.GetMin().GetValue(), min * factor);
        EXPECT_EQ(axis.GetMax().GetValue(), max * factor);
        const std::vector<drawntexts::Text> labels = secondAxisLabels(chart);
        EXPECT_EQ(labels.size(), shown);
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_FALSE(labels[i].box.intersects(labels[i - 1].box))
                << labels[i].text.toStdString() << " over " << labels[i - 1].text.toStdString();
    }
}

} // namespace
