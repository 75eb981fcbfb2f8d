#pragma once

#include "fw/View.h"

class CProgramDoc;

// The program view: the program's lines with a current line.
class CProgramView : public fw::View
{
    Q_OBJECT
public:
    explicit CProgramView(QWidget* parent = nullptr);

    CProgramDoc* GetDocument() const;
    // The current line, 0-based; the number of lines when the empty row after the last is current.
    int GetCurrentLine() const { return m_nCurrentLine; }
    // Makes the line current (highlighted when highlight is set).
    void SelectLine(int line, bool highlight = true);
    // Shaded (button face) while a program transfer runs, white otherwise.
    void SetShaded(bool shaded) { m_bShaded = shaded; }
    bool IsShaded() const { return m_bShaded; }

private:
    int m_nCurrentLine = 0;
    bool m_bShaded = false;
};
