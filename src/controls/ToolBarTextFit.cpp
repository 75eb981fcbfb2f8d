/*
 * An event filter on the bar repeats the fit on each show and resize. Each run first puts the
 * texts back in one line and measures, so breaks from an earlier run don't count, and only a bar
 * too narrow for that gets its texts broken.
 */
#include "controls/ToolBarTextFit.h"

#include <QAction>
#include <QEvent>
#include <QToolBar>

#include <cstdlib>

namespace {

// The text broken at the space nearest its middle (unchanged without a space).
QString inTwoLines(const QString& text)
{
    const qsizetype middle = text.size() / 2;
    qsizetype best = -1;
    // The strict comparison keeps the left one of two equally near spaces. "Save all files" has 14
    // characters and spaces at 4 and 8; 8 is nearer to 7, giving "Save all" over "files".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u' ' && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    if (best < 0)
        return text;
    QString broken = text;
    broken[best] = u'\n';
    return broken;
}

} // namespace

ToolBarTextFit::ToolBarTextFit(QToolBar& bar)
    : QObject(&bar)
    , m_bar(bar)
{}

void ToolBarTextFit::Attach(QToolBar& bar)
{
    auto* fit = new ToolBarTextFit(bar);
    bar.installEventFilter(fit);
    fit->Fit();
}

// The buttons with the texts in one line take no more than the bar's width.
bool ToolBarTextFit::fitsInOneLine()
{
    for (QAction* action : m_bar.actions())
        if (!action->isSeparator())
            action->setIconText(QString());
    return m_bar.sizeHint().width() <= m_bar.width();
}

void ToolBarTextFit::Fit()
{
    if (m_bFitting || !m_bar.isVisible())
        return;
    m_bFitting = true;
    if (!fitsInOneLine()) {
        for (QAction* action : m_bar.actions())
            if (!action->isSeparator())
                action->setIconText(inTwoLines(action->iconText()));
    }
    m_bFitting = false;
}

bool ToolBarTextFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_bar && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Fit();
    return QObject::eventFilter(watched, event);
}
