#pragma once

#include "fw/View.h"

class QPlainTextEdit;

// The description pane of the parameters window: the description of the grid's current row, laid out
// to the pane's width and scrolled when it is longer than the pane.
class CParDescription : public fw::View
{
    Q_OBJECT
public:
    explicit CParDescription(QWidget* parent = nullptr);

    // Registers the pane in its document; call once the view is attached.
    void OnCreate();
    // The text shown: the "Description" cell of the grid's current row, or empty.
    QString CurrentDescription() const;
    // Shows the description of the grid's current row.
    void ShowCurrentDescription();
    // The read-only text box that lays out and scrolls the text.
    QPlainTextEdit* TextBox() const { return m_pText; }

    void OnUpdate(fw::View* sender, qintptr hint, QObject* hintObject) override;

private:
    QPlainTextEdit* m_pText = nullptr; // owned through the Qt parent
};
