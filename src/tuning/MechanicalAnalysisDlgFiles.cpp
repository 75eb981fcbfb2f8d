// The Mechanical Analysis window's files: Save and Open of *.mai files and the CSV export.
#include "tuning/MechanicalAnalysisDlg.h"

#include "controls/ColorCombo.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/FileHelpers.h"
#include "trace/TraceFileDialog.h"
#include "tuning/AnalysisFile.h"
#include "tuning/AnalysisGraph.h"

#include <QComboBox>
#include <QLineEdit>

namespace tuning {

namespace {

// Save and Open both use this filter, so the two dialogs list the same kind of file.
const QString kAnalysisFilter = QStringLiteral("Mechanical Analysis Files (*.mai)");

void reportFailure(const QString& text)
{
    fw::MessageBox(fw::TranslateText(text), {}, fw::MB_OK | fw::MB_ICONSTOP);
}

} // namespace

// Returns true only when the file was really written. A cancelled dialog, a refused path and a
// failed write all give false, so a caller can tell whether the analysis is on disk.
bool CMechanicalAnalysisDlg::OnSave()
{
    const QString path =
        trace::RunSaveFileDialog(this, QStringLiteral("Save"), kAnalysisFilter, QStringLiteral("mai"));
    // The empty path of a cancelled dialog is tested first, so the project-file check only sees a
    // real path.
    if (path.isEmpty() ||
        refuseProjectFile(path, QStringLiteral("%1 is the project's file; the analysis was not saved.")))
        return false;
    return WriteAnalysisFile(path);
}

bool CMechanicalAnalysisDlg::refuseProjectFile(const QString& path, const QString& message) const
{
    return platform::RefuseProjectFile(path, m_connection.projectFile, message);
}

void CMechanicalAnalysisDlg::OnOpen()
{
    // Opening can replace the graph on show, so the user is first offered the chance to save it. A
    // false answer ends the command before the file dialog appears.
    if (!offerToSaveGraph())
        return;
    const QString path =
        trace::RunOpenFileDialog(this, QStringLiteral("Open"), kAnalysisFilter, QStringLiteral("mai"));
    if (!path.isEmpty())
        ReadAnalysisFile(path);
}

void CMechanicalAnalysisDlg::OnExportGraphData()
{
    const QString path =
        trace::RunSaveFileDialog(this, QStringLiteral("Export graph data"),
                                 QStringLiteral("Graph Data File Type (*.CSV)"), QStringLiteral("CSV"));
    // The result of the export is dropped here because ExportGraphData has already shown its own
    // error message.
    if (!path.isEmpty() &&
        !refuseProjectFile(path,
                           QStringLiteral("%1 is the project's file; the graph data was not exported.")))
        ExportGraphData(path);
}

// Collects the window's present state into one value that WriteAnalysisFile stores and applyFile
// can put back. Scales go in as their list text, such as "AUTO" or "120", and colours by name, the
// forms selectScale and SelectColorName take when the file is read.
AnalysisFileContent CMechanicalAnalysisDlg::fileContent() const
{
    AnalysisFileContent content;
    content.result = m_pGraph->response();
    // Each condition is stored as a pair of the row's title (column 0) and its value (column 1),
    // so a reader can find it by title instead of by position.
    for (long row = 0; row < m_pConditionsGrid->GetRows(); ++row)
        content.conditions.push_back(
            {m_pConditionsGrid->GetCellText(row, 0), m_pConditionsGrid->GetCellText(row, 1)});
    content.gainScale = m_pGainScale->currentText();
    content.phaseScale = m_pPhaseScale->currentText();
    content.gainColor = m_pGainColor->GetSelectedColorName();
    content.phaseColor = m_pPhaseColor->GetSelectedColorName();
    content.resonanceColor = m_pResonanceColor->GetSelectedColorName();
    content.antiResonanceColor = m_pAntiResonanceColor->GetSelectedColorName();
    content.caption = m_pGraph->Caption();
    content.timeAndDate = m_pGraph->DateTitle();
    return content;
}

bool CMechanicalAnalysisDlg::WriteAnalysisFile(const QString& path)
{
    QString error;
    // The tuning:: prefix is needed: inside the class the plain name would find this method and
    // not the free function that writes the file.
    if (tuning::WriteAnalysisFile(path, fileContent(), &error)) {
        // Cleared only after a successful write. After a failure the graph still counts as
        // unsaved.
        m_bGraphUnsaved = false;
        return true;
    }
    reportFailure(error);
    return false;
}

bool CMechanicalAnalysisDlg::ExportGraphData(const QString& path)
{
    QString error;
    // The CSV holds only the response, without conditions, scales or colours, so m_bGraphUnsaved
    // is left alone even when the export succeeds.
    if (WriteAnalysisCsv(path, m_pGraph->response(), &error))
        return true;
    reportFailure(error);
    return false;
}

// Reads and checks the whole file before applyFile changes anything, so a refused file leaves the
// window as it was.
bool CMechanicalAnalysisDlg::ReadAnalysisFile(const QString& path)
{
    if (IsFileInUse(path, true))
        return false;
    const AnalysisFileReadResult read = tuning::ReadAnalysisFile(path);
    QString error = read.error;
    // The order matters: conditionsReadable may dereference the content only once it is known to
    // exist. Without content the message is the reader's own; with a bad condition it is the one
    // conditionsReadable puts into error.
    if (!read.content || !conditionsReadable(*read.content, path, &error)) {
        reportFailure(error);
        return false;
    }
    if (!applyFile(*read.content))
        return false;
    // The graph is shown with the conditions it was measured with; Start waits for ones the drive offers.
    if (const QStringList notOffered = conditionsNotOffered(); !notOffered.isEmpty())
        fw::MessageBox(fw::TranslateText(QString::fromLatin1(kFileConditionsNotOfferedMessage))
                           .arg(path, notOffered.join(u'\n')),
                       {}, fw::MB_OK | fw::MB_ICONINFORMATION);
    return true;
}

// The conditions a file brings must be values a measurement can have; a drive that offers others still
// shows the file.
bool CMechanicalAnalysisDlg::conditionsReadable(const AnalysisFileContent& content, const QString& path,
                                                QString* error) const
{
    const QStringList titles = ConditionTitles();
    // Only rows from SamplingTimeRow on are checked. A condition that the file lacks is no error,
    // and the first bad value ends the search, so the message names just one.
    for (long row = SamplingTimeRow; row < ConditionRowCount; ++row) {
        const std::optional<QString> value = FindCondition(content.conditions, titles, int(row));
        if (value && !m_conditions.IsConditionValue(row, *value)) {
            *error = fw::TranslateText(
                         QStringLiteral("The analysis file %1 cannot be loaded: %2 is not a valid %3."))
                         .arg(path, *value, titles.at(row));
            return false;
        }
    }
    return true;
}

bool CMechanicalAnalysisDlg::applyFile(const AnalysisFileContent& content)
{
    const QStringList titles = ConditionTitles();
    for (long row = 0; row < ConditionRowCount; ++row) {
        // A row the file does not hold keeps its value.
        if (const std::optional<QString> value = FindCondition(content.conditions, titles, int(row)))
            m_pConditionsGrid->SetCellText(row, 1, *value);
    }
    // Applied in a second pass, when the grid already holds all the values from the file.
    for (long row = SamplingTimeRow; row < ConditionRowCount; ++row)
        applyCondition(row);

    selectScale(m_pGainScale, content.gainScale);
    selectScale(m_pPhaseScale, content.phaseScale);
    // selectScale blocks the combo boxes' signals, so the graph learns of the new scales only
    // through these two calls.
    OnSelchangeGainScale();
    OnSelchangePhaseScale();
    const std::pair<CColorCombo*, const QString*> colors[] = {
        {m_pGainColor, &content.gainColor},
        {m_pPhaseColor, &content.phaseColor},
        {m_pResonanceColor, &content.resonanceColor},
        {m_pAntiResonanceColor, &content.antiResonanceColor}};
    for (auto [combo, name] : colors) {
        // With signals blocked, no colour handler runs while some combo boxes still show old
        // colours. The four handlers are called by hand after the loop.
        const QSignalBlocker quiet(combo);
        combo->SelectColorName(*name);
    }
    OnSelchangeGainColor();
    OnSelchangePhaseColor();
    OnSelchangeResonanceColor();
    OnSelchangeAntiResonanceColor();
    m_strCaption = content.caption;
    // The member, the edit box and the graph all get the same caption, since OnChangeCaption later
    // passes m_strCaption on to the graph.
    m_pCaptionEdit->setText(m_strCaption);
    m_pGraph->SetCaption(m_strCaption);
    m_pGraph->SetDateTitle(content.timeAndDate);

    // The frequency range is set even when the file has no graph data, and before ShowResponse
    // draws the curves.
    m_pGraph->SetFrequencyRange(content.result.minimumFrequency, content.result.resolution);
    // A file without graph data leaves the curves, the estimates and the first title as they were.
    if (!content.result.frequency.empty()) {
        m_pGraph->ShowResponse(content.result);
        m_pGraph->SetConditionsTitle(m_conditions.TitleText());
        // What is on show now equals the file, so there is nothing to save. Without graph data the
        // flag keeps its value, because older curves may still be unsaved.
        m_bGraphUnsaved = false;
    }
    OnKickIdle();
    return true;
}

} // namespace tuning
