#include "tuning/MechWarningDlg.h"

#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QPainter>

namespace tuning {

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 320;
constexpr int kMargin = 16;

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
    m_pGrid->setFixedSize(kWidth, kHeight);
    fw::FormBuilder form(*this);
    form.AddControl(res::IDC_MECH_WARNING_GRID, m_pGrid);
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}, {fw::IDCANCEL, QStringLiteral("Cancel")}});
    connect(m_pGrid, &CVSFlexGrid::DrawCell, this,
            [this](QPainter* painter, long, long, long left, long top, long right, long bottom, bool* done) {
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
    const int inner = 2 * m_pGrid->frameWidth();
    m_pGrid->SetColWidth(0, pixelsToTwips(kWidth - inner, m_pGrid->logicalDpiX()));
    m_pGrid->SetRowHeight(0, pixelsToTwips(kHeight - inner, m_pGrid->logicalDpiY()));
    fw::TranslateWindow(this);
    return true;
}

void CMechWarningDlg::drawWarning(QPainter* painter, const QRect& rect)
{
    painter->save();
    painter->fillRect(rect, QColor(255, 255, 224));
    const QStringList texts = WarningTexts();
    QRect area = rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QFont heading = painter->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.6);
    painter->setFont(heading);
    painter->setPen(QColor(200, 0, 0));
    const QRect headingRect = painter->boundingRect(area, Qt::AlignHCenter | Qt::AlignTop, texts.front());
    painter->drawText(area, Qt::AlignHCenter | Qt::AlignTop, texts.front());
    area.setTop(headingRect.bottom() + kMargin);
    QFont body = painter->font();
    body.setBold(false);
    body.setPointSizeF(heading.pointSizeF() / 1.6);
    painter->setFont(body);
    painter->setPen(Qt::black);
    for (qsizetype i = 1; i < texts.size(); ++i) {
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRect used = painter->boundingRect(area, flags, texts[i]);
        painter->drawText(area, flags, texts[i]);
        area.setTop(used.bottom() + kMargin / 2);
    }
    painter->restore();
}

} // namespace tuning
