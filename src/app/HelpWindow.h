#pragma once

#include <QDialog>

class QTextBrowser;

// The help file's index, shown in the program's own window: the file is the program's, whatever
// the desktop would open it with. Links within the file are followed; others open nothing. The
// window stays open beside the program, which goes on working.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    // The text of the help file (HTML, or plain text).
    HelpWindow(const QString& text, QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return m_pBrowser; }
    void SetText(const QString& text);
    // Shows the window on top, taking the keyboard; beside a modal dialog the window belongs to the
    // dialog while it runs, so that the dialog does not block it.
    void ShowBeside(QWidget* modalDialog);

private:
    QTextBrowser* m_pBrowser;
};
