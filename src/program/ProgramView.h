#pragma once

#include "fw/View.h"

#include <QList>

#include <functional>

class CProgramDoc;
class CProgramLine;
class CVSFlexGrid;
class QAction;
class QMenu;
namespace fw {
class CommandRouter;
}
namespace program {
class ProgramApp;
class ProgramHost;
} // namespace program

// The program view: a read-only grid, one row per program line (its number and its text in the
// command's colour) and one empty row after the last, where new lines go. Lines are edited through the
// command arguments dialog (double click or Enter), deleted with Delete, and copied, cut and pasted
// through the application's line clipboard; Copy and Cut also put the lines' text on the clipboard.
class CProgramView : public fw::View
{
    Q_OBJECT
public:
    static constexpr int kGridId = 1;
    enum Column { ColNumber = 0, ColText = 1 };

    // The host and the application default to the main frame and the application object.
    explicit CProgramView(QWidget* parent = nullptr, program::ProgramHost* host = nullptr,
                          program::ProgramApp* application = nullptr);

    CProgramDoc* GetDocument() const;
    CVSFlexGrid* GetGrid() const { return m_pGrid; }

    // Refills the grid from the document's lines.
    void OnUpdate(fw::View* sender, qintptr hint, QObject* hintObject) override;
    // The grid text of a line: its name and values, two blanks apart; false (text unchanged) when the
    // catalogue has no command of its op-code.
    bool FormatLine(const CProgramLine& line, QString& text) const;
    // The current line, 0-based; the number of lines when the empty row after the last is current.
    int GetCurrentLine() const { return m_nCurrentRow; }
    // Makes the row current; true when it became the current row.
    bool SelectLine(int line, bool highlight = true);
    // The selected lines, the empty last row left out; count 0 (after a beep) when there are none.
    void GetSelection(int& count, int& first) const;

    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // Deletes the selected lines (the Delete key).
    void DeleteSelectedLines();
    // Edits the current line in the command arguments dialog (double click, Enter).
    void EditCurrentLine();
    // Opens the context menu with Cut, Copy and Paste, greyed when not available (right button
    // released).
    void OnGridMouseUp(short button);

    // Shaded (button face) while a program transfer runs, white otherwise.
    void SetShaded(bool shaded);
    bool IsShaded() const { return m_bShaded; }

    // Shows a popup menu at a global position and returns the chosen item (nullptr: none); tests
    // replace it.
    std::function<QAction*(QMenu& menu, const QPoint& at)> m_fnTrackPopup;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void initGrid();
    void registerCommands();
    program::ProgramHost* host() const;
    program::ProgramApp* app() const;
    // Copy (keep) or Cut of the selected lines into the line clipboard.
    void copyToClipboard(bool keep);
    QList<CProgramLine>* lines() const;
    int lineCount() const;
    // Copies lines first .. first + count - 1 of the source before index in the destination; removes them
    // from the source unless keep. The clipboard as destination also gets their text.
    void CopySelection(QList<CProgramLine>& destination, int index, QList<CProgramLine>& source, int first,
                       int count, bool keep);
    void CopySelectionText(int first, int count);
    void changed();
    fw::CommandRouter* commandRouter() const;
    // Runs the command as the menu does; a command not available now beeps.
    void executeCommand(int id);

    program::ProgramHost* m_pHost = nullptr;
    program::ProgramApp* m_pApp = nullptr;
    CVSFlexGrid* m_pGrid = nullptr; // owned through the Qt parent
    int m_nCurrentRow = 0;
    bool m_bShaded = false;
};
