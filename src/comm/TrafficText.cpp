#include "comm/TrafficText.h"

namespace comm {

QString AppendTrafficText(QString box, const QString& text)
{
    constexpr QChar kBackspace = u'\b';
    if (box.size() >= kTrafficLimit)
        box.remove(0, kTrafficTrim);
    QString added;
    qsizetype erase = 0;
    for (QChar c : text) {
        if (c != kBackspace)
            added += c;
        else if (added.isEmpty())
            ++erase;
        else
            added.chop(1);
    }
    box.chop(qMin(erase, box.size()));
    added.remove(u'\n');
    // The box shows a CR as a line end.
    added.replace(u'\r', u'\n');
    return box + added;
}

} // namespace comm
