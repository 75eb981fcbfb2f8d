/*
 * Shows a safety warning with OK and Cancel, painted by hand into a grid of a single cell.
 * OnInitDialog() first measures the translated texts and sizes the grid and its cell to hold them;
 * the grid's DrawCell signal then has drawWarning() paint them. Measuring and painting both take
 * their positions from warningPlaces(), so a change to the layout there reaches both.
 */
#include "tuning/MechWarningDlg.h"

#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tuning {

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 320;
constexpr int kMargin = 16;
// Used for measuring and for drawing alike; with different flags the lines would break at other
// places than those measured.
constexpr int kPointFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The first entry is the heading and the rest are the points, which the layout and the painting
// rely on. The texts are read as Latin-1 and handed to TranslateText() as they stand.
const char* const kWarningTexts[] = {
    "WARNING",
    "It is dangerous to operate this function because the motor rotates. Read the user's manual before "
    "you use it.",
    "1. Perform the safety checks around the moving parts. The motor turns for 0.25 to 2 seconds for each "
    "excitation and measurement.",
    "2. Set an appropriate value for the allowable rotations. An improper setting can damage the machine "
    "by overrun. The value limits each excitation; the starting point may shift after several excitations.",
    "3. Do not measure on vertical axes or where a load is constantly applied in one direction.",
    "4. Always perform a position reset (home return) after closing this function: the excitation by "
    "torque reference leaves a position deviation.",
};

int pixelsToTwips(int pixels, int dpi)
{
    // 560 pixels at 96 dpi make 8400 twips. The lower bound of 1 avoids a division by zero.
    return pixels * 1440 / std::max(1, dpi);
}

} // namespace

CMechWarningDlg::CMechWarningDlg(QWidget* parent)
    : fw::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Mechanical Analysis"));
    setProperty("dialogId", res::IDD_MECH_WARNING);
    m_pGrid = new CVSFlexGrid(this);
    m_pGrid->setControlId(res::IDC_MECH_WARNING_GRID);
    fw::FormBuilder form(*this);
    form.AddControl(res::IDC_MECH_WARNING_GRID, m_pGrid);
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}, {fw::IDCANCEL, QStringLiteral("Cancel")}});
    connect(m_pGrid, &CVSFlexGrid::DrawCell, this,
            [this](QPainter* painter, long, long, long left, long top, long right, long bottom, bool* done) {
                // A QRect made from two points counts the right and bottom corner as part of the
                // area.
                drawWarning(painter, QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom))));
                *done = true;
            });
}

QStringList CMechWarningDlg::WarningTexts()
{
    QStringList texts;
    for (const char* text : kWarningTexts)
        texts << fw::TranslateText(QString::fromLatin1(text));
    return texts;
}

bool CMechWarningDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    m_pGrid->SetHeaderRowCount(0);
    m_pGrid->SetHeaderColCount(0);
    m_pGrid->SetRows(1);
    m_pGrid->SetCols(1);
    m_pGrid->SetEditMode(0);
    fw::TranslateWindow(this);
    const QSize size = warningSize();
    m_pGrid->setFixedSize(size);
    // The frame takes its width on both sides, so the cell is made smaller than the grid by that
    // much and fits inside without scrolling.
    const int inner = 2 * m_pGrid->frameWidth();
    m_pGrid->SetColWidth(0, pixelsToTwips(size.width() - inner, m_pGrid->logicalDpiX()));
    m_pGrid->SetRowHeight(0, pixelsToTwips(size.height() - inner, m_pGrid->logicalDpiY()));
    return true;
}

// The heading's font: the grid's, bold and larger; the points in the grid's font.
QFont CMechWarningDlg::headingFont() const
{
    QFont heading = m_pGrid->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.6);
    return heading;
}

// Where the heading and each point stand in the area, each point's lines broken at its width.
QList<QRect> CMechWarningDlg::warningPlaces(const QRect& rect, const QStringList& texts) const
{
    QList<QRect> places;
    // The area's top moves down past each text placed, so every text starts below the one before:
    // 16 pixels after the heading, 8 between points.
    QRect area = rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QRect heading =
        QFontMetrics(headingFont()).boundingRect(area, Qt::AlignHCenter | Qt::AlignTop, texts.front());
    places << heading;
    area.setTop(heading.bottom() + kMargin);
    const QFontMetrics body(m_pGrid->font());
    for (qsizetype i = 1; i < texts.size(); ++i) {
        const QRect used = body.boundingRect(area, kPointFlags, texts[i]);
        places << used;
        area.setTop(used.bottom() + kMargin / 2);
    }
    return places;
}

// The grid as wide as the dialog's template and as high as the warning needs in the font.
QSize CMechWarningDlg::warningSize() const
{
    // The height of 1 << 20 pixels is there only to leave the texts room to run as long as they
    // need.
    const QList<QRect> places = warningPlaces(QRect(0, 0, kWidth, 1 << 20), WarningTexts());
    const int inner = 2 * m_pGrid->frameWidth();
    // kHeight is the least height: with a frame of 1 pixel, a last line ending at 250 needs 268
    // and gets 320, while one ending at 400 gets 418.
    return {kWidth, std::max(kHeight, places.back().bottom() + kMargin + inner)};
}

void CMechWarningDlg::drawWarning(QPainter* painter, const QRect& rect)
{
    // The painter comes from the grid, so its font and pen are put back at the end.
    painter->save();
    painter->fillRect(rect, QColor(255, 255, 224));
    const QStringList texts = WarningTexts();
    const QList<QRect> places = warningPlaces(rect, texts);
    painter->setFont(headingFont());
    painter->setPen(QColor(200, 0, 0));
    painter->drawText(places.front(), Qt::AlignHCenter | Qt::AlignTop, texts.front());
    painter->setFont(m_pGrid->font());
    painter->setPen(Qt::black);
    for (qsizetype i = 1; i < texts.size(); ++i)
        painter->drawText(places[i], kPointFlags, texts[i]);
    painter->restore();
}

} // namespace tuning
