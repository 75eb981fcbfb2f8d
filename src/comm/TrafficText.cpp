#include "comm/TrafficText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace comm {

namespace {

// What appending the text does to a box of the given size.
struct TrafficEdit
{
    qsizetype dropFront = 0;
    qsizetype eraseBack = 0;
    QString added;
};

TrafficEdit PlanAppend(qsizetype boxSize, const QString& text)
{
    constexpr QChar kBackspace = u'\b';
    TrafficEdit edit;
    if (boxSize >= kTrafficLimit)
        edit.dropFront = kTrafficTrim;
    qsizetype erase = 0;
    for (QChar c : text) {
        if (c != kBackspace)
            edit.added += c;
        else if (edit.added.isEmpty())
            ++erase;
        else
            edit.added.chop(1);
    }
    edit.eraseBack = qMin(erase, boxSize - edit.dropFront);
    edit.added.remove(u'\n');
    // The box shows a CR as a line end.
    edit.added.replace(u'\r', u'\n');
    return edit;
}

} // namespace

QString AppendTrafficText(QString box, const QString& text)
{
    const TrafficEdit edit = PlanAppend(box.size(), text);
    box.remove(0, edit.dropFront);
    box.chop(edit.eraseBack);
    box += edit.added; // in place: the box is not copied for each few characters
    return box;
}

void AppendTrafficText(QTextDocument& box, const QString& text)
{
    // The document counts the end of its last line as a character.
    const TrafficEdit edit = PlanAppend(box.characterCount() - 1, text);
    QTextCursor cursor(&box);
    if (edit.dropFront > 0) {
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, int(edit.dropFront));
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    if (edit.eraseBack > 0) {
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, int(edit.eraseBack));
        cursor.removeSelectedText();
    }
    cursor.insertText(edit.added);
}

} // namespace comm
