#pragma once

#include <QObject>

class QAction;
class QToolBar;

// Keeps every button of a tool bar of texts in sight: where the texts in one line would push buttons
// behind the bar's overflow button, each text longer than one word is set in two lines. Only the
// buttons' texts change (the actions' icon texts); menus and tool tips keep theirs.
class ToolBarTextFit : public QObject
{
public:
    // Fits the bar now and whenever it is shown or resized; owned by the bar.
    static void Attach(QToolBar& bar);
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToolBarTextFit(QToolBar& bar);
    bool fitsInOneLine();

    QToolBar& m_bar;
    bool m_bFitting = false;
};
