#pragma once

#include "comm/VariableDirectory.h"
#include "comm/VariablesReplyHandler.h"
#include "fw/Dialog.h"
#include "program/ArgumentRules.h"
#include "program/WatchValues.h"

#include <QRect>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class CVSFlexGrid;
class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
namespace program {
class ProgramHost;
}

// The "Variables" window: below, the drive's program variables from the database, grouped under
// heading rows; above, a watch list of at most four of them (newest first) whose values the drive
// reports, shown in decimal, hexadecimal or binary. Set Variable (or a double click on a watched
// variable) opens the Set Variable command with the variable and its value filled in; it goes to the
// drive at once, whatever the work mode the user chose. Modeless,
// owned by the main frame, tagged "VAR"; the reply dispatcher hands it the drive's values.
class CVariablesDlg : public fw::Dialog, public comm::VariableDirectory, public comm::VariablesReplyHandler
{
    Q_OBJECT
public:
    enum ListColumn {
        ListName = 0,
        ListIndex = 1,
        ListUnit = 2,
        ListDescription = 3,
        ListGroup = 4,
        ListReadOnly = 5,
        ListMin = 6,
        ListMax = 7,
        ListColumns = 8
    };
    enum WatchColumn {
        WatchName = 0,
        WatchIndex = 1,
        WatchValue = 2,
        WatchReadOnly = 3,
        WatchDecValue = 4,
        WatchColumns = 5
    };
    static constexpr int kWatchHeaderRows = 2;
    static constexpr int kMaxWatched = 4;
    static constexpr int kSetVariableCommand = 81;
    // Where a pending write takes its variable from.
    enum WriteSource { SourceNone = 0, SourceWatch = 1, SourceList = 2 };
    // Which grid the mouse was last released in.
    enum LastGrid { LastList = 0, LastWatch = 1 };
    enum class PopupPlace { Window, Watch, List };

    // The host defaults to the parent when the parent is the main frame.
    explicit CVariablesDlg(QWidget* parent = nullptr, program::ProgramHost* host = nullptr);

    bool OnInitDialog() override;
    QSize sizeHint() const override;

    // Fills the list from the database, makes row 1 current, inserts the group headings and fits the
    // columns.
    void ReloadVariableList();
    // The listed variables (heading rows left out), for the command arguments.
    program::VariableList ListedVariables() const;

    // comm::VariableDirectory: the list's variables by name (letter case ignored) and by index.
    std::optional<int> VariableIndex(const QString& name) const override;
    std::optional<QString> VariableName(int index) const override;

    // comm::VariablesReplyHandler. A reply is taken only when it answers the watch as it stands: the
    // request it answers asked for the watched rows' indexes, and its count is theirs.
    void OnVariableValue(const QString& text) override;
    bool HasWatchedVariables() const override;
    void RequestWatchValues() override;
    // The connection ended: the values shown are no longer the drive's, so they are blanked until the
    // drive reports them again.
    void ForgetWatchValues();

    // The command editing takes the pending write: the variable's name and, from the watch, its
    // decimal value (empty from the list). Clears the flag; nothing when no write is pending.
    std::optional<std::pair<QString, QString>> TakePendingWrite();

    // Commands and events.
    void OnAddToWatch();
    void OnSetVariable();
    void OnVariableList();
    void RemoveSelectedFromWatch();
    void ShowDecimal();
    void ShowHex();
    void ShowBinary();
    void OnDblClickWatchGrid();
    void OnWatchMouseUp(short button);
    void OnListMouseUp(short button);
    void OnTimer();

    CVSFlexGrid* WatchGrid() const { return m_wndWatch; }
    CVSFlexGrid* ListGrid() const { return m_wndList; }
    QPushButton* SetVariableButton() const { return m_btnSetVariable; }
    QPushButton* AddToWatchButton() const { return m_btnAddToWatch; }
    QCheckBox* VariableListCheck() const { return m_chkList; }
    // The watch's height: room for its header and four variables.
    int WatchHeight() const;

    // Shows a popup menu at a global position and returns the chosen item (nullptr: none); tests
    // replace it.
    std::function<QAction*(QMenu& menu, const QPoint& at)> m_fnTrackPopup;

    bool m_bPendingWrite = false;
    int m_nWriteSource = SourceNone;
    int m_nLastGrid = LastList;
    bool m_bListShown = true;
    program::DisplayBase m_nBase = program::DisplayBase::Dec;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createControls();
    void setupListGrid();
    void setupWatchGrid();
    void LoadVariableList();
    void GroupVariableList();
    void layoutControls();
    // The controls below the watch, left to right, and the width they take side by side.
    std::array<QWidget*, 4> rowControls() const;
    int controlRowWidth() const;
    void readDisplayBase();
    void redisplay();
    void trackPopup(PopupPlace place);
    void toggleVariableList();
    void resizeClient(const QSize& size);
    void setSizingBorder(bool sizing);
    bool isVariableRow(long row) const;
    long watchedRows() const;
    void fitWatchColumns();
    QStringList watchedIndexes() const;
    void requestWatchValuesOnLine();

    program::ProgramHost* m_pHost = nullptr;
    // Controls: children of the dialog.
    CVSFlexGrid* m_wndWatch = nullptr;
    CVSFlexGrid* m_wndList = nullptr;
    QPushButton* m_btnAddToWatch = nullptr;
    QPushButton* m_btnSetVariable = nullptr;
    QCheckBox* m_chkList = nullptr;
    QGroupBox* m_grpBase = nullptr;
    QRadioButton* m_radDec = nullptr;
    QRadioButton* m_radHex = nullptr;
    QRadioButton* m_radBin = nullptr;
    QRect m_rcSaved;
    QTimer m_timer;
};
