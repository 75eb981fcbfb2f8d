/*
 * Shows the cam document as a grid, one row per profile under two header rows, and keeps the total
 * download size in the top one. OnUpdate rebuilds rows and total from the document; between
 * rebuilds a ticked or cleared check box writes its flag into the profile, adjusts the total and
 * marks the project modified through the cam host. The row of a profile is its index in the
 * document plus HeaderRows, and the handlers rely on this to get from a row back to its profile.
 * The cursor and editing are confined to the download column.
 */
#include "cam/CamView.h"

#include "cam/CamDoc.h"
#include "cam/CamHost.h"
#include "cam/CamTexts.h"
#include "controls/GridContentsSize.h"
#include "controls/VSFlexGrid.h"

#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kGridId = 1;
constexpr long kCheckBoxType = 11;
constexpr long kNumberWidth = 630;   // twips
constexpr long kDownloadWidth = 830; // twips

} // namespace

CCamView::CCamView(QWidget* parent)
    : fw::View(parent)
{
    m_pGrid = new CVSFlexGrid(this);
    m_pGrid->setControlId(kGridId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pGrid);
    initGrid();
    connect(m_pGrid, &CVSFlexGrid::Click, this, &CCamView::OnClickGrid);
    connect(m_pGrid, &CVSFlexGrid::DblClick, this, &CCamView::OnDblClickGrid);
    connect(m_pGrid, &CVSFlexGrid::BeforeCursorMove, this, &CCamView::OnBeforeCursorMove);
    connect(m_pGrid, &CVSFlexGrid::BeforeEdit, this, &CCamView::OnBeforeEditGrid);
    connect(m_pGrid, &CVSFlexGrid::AfterEdit, this, &CCamView::OnAfterEditGrid);
}

CCamDoc* CCamView::GetDocument() const
{
    return qobject_cast<CCamDoc*>(fw::View::GetDocument());
}

void CCamView::initGrid()
{
    m_pGrid->SetRows(HeaderRows);
    m_pGrid->SetCols(3);
    m_pGrid->SetHeaderRowCount(HeaderRows);
    m_pGrid->SetHeaderColCount(0);
    // Both cells of the top row get the same text, which the row merge set below shows as one
    // title.
    m_pGrid->SetCellText(0, ColNumber, cam::Translated("Download Size"));
    m_pGrid->SetCellText(0, ColDownload, cam::Translated("Download Size"));
    m_pGrid->SetCellText(0, ColSize, QStringLiteral("0"));
    m_pGrid->SetCellText(1, ColNumber, cam::Translated("Profile#"));
    m_pGrid->SetCellText(1, ColDownload, cam::Translated("Download"));
    m_pGrid->SetCellText(1, ColSize, cam::Translated("Size"));
    m_pGrid->SetMergeMode(1);
    m_pGrid->SetRowMerge(0, true);
    m_pGrid->SetColDataType(ColDownload, kCheckBoxType);
    fitColumns();
    m_pGrid->SetEditMode(2);
}

// The set widths, or more where a header or a size needs it in the font at hand; the download size
// title spans the first two columns.
void CCamView::fitColumns()
{
    // The automatic fit comes first because it would undo the minimum widths: a column fitted at
    // 500 twips is raised to 630, one fitted at 900 keeps its width.
    m_pGrid->AutoFitColumns(ColNumber, ColSize);
    for (const auto& [col, width] :
         {std::pair{ColNumber, kNumberWidth}, std::pair{ColDownload, kDownloadWidth}}) {
        if (m_pGrid->GetColWidth(col) < width)
            m_pGrid->SetColWidth(col, width);
    }
    controls::FitMergedTitle(*m_pGrid, 0, ColNumber, ColDownload);
}

QSize CCamView::sizeHint() const
{
    return {controls::GridFittedWidth(*m_pGrid), fw::View::sizeHint().height()};
}

void CCamView::OnUpdate(fw::View* /*sender*/, qintptr /*hint*/, QObject* /*hintObject*/)
{
    const CCamDoc* document = GetDocument();
    const int count = document ? int(document->Profiles().size()) : 0;
    m_pGrid->SetRows(HeaderRows + count);
    // The total is counted again from zero, so size changes made in the editor are picked up here.
    m_nDownloadSize = 0;
    for (int i = 0; i < count; ++i) {
        const CCamProfile& profile = *document->Profiles()[std::size_t(i)];
        const long row = HeaderRows + i;
        m_pGrid->SetCellText(row, ColNumber, QString::number(profile.number));
        m_pGrid->SetCellText(row, ColDownload,
                             profile.download ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        m_pGrid->SetCellText(row, ColSize, QString::number(profile.Size()));
        if (profile.download)
            m_nDownloadSize += profile.Size();
    }
    showDownloadSize();
    fitColumns();
    if (count > 0)
        SelectProfileRow(0);
}

void CCamView::SelectProfileRow(int index)
{
    const long row = HeaderRows + index;
    if (index < 0 || row >= m_pGrid->GetRows())
        return;
    // OnBeforeCursorMove cancels a move that ends outside the download column, so the column is
    // set before the row.
    m_pGrid->SetCurrentCol(ColDownload);
    m_pGrid->SetCurrentRow(row);
}

void CCamView::showDownloadSize()
{
    m_pGrid->SetCellText(0, ColSize, QString::number(m_nDownloadSize));
}

void CCamView::OnClickGrid()
{
    const long row = m_pGrid->GetMouseRow();
    if (row >= HeaderRows)
        m_pGrid->SetCurrentRow(row);
}

void CCamView::OnDblClickGrid()
{
    // Only a profile's row opens the editor, not the headers or the empty area below the rows.
    const long row = m_pGrid->GetMouseRow();
    if (row < HeaderRows || row >= m_pGrid->GetRows())
        return;
    cam::CamHost* host = cam::FindCamHost();
    if (host && host->m_fnEditProfiles)
        host->m_fnEditProfiles(int(row - HeaderRows));
}

void CCamView::OnBeforeCursorMove(long /*oldRow*/, long /*oldCol*/, long /*newRow*/, long newCol,
                                  bool* cancel)
{
    if (newCol != ColDownload)
        *cancel = true;
}

void CCamView::OnBeforeEditGrid(long /*row*/, long col, bool* cancel)
{
    if (col != ColDownload)
        *cancel = true;
}

void CCamView::OnAfterEditGrid(long row, long col)
{
    CCamDoc* document = GetDocument();
    const long index = row - HeaderRows;
    // A header row gives a negative index, and a row past the last profile an index too large;
    // neither may reach the vector.
    if (!document || col != ColDownload || index < 0 || index >= long(document->Profiles().size()))
        return;
    CCamProfile& profile = *document->Profiles()[std::size_t(index)];
    const bool download = m_pGrid->GetCellValue(row, ColDownload) != 0.0;
    // An edit that leaves the flag as it was must stop here, or the size would be added or
    // subtracted twice.
    if (download == profile.download)
        return;
    profile.download = download;
    // Adjusts the total without walking the profiles: with 100 shown, ticking a profile of size 40
    // gives 140, and clearing it gives 100 again.
    m_nDownloadSize += download ? profile.Size() : -profile.Size();
    showDownloadSize();
    fitColumns();
    // The flag is saved with the project.
    if (cam::CamHost* host = cam::FindCamHost())
        host->SetModified(true);
}
