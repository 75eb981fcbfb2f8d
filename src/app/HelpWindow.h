#pragma once

#include <QDialog>

class QTextBrowser;

// The help file's index, shown in the program's own window: the file is the program's, whatever
// the desktop would open it with. Links within the file are followed; others open nothing.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    // The text of the help file (HTML, or plain text).
    HelpWindow(const QString& text, QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return m_pBrowser; }

private:
    QTextBrowser* m_pBrowser;
};
