// The Mechanical Analysis window's graph settings: scales, colours, caption, zoom, crosshair,
// measuring, the picture and the print-out.
#include "tuning/MechanicalAnalysisDlg.h"

#include "controls/Chart2D.h"
#include "controls/ColorCombo.h"
#include "controls/PrintDialog.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "trace/TraceFileDialog.h"
#include "tuning/AnalysisGraph.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QSignalBlocker>

namespace tuning {

namespace {

// The last entries of the two scale lists, which run in steps of 1 from 1 up to these values.
constexpr int kGainScales = 500;
constexpr int kPhaseScales = 120;

} // namespace

QString CMechanicalAnalysisDlg::dateTitle()
{
    // The time in the user's format; the date as "%d %B %Y" writes it: two-digit day, the English month.
    const QDateTime now = QDateTime::currentDateTime();
    // Both parts come from one reading of the clock, so the time and the date agree even around
    // midnight. The line break makes it a title of two lines.
    return QLocale().toString(now.time(), QLocale::ShortFormat) + u'\n' +
           QLocale::c().toString(now.date(), QStringLiteral("dd MMMM yyyy"));
}

void CMechanicalAnalysisDlg::fillScaleLists()
{
    for (auto [list, last] : {std::pair{m_pGainScale, kGainScales}, {m_pPhaseScale, kPhaseScales}}) {
        // Clearing, filling and selecting would each make the list signal a change. They stay
        // silent, so filling the lists does not itself set a scale on the graph.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItem(QStringLiteral("AUTO"));
        // AUTO takes index 0, so each number stands at the index equal to itself: "120" is entry
        // 120.
        for (int step = 1; step <= last; ++step)
            list->addItem(QString::number(step));
        list->setCurrentIndex(0);
    }
}

int CMechanicalAnalysisDlg::scaleStep(const QComboBox* list)
{
    // Index 0 is AUTO and -1 means no selection; both give the automatic scale. Any other entry is
    // a plain number, so "50" gives 50.
    return list->currentIndex() <= 0 ? AnalysisGraph::kAutoScale : list->currentText().toInt();
}

// The combo box's own search: the first entry after the first one whose text begins with the text,
// wrapping round to the first; no entry keeps the selection.
void CMechanicalAnalysisDlg::selectScale(QComboBox* list, const QString& text)
{
    const int count = list->count();
    // The modulo makes index 0 the last one tried: with 501 entries, i runs from 1 to 501 and 501
    // % 501 is 0. An empty list never enters the loop, so there is no division by zero.
    for (int i = 1; i <= count; ++i) {
        const int index = i % count;
        // Numbers ascend, so "5" meets entry 5 before 50 or 500. An empty text matches the first
        // entry tried, which is index 1.
        if (list->itemText(index).startsWith(text, Qt::CaseInsensitive)) {
            // The selection changes without a signal, so the caller must run the matching
            // OnSelchange method itself, as applyFile does.
            const QSignalBlocker quiet(list);
            list->setCurrentIndex(index);
            return;
        }
    }
}

void CMechanicalAnalysisDlg::OnSelchangeGainScale()
{
    m_pGraph->SetGainScale(scaleStep(m_pGainScale));
}

void CMechanicalAnalysisDlg::OnSelchangePhaseScale()
{
    m_pGraph->SetPhaseScale(scaleStep(m_pPhaseScale));
}

// The four colour handlers differ only in combo box and setter, so the setter comes in as a member
// pointer and is called on the graph here.
void CMechanicalAnalysisDlg::applyColor(CColorCombo* combo, void (AnalysisGraph::*setter)(long))
{
    (m_pGraph.get()->*setter)(combo->GetSelectedColor());
}

void CMechanicalAnalysisDlg::OnSelchangeGainColor()
{
    applyColor(m_pGainColor, &AnalysisGraph::SetGainColor);
}

void CMechanicalAnalysisDlg::OnSelchangePhaseColor()
{
    applyColor(m_pPhaseColor, &AnalysisGraph::SetPhaseColor);
}

void CMechanicalAnalysisDlg::OnSelchangeResonanceColor()
{
    applyColor(m_pResonanceColor, &AnalysisGraph::SetResonanceColor);
}

void CMechanicalAnalysisDlg::OnSelchangeAntiResonanceColor()
{
    applyColor(m_pAntiResonanceColor, &AnalysisGraph::SetAntiResonanceColor);
}

void CMechanicalAnalysisDlg::OnChangeCaption()
{
    // Must come first: it brings the typed text into m_strCaption, which the next line hands to
    // the graph.
    UpdateData(true);
    m_pGraph->SetCaption(m_strCaption);
}

void CMechanicalAnalysisDlg::OnUpOneZoomLevel()
{
    m_pGraph->UpOneZoomLevel();
}

void CMechanicalAnalysisDlg::OnResetZoom()
{
    m_pGraph->ResetZoom();
}

void CMechanicalAnalysisDlg::OnShowMarkers()
{
    m_pGraph->ToggleMarkers();
}

void CMechanicalAnalysisDlg::OnEnableMeasure()
{
    m_pGraph->ToggleMeasure();
}

void CMechanicalAnalysisDlg::OnSaveGraphAsPicture()
{
    const QString path =
        trace::RunSaveFileDialog(this, QStringLiteral("Save Graph As Picture"),
                                 QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("bmp"));
    // Leaves without writing when the dialog was cancelled or the chosen path is the project's
    // file.
    if (path.isEmpty() ||
        refuseProjectFile(path, QStringLiteral("%1 is the project's file; the picture was not saved.")))
        return;
    if (!m_pGraph->SavePicture(path))
        fw::MessageBox(fw::TranslateText(QStringLiteral("The file %1 could not be written.")).arg(path), {},
                       fw::MB_OK | fw::MB_ICONSTOP);
}

void CMechanicalAnalysisDlg::OnPrint()
{
    // Set before the dialog runs, so the printer already carries the window's title as document
    // name when printing starts.
    m_pChart->printer().setDocName(windowTitle());
    // A false result ends the command without a message; only a failed print is reported.
    if (!controls::RunPrintDialog(m_pChart->printer(), this, m_connection.projectFile))
        return;
    if (!m_pGraph->Print())
        fw::MessageBox(fw::TranslateText(QStringLiteral("The graph could not be printed.")), {},
                       fw::MB_OK | fw::MB_ICONSTOP);
}

} // namespace tuning
