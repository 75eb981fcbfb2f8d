/*
 * Shows running traffic text and puts off document work while the box is hidden. Append edits the
 * document when the box is visible and otherwise collects into m_hiddenText, which showEvent loads
 * back in one go. While m_hiddenText is set it holds the whole text and the document is out of
 * date, so Text prefers it.
 */
#include "comm/TrafficBox.h"

#include "comm/TrafficText.h"

#include <QFontDatabase>
#include <QScrollBar>

namespace comm {

TrafficBox::TrafficBox(int shownColumns, int shownLines, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_nShownColumns(shownColumns)
    , m_nShownLines(shownLines)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

bool TrafficBox::atEnd() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->maximum();
}

void TrafficBox::showEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TrafficBox::Append(const QString& text)
{
    if (!isVisible()) {
        // The first hidden append starts from the document's text, so trimming and backspaces
        // reach the old text too.
        if (!m_hiddenText)
            m_hiddenText = toPlainText();
        m_hiddenText = AppendTrafficText(std::move(*m_hiddenText), text);
        return;
    }
    // Tested before the edit, because added lines raise the scroll bar's maximum.
    const bool following = atEnd() && !textCursor().hasSelection();
    AppendTrafficText(*document(), text);
    if (following)
        showEnd();
}

QString TrafficBox::Text() const
{
    return m_hiddenText ? *m_hiddenText : toPlainText();
}

QSize TrafficBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int frame = 2 * frameWidth() + 2 * int(document()->documentMargin());
    return {metrics.horizontalAdvance(QString(m_nShownColumns, u'0')) + frame +
                verticalScrollBar()->sizeHint().width(),
            metrics.lineSpacing() * m_nShownLines + frame};
}

void TrafficBox::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    if (!m_hiddenText)
        return;
    setPlainText(*m_hiddenText);
    m_hiddenText.reset();
    showEnd();
}

} // namespace comm
