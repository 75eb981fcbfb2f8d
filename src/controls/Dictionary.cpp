/*
 * Reads tab-separated translation lines into a hash keyed by the English text. load() checks the
 * file and its size, then parse() checks the bytes as a whole and goes through them line by line.
 * Both clear the entries first, so a refused input leaves the dictionary empty, while a malformed
 * line costs just itself.
 */
#include "controls/Dictionary.h"

#include <QDebug>
#include <QFile>
#include <QStringDecoder>

bool Dictionary::load(const QString& path, QString* error)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("%1: the file is too large").arg(path);
        return false;
    }
    return parse(file.readAll(), error);
}

bool Dictionary::parse(const QByteArray& bytes, QString* error)
{
    clear();
    if (bytes.contains('\0')) {
        if (error)
            *error = QStringLiteral("not a text file (NUL bytes)");
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("not valid UTF-8 text");
        return false;
    }

    int lineNumber = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Removed before the '#' test, so a comment in the first line is still recognised.
        if (lineNumber == 1 && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // For "Yes<TAB>Ja" tab is 3 and the size 6: text before the tab, no second tab, and text
        // after it.
        const bool oneTab = tab > 0 && line.indexOf(u'\t', tab + 1) < 0 && tab + 1 < line.size();
        if (!oneTab) {
            qWarning().noquote() << "dictionary: line" << lineNumber
                                 << "skipped: expected English<TAB>translation";
            continue;
        }
        // Unescaped before the lookup, so two spellings of one text count as duplicates.
        const QString english = unescape(line.left(tab));
        if (!m_entries.contains(english))
            m_entries.insert(english, unescape(line.mid(tab + 1)));
    }
    return true;
}

QString Dictionary::unescape(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and stands for itself.
        if (c != u'\\' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        switch (text[i + 1].unicode()) {
        case 'n':
            result += u'\n';
            break;
        case 'r':
            result += u'\r';
            break;
        case 't':
            result += u'\t';
            break;
        case '\\':
            result += u'\\';
            break;
        case '#':
            result += u'#';
            break;
        default:
            result += c;
            // In "C:\dir" the backslash is kept and 'd' follows in the next round.
            continue; // the next character is read as itself
        }
        // Skips the character that the escape has used up.
        ++i;
    }
    return result;
}
