#pragma once

#include "comm/ParameterValueText.h"
#include "controls/VSFlexGrid.h"
#include "fw/View.h"

#include <QPointer>

#include <memory>

class CParamEditDlg;
class CParametersDoc;
namespace parameters {
class ParameterTable;
class ParametersHost;
} // namespace parameters
namespace platform {
class Database;
}

// The parameters grid: the document's parameter table, one row per catalogue parameter from row 1 with
// its mark, key, value, limits, units, default and description (hidden columns hold the flags and the
// group). Values are edited in place within the catalogue limits; on-line a right click reads the value
// from the drive into the view's parameter edit window.
class CParametersView : public fw::View
{
    Q_OBJECT
public:
    // Grid columns the transfers and the document rely on.
    enum Column {
        ColMark = 0,
        ColId = 1,
        ColNeedRestart = 2,
        ColValue = 3,
        ColMin = 4,
        ColMax = 5,
        ColUnits = 6,
        ColDefault = 7,
        ColDescription = 8,
        ColHex = 9,
        ColGroup = 10,
        ColAutoTuning = 11,
        ColNeedPassword = 12,
    };

    // The database defaults to the application's, the host to the main frame.
    explicit CParametersView(QWidget* parent = nullptr);
    CParametersView(platform::Database* db, QWidget* parent = nullptr,
                    parameters::ParametersHost* host = nullptr);
    ~CParametersView() override;

    // Builds the grid and fills it: catalogue, password rows, the wizard's file and map. Call
    // once the view is attached to its document; false when the grid cannot be made.
    bool OnCreate();

    CVSFlexGrid* GetGrid() const { return m_pGrid; }
    // The rows shown: the document's table (a table of the view's own while it has no document).
    parameters::ParameterTable& table() const;
    // The view's parameter edit window; nullptr until it was first opened.
    CParamEditDlg* GetEditDialog() const;
    // Column of a header by its English text, or -1.
    int FindColumn(const QString& header) const;

    // Loads the catalogue table into the parameter table; the grid follows.
    void LoadParametersTable(const QString& tableName);
    // Fills the grid from the parameter table.
    void ShowRows();
    void SetColumnHeaders();
    void MarkPasswordParameters();
    // Shows the rows of the group (every row for "ALL") and remembers the group in the main frame.
    void SelectGroup(const QString& group);
    void ShowAutoTuningParameters();
    // Values of the wizard's results file (only while a motor file is pending).
    void ImportWizardFile();
    // Values of the main frame's parameter map; clears the motor-file-pending flag.
    void ImportParameterMap();
    // Value text of the key's row; for a hexadecimal row its four digits without "0x". Empty
    // when no row has the key.
    QString GetParameterValue(const QString& key) const;

    void OnUpdate(fw::View* sender, qintptr hint, QObject* hintObject) override;

    // Grid event handlers.
    void OnClick();
    void OnDblClick();
    void OnKeyDown(short* keyCode, short shift);
    void OnMouseDown(short button, short shift, float x, float y);
    void OnMouseUp(short button, short shift, float x, float y);
    void OnBeforeEdit(long row, long col, bool* cancel);
    void OnValidateEdit(long row, long col, bool* cancel);

    static QString TrueText();
    // "Loaded %d of %d total records", translated and filled in.
    static QString LoadedRecordsText(int loaded, int total);
    // Tells the user which keys had values that could not be taken.
    static void ReportInvalidValues(const QStringList& keys, QWidget* owner = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr long kRed = 0x0000FF;
    static constexpr long kWindow = 0x80000005;
    static constexpr long kButtonFace = 0x8000000F;
    static constexpr long kInfoBackground = 0x80000018;
    static constexpr long kValueAfterUpdate = 0x8000000E;

    CParametersDoc* parametersDocument() const;
    parameters::ParametersHost* host() const;
    bool isFlagSet(long row, int col) const;
    bool isLocked(long row) const;
    void openEditDialog();
    // Tells why the row's value cannot be changed while writing is locked.
    void explainLocked(long row);
    void hideEditDialog();
    void colourEditedRow(int row, bool differsFromDefault);
    // The row's value from the table into its cell.
    void showValue(int row);
    // A value of the set-up wizard; a changed row counts as the user's change.
    void takeWizardValue(int row, const QString& value);
    void repaintDescription();
    void showStatus(const QString& text);

    platform::Database* m_pDB = nullptr;
    parameters::ParametersHost* m_pHost = nullptr;
    std::unique_ptr<parameters::ParameterTable> m_pOwnTable;
    QPointer<CVSFlexGrid> m_pGrid;
    QPointer<CParamEditDlg> m_pEditDlg;
    int m_nFields = 0;
};
