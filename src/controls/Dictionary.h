#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// A translation dictionary: English user-interface texts and their translations.
//
// File format (UTF-8 text, an optional byte-order mark, LF or CRLF line ends):
//   # a line that begins with '#' is a comment; blank lines are skipped
//   English text<TAB>translated text
// Within both texts: \n newline, \r carriage return, \t tab, \\ backslash, and \# a '#'
// (needed only where an English text itself begins with '#'); any other backslash stands
// for itself. A line without exactly one TAB, or with an empty side, is skipped with a
// warning; the first entry of an English text wins.
// A file that is not valid UTF-8, contains NUL bytes or is larger than MaxFileSize is
// refused whole.
class Dictionary
{
public:
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // Reads a dictionary file; on failure the dictionary is left empty and error says why.
    bool load(const QString& path, QString* error = nullptr);
    bool parse(const QByteArray& bytes, QString* error = nullptr);
    void clear() { m_entries.clear(); }

    // The translation of the English text; a null string when there is none.
    QString lookup(const QString& english) const { return m_entries.value(english); }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    static QString unescape(QStringView text);

private:
    QHash<QString, QString> m_entries;
};
