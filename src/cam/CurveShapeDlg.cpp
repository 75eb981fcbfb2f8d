/*
 * Edits the curve shape of one segment table row, working directly on that table's cells.
 * OnInitDialog selects the row's shape, fills the value grid from the row's numbers and the points
 * given, then measures a compact and a full size; showLook switches between them as "Array" is
 * chosen or left. SetPoints must therefore be called before the dialog is initialized. OnOK checks
 * the values and writes only the shape's name to the table; the array values stay in m_values for
 * the caller to fetch.
 */
#include "cam/CurveShapeDlg.h"

#include "cam/CamArrayImport.h"
#include "cam/CamCurveShape.h"
#include "cam/CamFileDialog.h"
#include "cam/CamPointGeneration.h"
#include "cam/CamSegment.h"
#include "cam/CamSegmentKeys.h"
#include "cam/CamTexts.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/FileHelpers.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The segment table's columns the dialog reads and writes.
enum SegmentColumn {
    ColMasterStart = 1,
    ColMasterEnd,
    ColSlaveStart,
    ColSlaveEnd,
    ColMasterStep,
    ColCurveShape
};

// Position of "Array" both in the list of shape names and in the combo box, which is filled in the
// same order.
constexpr int kArrayIndex = 1;
constexpr int kShownValueRows = 12; // value rows the "Array" look shows at first

const cam::FileChoice kArrayFile{QStringLiteral("Import ..."), QStringLiteral("Array File Type (*.CSV)"),
                                 QStringLiteral("CSV")};

} // namespace

CCurveShapeDlg::CCurveShapeDlg(CVSFlexGrid& segmentGrid, long row, QWidget* parent)
    : fw::Dialog(parent)
    , m_segmentGrid(segmentGrid)
    , m_nRow(row)
{
    setWindowTitle(QStringLiteral("Curve Shape"));
    auto* group = new QGroupBox(QStringLiteral("Select curve shape "), this);
    m_pShapes = new QComboBox(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pShapes);
    m_pValueGrid = new CVSFlexGrid(this);
    m_pValueGrid->setControlId(res::IDC_CURVE_SHAPE_VALUES);
    m_pImport = new QPushButton(QStringLiteral("Import ..."), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    RegisterControl(res::IDC_CURVE_SHAPE_LIST, m_pShapes);
    RegisterControl(res::IDC_CURVE_SHAPE_VALUES, m_pValueGrid);
    RegisterControl(res::IDC_CURVE_SHAPE_IMPORT, m_pImport);
    RegisterControl(fw::IDOK, ok);
    RegisterControl(fw::IDCANCEL, cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pImport);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_pValueGrid, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pImport, &QPushButton::clicked, this, &CCurveShapeDlg::OnImport);
    connect(m_pShapes, &QComboBox::currentIndexChanged, this, [this] { showLook(); });
}

void CCurveShapeDlg::SetPoints(const std::vector<int>& points)
{
    m_points = points;
}

bool CCurveShapeDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    const QStringList& names = cam::CurveShapeNames();
    {
        // Clearing, filling and selecting would otherwise each send currentIndexChanged and run
        // showLook.
        const QSignalBlocker blocker(m_pShapes);
        m_pShapes->clear();
        // "Straight Line" and "Array" are shown in the user's language; the names stay English.
        for (int i = 0; i < names.size(); ++i)
            m_pShapes->addItem(i <= kArrayIndex ? fw::TranslateText(names[i]) : names[i], names[i]);
        // The shape's enum value serves as the list index, so the enum and the names must keep the
        // same order. An unknown or empty name selects nothing, and OnOK then only beeps.
        const std::optional<cam::CurveShape> shape =
            cam::FindCurveShape(m_segmentGrid.GetCellText(m_nRow, ColCurveShape).trimmed());
        m_pShapes->setCurrentIndex(shape ? int(*shape) : -1);
    }
    // Must come before measureLooks, since valueGridHeight counts the rows made here.
    FillValueGrid();
    fw::TranslateWindow(this); // the looks are measured with the texts they show

    measureLooks();
    showLook();
    return true;
}

int CCurveShapeDlg::valueGridHeight() const
{
    // The header and the first value rows (all of them when few) without scrolling.
    const CVSFlexGrid& grid = *m_pValueGrid;
    // The extra row is the header: a grid of 258 rows is measured by its first 13, one of 3 rows
    // by all 3.
    const int rows = std::min(int(grid.GetRows()), kShownValueRows + 1);
    int height = 2 * grid.frameWidth();
    for (int row = 0; row < rows; ++row)
        height += grid.rowHeight(row);
    return height;
}

void CCurveShapeDlg::measureLooks()
{
    // Compact: as wide as the "Array" look needs for its buttons and values, as high as the shape
    // list and the buttons need.
    m_pValueGrid->show();
    m_pImport->show();
    layout()->activate();
    // The width is taken with the grid and the import button shown, the height below with both
    // hidden, so switching looks never changes the width.
    const int width = sizeHint().width();
    m_pValueGrid->hide();
    m_pImport->hide();
    layout()->activate();
    m_compactSize = QSize(std::max(width, sizeHint().width()), sizeHint().height());
    int fullHeight = m_compactSize.height() + layout()->spacing() + valueGridHeight();
    // At most nine tenths of the screen's usable height, though the line below never lets the full
    // look become lower than the compact one.
    if (const QScreen* shownOn = screen())
        fullHeight = std::min(fullHeight, shownOn->availableGeometry().height() * 9 / 10);
    m_fullSize = QSize(m_compactSize.width(), std::max(fullHeight, m_compactSize.height()));
}

bool CCurveShapeDlg::arraySelected() const
{
    return m_pShapes->currentIndex() == kArrayIndex;
}

void CCurveShapeDlg::showLook()
{
    // Until measureLooks has run there is no size to apply, so a shape change before that is
    // ignored.
    if (!m_compactSize.isValid())
        return;
    const bool array = arraySelected();
    m_pValueGrid->setVisible(array);
    m_pImport->setVisible(array);
    if (array) {
        // Resizable in height only; the grid takes the height.
        setMinimumSize(m_compactSize);
        // The maximum width equals the minimum width set above, which fixes it while the height
        // stays free.
        setMaximumSize(m_compactSize.width(), QWIDGETSIZE_MAX);
        resize(m_fullSize);
    } else {
        setFixedSize(m_compactSize);
    }
}

void CCurveShapeDlg::resizeEvent(QResizeEvent* event)
{
    fw::Dialog::resizeEvent(event);
    // Remembers the height the user gave the "Array" look, so that it returns after a visit to
    // another shape. The compact size must not be stored here.
    if (arraySelected())
        m_fullSize = size();
}

long CCurveShapeDlg::segmentCell(long col) const
{
    // A cell that holds no whole number counts as 0.
    return cam::WholeNumber(m_segmentGrid.GetCellText(m_nRow, col)).value_or(0);
}

void CCurveShapeDlg::FillValueGrid()
{
    // Taken in 64 bits because two 32-bit ends can lie further apart than 32 bits hold:
    // 2,000,000,000 minus -2,000,000,000 is 4,000,000,000.
    const qint64 range = qint64(segmentCell(ColMasterEnd)) - segmentCell(ColMasterStart);
    m_nPoints = int(
        std::clamp<qint64>(cam::PointCount(range, segmentCell(ColMasterStep)), 1, CCamSegment::MaxPoints));
    // One header row plus one row per point, so 5 points make 6 rows. A single point still gets
    // two value rows, because the slave start and the slave end each need one.
    const long rows = m_nPoints == 1 ? 3 : m_nPoints + 1;
    // Going down to the header first discards the values of an earlier fill, which would otherwise
    // remain in inner rows that get no point below.
    m_pValueGrid->SetRows(1);
    m_pValueGrid->SetRows(rows);
    m_pValueGrid->SetCols(2);
    m_pValueGrid->SetHeaderRowCount(1);
    m_pValueGrid->SetHeaderColCount(1);
    m_pValueGrid->SetEditMode(2);
    m_pValueGrid->SetCellText(0, ColIndex, QStringLiteral("#"));
    m_pValueGrid->SetCellText(0, ColValue, cam::Translated("Slave Value"));
    for (long row = 1; row < rows; ++row)
        m_pValueGrid->SetCellText(row, ColIndex, QString::number(row));
    // With fewer stored points than the segment now has, the inner cells stay blank for the user
    // to fill. Point p belongs in row p + 1: of 5 points, points 1 to 3 go to rows 2 to 4, while
    // rows 1 and 5 take the slave start and end from the segment table.
    if (m_points.size() >= std::size_t(m_nPoints)) {
        for (int point = 1; point < m_nPoints - 1; ++point)
            m_pValueGrid->SetCellText(point + 1, ColValue, QString::number(m_points[std::size_t(point)]));
    }
    m_pValueGrid->SetCellText(1, ColValue, QString::number(segmentCell(ColSlaveStart)));
    m_pValueGrid->SetCellText(rows - 1, ColValue, QString::number(segmentCell(ColSlaveEnd)));
    m_pValueGrid->AutoFitColumns(0, m_pValueGrid->GetCols() - 1);
}

bool CCurveShapeDlg::readValues()
{
    // The list is filled while checking, so after a failure it holds just the values above the bad
    // row and is usable only when true is returned.
    m_values.clear();
    for (long row = 1; row < m_pValueGrid->GetRows(); ++row) {
        const std::optional<int> value = cam::WholeNumber(m_pValueGrid->GetCellText(row, ColValue));
        if (!value) {
            fw::MessageBeep();
            fw::MessageBox(cam::Translated("Invalid number."));
            return false;
        }
        if (!m_values.empty()) {
            // Widened before subtracting, since the difference of two 32-bit values can overflow
            // an int. From 100, a next value of 32,867 is a step of 32,767 and passes; 32,868 is
            // refused.
            const qint64 step = qint64(*value) - m_values.back();
            if (step < CCamSegment::MinSlaveStep || step > CCamSegment::MaxSlaveStep) {
                fw::MessageBox(fw::TranslateText(
                    QStringLiteral(
                        "The difference between positions %1 and %2 is out of range (-32,768 to 32,767)")
                        .arg(row - 1)
                        .arg(row)));
                fw::MessageBeep();
                return false;
            }
        }
        m_values.push_back(*value);
    }
    return true;
}

void CCurveShapeDlg::OnOK()
{
    const int chosen = m_pShapes->currentIndex();
    if (chosen < 0) {
        fw::MessageBeep();
        return;
    }
    const long lastRow = m_pValueGrid->GetRows() - 1;
    const std::optional<int> first = cam::WholeNumber(m_pValueGrid->GetCellText(1, ColValue));
    const std::optional<int> last = cam::WholeNumber(m_pValueGrid->GetCellText(lastRow, ColValue));
    // A blank or unreadable cell is an empty optional, which never equals a number, so it is
    // refused as well. The check runs for every shape, as the grid is filled even while hidden.
    if (first != segmentCell(ColSlaveStart) || last != segmentCell(ColSlaveEnd)) {
        fw::MessageBox(cam::Translated(
            "Either the start or the end array positon do not match with the start or the end of the "
            "Slave segment contour"));
        return;
    }
    if (chosen == kArrayIndex && !readValues())
        return;
    // The item's data is the English name; its visible text may be translated.
    m_segmentGrid.SetCellText(m_nRow, ColCurveShape, m_pShapes->itemData(chosen).toString());
    EndDialog(fw::IDOK);
}

void CCurveShapeDlg::OnImport()
{
    const QString path = cam::ChooseFileToOpen(this, kArrayFile);
    if (path.isEmpty() || IsFileInUse(path, true))
        return;
    // The header row is not counted. The loop below has no bound of its own, so the import must
    // not return more values than this.
    const cam::ArrayImport import = cam::ImportArrayFile(path, int(m_pValueGrid->GetRows() - 1));
    if (!import.opened) {
        fw::MessageBox(import.error, {}, fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    // Value i goes to row i + 1, the first and last rows included; if those then differ from the
    // segment's slave start and end, OnOK refuses them. Rows beyond a short import keep their
    // contents.
    for (std::size_t i = 0; i < import.values.size(); ++i)
        m_pValueGrid->SetCellText(long(i) + 1, ColValue, QString::number(import.values[i]));
    const QString unread = cam::UnreadLinesMessage(path, import.unreadLines);
    if (!unread.isEmpty())
        fw::MessageBox(unread, {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}
