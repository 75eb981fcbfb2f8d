#pragma once

#include "comm/CommandDefinition.h"
#include "fw/Dialog.h"
#include "program/ArgumentRules.h"

class CProgramLine;
class CVSFlexGrid;
class QPushButton;
namespace program {
class ProgramHost;
}

// The arguments of one command before it is sent or stored as a program line: the caption is the
// command's name, one grid column per argument headed by its description, and the OK button carries the
// work mode's name ("IMMEDIATE", "SEQUENTIAL", "PROGRAM"). Choice lists follow the argument types; a
// typed value is checked when the cell is left and the required arguments at OK. OK copies the values
// into the line; Cancel leaves the line as it was and puts the main frame's request tag back to idle.
class CCommandArgumentsDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr int kGridId = 1002;
    static constexpr long kColumnWidth = 2000;   // twips
    static constexpr long kValueRowHeight = 300; // twips
    // OK of a command to send while the drive is off-line.
    static constexpr const char* kOffLineText = "The drive is off-line: the command was not sent.";

    // The host defaults to the main frame.
    CCommandArgumentsDlg(const comm::CommandDefinition& command, int workMode, CProgramLine* line,
                         QWidget* parent = nullptr, program::ProgramHost* host = nullptr);
    ~CCommandArgumentsDlg() override;

    // The variables that the variable types offer and accept (the variables window's list).
    void SetVariables(program::VariableList variables) { m_variables = std::move(variables); }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Copies between the line's argument values and the grid's value row.
    void ExchangeValues(bool toLine);

    // Grid events.
    void OnBeforeEditGrid(long row, long col, bool* cancel);
    void OnValidateEditGrid(long row, long col, bool* cancel);

    // The number of argument columns (at most what a program line holds).
    int ArgumentCount() const;
    CVSFlexGrid* Grid() const { return m_pGrid; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }
    // The value cell of an argument (from 0).
    QString ArgumentText(int argument) const;
    void SetArgumentText(int argument, const QString& text);

    // Screen pixels of twips, by the screen's resolution.
    static int TwipsToPixelsX(double twips);
    static int TwipsToPixelsY(double twips);

    bool m_bEditStarted = false;
    bool m_bCancelPressed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const comm::CommandListRecord& argument(int column) const;
    QSize buttonSize() const;
    void layoutWithoutArguments();
    void setUpGrid();
    // Widens each column to its texts; returns the columns' width in pixels.
    int fitColumns();
    void layoutWithArguments();
    void placeButtons(int width, int y);
    bool onTabKey(bool shift);
    bool commitEdit();
    // OK would send the command (not Program mode) to a drive that is off-line.
    bool sendsToOffLineDrive() const;

    comm::CommandDefinition m_command;
    int m_nWorkMode = 0;
    CProgramLine* m_pLine = nullptr;
    program::ProgramHost* m_pHost = nullptr;
    program::VariableList m_variables;
    // Controls: children of the dialog.
    CVSFlexGrid* m_pGrid = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
