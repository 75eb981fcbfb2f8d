#pragma once

#include "fw/Dialog.h"

#include <optional>

class CVSFlexGrid;
class CZBTranslator;

// The History window: one grid row per command sent to the drive since going on-line. Rows 1 to the
// history size take the program lines; the rows above them the other commands, round. The entry index
// is the row of the current entry. The ID column shows a command's request ID (the session counts
// them), a program line's row its number.
class CHistoryDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr int kDefaultHistorySize = 1024;
    static constexpr int kFirstEntryIndex = 100;
    static constexpr int kRowCount = kDefaultHistorySize + 101;
    static constexpr int kColumnCount = 5;
    enum Column { COL_ID = 0, COL_COMMAND = 1, COL_MODE = 2, COL_OPCODE = 3, COL_PARSE = 4 };
    static constexpr long kRefusedColor = 0x0000FF;   // RGB 255, 0, 0
    static constexpr long kWindowColor = 0x80000005;  // system window colour
    static constexpr long kInfoTipColor = 0x80000018; // system info-tip background

    // translator: texts stay English without one.
    explicit CHistoryDlg(QWidget* parent = nullptr, CZBTranslator* translator = nullptr);

    bool OnInitDialog() override;

    // Advances the entry index and returns it: by one below 255 and, above the program rows, below the
    // grid's last row; otherwise to the history size plus one.
    int NextIndex();
    // Writes the next entry's row (its command text, the work mode's text, the op-code and the text a
    // re-edit parses), colours the rows and reveals it; returns the entry index.
    int AddEntry(const QString& command, const QString& modeText, int opCode, const QString& parseText);
    // Writes the entry index's own row the same way, without advancing the index.
    void AddEntryAtIndex(const QString& command, const QString& modeText, int opCode,
                         const QString& parseText);
    // Writes a program line's row (its number, shown as its ID) the same way; the row becomes the entry
    // index. Returns it.
    int AddLineEntry(int line, const QString& command, const QString& modeText, int opCode,
                     const QString& parseText);
    // The ID column of a row: the ID its request carried.
    void ShowId(int row, int id);
    // Shows the entry index's row, makes it the current and the top row.
    void RevealCurrentRow();
    // Hides every row from 1 on and colours them afresh.
    void ClearRows();
    // Hides the row: its command was not sent.
    void HideRow(int row);
    // The whole row red: a command the drive refused.
    void MarkRow(int row);
    void ColorHeader();
    // The grid's double-click: sets the edit-request flag and asks to re-edit a visible row's command.
    void OnDblClickGrid();

    CVSFlexGrid* Grid() const { return m_pGrid; }

    // Wide enough for the shown columns as they are fitted, a dozen rows high.
    QSize sizeHint() const override;

    int m_nEntryIndex = kFirstEntryIndex;
    int m_nEditRequest = 0; // read and cleared by the command editor
    // The parse text of the current row when a double-click asked to edit it (the request is cleared);
    // nothing otherwise.
    std::optional<QString> TakeEditRequest();
    int m_nHistorySize = kDefaultHistorySize;

signals:
    // A command to re-edit: its op-code and 0.
    void EditCommand(int opCode, int second);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString Translate(const QString& text) const;
    void SetUpGrid();
    void FitGrid();

    CZBTranslator* m_pTranslator;
    CVSFlexGrid* m_pGrid; // child of the window
};
