#pragma once

#include "fw/Dialog.h"
#include "loader/AnalysisSession.h"
#include "loader/UxQuiloLoader.h"
#include "tuning/AnalysisConditions.h"
#include "tuning/AnalysisDrive.h"
#include "tuning/MechMeasureDlg.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class CChart2D;
class CColorCombo;
class CVSFlexGrid;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QToolBar;

namespace tuning {

class AnalysisGraph;
struct AnalysisFileContent;

// Why Start cannot be clicked, shown under it in short lines.
inline constexpr char kStartOffLineReason[] =
    "The program was off-line when\nthe analysis opened: go on-line and\nopen the analysis again to measure.";
inline constexpr char kStartAlarmReason[] =
    "The drive had an alarm when\nthe analysis opened: clear the alarm,\nthen click Start.";
inline constexpr char kStartLinearMotorReason[] =
    "A linear motor is set: the analysis\nmeasures rotary motors only.";
inline constexpr char kStartUnsupportedReason[] = "The analysis cannot measure\nthis drive.";
inline constexpr char kStartNoConnectionReason[] =
    "There is no connection to the drive:\nclose the analysis and open it\nagain to measure.";
inline constexpr char kStartFailedReason[] =
    "The measurement failed: close the\nanalysis and open it again to measure.";
// "%1": the conditions, one "title: value" line each.
inline constexpr char kConditionsNotOfferedMessage[] =
    "This drive does not offer these measurement conditions:\n%1\nChoose others before Start.";
// "%1": the file, "%2": its conditions that the drive does not offer.
inline constexpr char kFileConditionsNotOfferedMessage[] =
    "The analysis file %1 was measured with conditions this drive does not offer:\n%2\nIts graph is "
    "shown; choose other conditions before Start.";

// What the analysis window takes from the main frame: the serial control's port and settings (the
// library opens the line itself), the drive's axis address, the debug setting and the open project's
// file (empty while it has none), over which no analysis file, table or picture is saved.
struct AnalysisConnection
{
    quint16 port = 1;
    QString settings = QStringLiteral("9600,E,7,1"); // "baud,parity,data,stop"
    quint16 axis = 0;
    bool debug = false;
    QString libraryName = QStringLiteral(UXQUILO_LIBRARY_NAME);
    QString projectFile;
};

// Tools > Mechanical Analysis: the frequency response of the axis measured through the tuning library
// (loaded when the window opens, released with its port whenever the window closes), the conditions
// grid, the gain and phase chart with its settings, the analysis files and the CSV export.
class CMechanicalAnalysisDlg : public fw::Dialog
{
    Q_OBJECT
public:
    explicit CMechanicalAnalysisDlg(const AnalysisConnection& connection, QWidget* parent = nullptr);
    ~CMechanicalAnalysisDlg() override;

    bool OnInitDialog() override;
    // Enter does not close the window; Escape and the close box close it like WM_CLOSE.
    void OnOK() override {}
    void OnCancel() override;
    void OnClose();

    // ---- the library and the measurement
    // Set by the main frame before the window runs: connect to the drive when the window opens.
    bool m_bConnect = false;
    // The drive as the main frame found it; sets m_bConnect.
    void SetDrive(AnalysisDrive drive);
    // Set by Stop, the progress window's close and F9; cleared when Start is confirmed.
    bool m_bStopRequest = false;
    void RequestStop() { m_bStopRequest = true; }
    void OnStart();
    void RunMeasurement();
    bool IsLibraryLoaded() const { return m_pLibrary && m_pLibrary->isAvailable(); }
    bool IsConnected() const { return m_pSession && m_pSession->isConnected(); }
    quint16 Port() const { return m_nPort; }
    qint32 Baud() const { return m_nBaud; }

    // ---- the conditions grid
    void OnBeforeEditConditions(long row, long col, bool* cancel);
    void OnAfterEditConditions(long row, long col);
    const AnalysisConditions& Conditions() const { return m_conditions; }
    QStringList ConditionTitles() const;

    // ---- files
    // False when no file was written (the dialog cancelled, the project's file chosen, or the write
    // failed).
    bool OnSave();
    void OnOpen();
    void OnExportGraphData();
    // False, with a message, when the file cannot be written, or read and loaded.
    bool WriteAnalysisFile(const QString& path);
    bool ReadAnalysisFile(const QString& path);
    bool ExportGraphData(const QString& path);

    // ---- the graph
    void OnSelchangeGainScale();
    void OnSelchangePhaseScale();
    void OnSelchangeGainColor();
    void OnSelchangePhaseColor();
    void OnSelchangeResonanceColor();
    void OnSelchangeAntiResonanceColor();
    void OnChangeCaption();
    void OnUpOneZoomLevel();
    void OnResetZoom();
    void OnShowMarkers();
    void OnEnableMeasure();
    void OnSaveGraphAsPicture();
    void OnPrint();
    // The command-UI update of every tool-bar button.
    void OnKickIdle();
    // A measured response on the chart, with the titles of the current conditions and time.
    void ShowResult(const uxquilo::AnalysisResult& result);

    AnalysisGraph& Graph() const { return *m_pGraph; }
    CMechMeasureDlg& MeasureDlg() { return m_measureDlg; }
    QAction* ToolBarAction(int id) const;
    QString m_strCaption = QStringLiteral("Graph - 1");

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    void buildControls();
    QWidget* buildSettings();
    void buildToolBar();
    void connectControls();
    void runCommand(int id);
    void releaseLibrary();
    void loadLibrary();
    void connectDrive();
    void fillConditionsGrid();
    void fillScaleLists();
    void applyColor(CColorCombo* combo, void (AnalysisGraph::*setter)(long));
    void showMessages(const QStringList& messages);
    // Start, and under it why it cannot be clicked (empty while it can, or while it connects first).
    void setStartAvailable(bool available, const char* reason = nullptr);
    void showStartAfterOpening();
    // The drive had an alarm when the window opened: Start connects once it is cleared.
    bool connectBeforeStart();
    // The conditions grid's values that the drive does not offer, one "title: value" line each.
    QStringList conditionsNotOffered() const;
    // A row's value cell taken into the conditions, the information rows and the frequency axis.
    void applyCondition(long row);
    // A measured graph not saved yet is offered for saving before the window closes or a file
    // replaces it. False when the user wanted it saved and no file was written.
    bool offerToSaveGraph();
    // True, with message shown, when path is the open project's file: nothing is to be written there.
    bool refuseProjectFile(const QString& path, const QString& message) const;
    AnalysisFileContent fileContent() const;
    bool applyFile(const AnalysisFileContent& content);
    bool conditionsReadable(const AnalysisFileContent& content, const QString& path, QString* error) const;
    static void selectScale(QComboBox* list, const QString& text);
    static int scaleStep(const QComboBox* list);
    static QString dateTitle();

    AnalysisConnection m_connection;
    quint16 m_nPort = 1;
    qint32 m_nBaud = 9600;
    std::unique_ptr<uxquilo::UxQuiloLoader> m_pLibrary;
    std::unique_ptr<uxquilo::AnalysisSession> m_pSession;
    AnalysisConditions m_conditions;
    CMechMeasureDlg m_measureDlg;

    CChart2D* m_pChart = nullptr;
    std::unique_ptr<AnalysisGraph> m_pGraph;
    QToolBar* m_pToolBar = nullptr;
    std::map<int, QAction*> m_actions;
    QPushButton* m_pStart = nullptr;
    QLabel* m_pStartReason = nullptr;
    AnalysisDrive m_drive = AnalysisDrive::OffLine;
    CVSFlexGrid* m_pConditionsGrid = nullptr;
    QScrollBar* m_pScroll = nullptr;
    QSlider* m_pGainSlider = nullptr;
    QSlider* m_pPhaseSlider = nullptr;
    CColorCombo* m_pGainColor = nullptr;
    CColorCombo* m_pPhaseColor = nullptr;
    CColorCombo* m_pResonanceColor = nullptr;
    CColorCombo* m_pAntiResonanceColor = nullptr;
    QComboBox* m_pGainScale = nullptr;
    QComboBox* m_pPhaseScale = nullptr;
    QLineEdit* m_pCaptionEdit = nullptr;
    bool m_bGraphUnsaved = false;
};

} // namespace tuning
