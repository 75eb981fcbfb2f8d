/*
 * Paints a fixed column of five step boxes joined by arrows, and hosts that picture as the only
 * content of its page. The layout is worked out anew in each paint from the widget size and font,
 * so resizing needs no extra handling. The step texts are translated once, when the picture is
 * built.
 */
#include "cam/CamGearUnitPage.h"

#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The steps from a new profile to the drive, drawn as boxes joined by arrows.
class FlowChartPicture : public QWidget
{
public:
    explicit FlowChartPicture(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumSize(360, 320);
        for (const char* step : {"Add Profile", "Position Setting: segments of the profile",
                                 "Data List and Data Graph: check the points",
                                 "Cam List: mark the profiles to download", "File > Download Cam"})
            m_steps << fw::TranslateText(QString::fromLatin1(step));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), palette().base());
        const int count = int(m_steps.size());
        const int gap = 18;
        // Shares out the height left after the gaps, but never goes below two lines of text: at
        // height 320 with five steps, (320 - 18 * 6) / 5 gives 42.
        const int boxHeight = std::max(fontMetrics().height() * 2, (height() - gap * (count + 1)) / count);
        // Half the length of all steps on one line, limited so that a gap stays free on both
        // sides; longer texts wrap.
        const int boxWidth =
            std::min(width() - 2 * gap, fontMetrics().horizontalAdvance(m_steps.join(' ')) / 2);
        const int left = (width() - boxWidth) / 2;
        int top = gap;
        for (int i = 0; i < count; ++i) {
            // The cap of three text lines stops the boxes from growing with a tall window; the
            // spare room stays below the last box.
            const QRect box(left, top, boxWidth, std::min(boxHeight, fontMetrics().height() * 3));
            painter.setPen(QPen(palette().text().color(), 1.5));
            painter.setBrush(palette().alternateBase());
            painter.drawRoundedRect(box, 6, 6);
            painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_steps[i]);
            // QRect::bottom is the last row inside the box. A box at 18 of height 42 ends at 59,
            // the next starts at 77, and the arrow runs from 61 to 75.
            top = box.bottom() + gap;
            if (i + 1 < count)
                drawArrow(painter, QPoint(box.center().x(), box.bottom() + 2),
                          QPoint(box.center().x(), top - 2));
        }
    }

private:
    // The head is built for an arrow pointing straight down: its tip is at the end point and its
    // base 7 pixels higher.
    static void drawArrow(QPainter& painter, QPoint from, QPoint to)
    {
        painter.drawLine(from, to);
        QPainterPath head;
        head.moveTo(to);
        head.lineTo(to + QPoint(-5, -7));
        head.lineTo(to + QPoint(5, -7));
        head.closeSubpath();
        painter.fillPath(head, painter.pen().color());
    }

    QStringList m_steps;
};

} // namespace

CCamGearUnitPage::CCamGearUnitPage()
    : cam::CamSheetPage(res::IDD_CAM_FLOW_CHART, QStringLiteral("Flow Chart"))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new FlowChartPicture(this));
}

bool CCamGearUnitPage::OnInitDialog()
{
    cam::CamSheetPage::OnInitDialog();
    setWindowTitle(fw::TranslateText(QStringLiteral("Flow Chart")));
    fw::TranslateWindow(this);
    return true;
}

bool CCamGearUnitPage::OnSetActive()
{
    // The other pages switch printing on when shown, so it has to be switched off again here.
    if (cam::CamSheetOwner* owner = GetOwner())
        owner->EnablePrint(false);
    return true;
}
