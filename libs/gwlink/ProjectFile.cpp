/*
 * Turns a list of entries into the text of a project file and back. Both directions use the Fields
 * table, so a key added there is written and read alike. The parser goes line by line: a heading
 * closes the entry before it and opens a new one, field lines fill that entry, and finishEntry
 * checks it and adds it to the result. The first fault ends the parse.
 */
#include "gwlink/ProjectFile.h"

#include "gwlink/TextRules.h"

#include <QSet>

namespace gwlink::project_file {

namespace {

constexpr QByteArrayView Signature = "GWLINK PROJECT 1";
constexpr QByteArrayView EntryHeading = "[PLC]";

struct Field
{
    QByteArrayView key;
    QByteArray PlcEntry::*member;
};
// The order here is the order in the written file; the parser accepts the keys of a block in any
// order.
constexpr Field Fields[] = {
    {"Id", &PlcEntry::id},
    {"Name", &PlcEntry::name},
    {"Path", &PlcEntry::path},
    {"Config", &PlcEntry::config},
};

class Parser
{
public:
    explicit Parser(QByteArrayView text)
        : m_text(text)
    {}

    ParseResult run()
    {
        QByteArrayView line;
        if (m_text.size() > MaxFileSize)
            fail(0, QStringLiteral("file too large"));
        else if (!nextLine(&line) || line != Signature)
            fail(m_lineNumber, QStringLiteral("not a gwlink project"));
        else
            readEntries();
        return m_result;
    }

private:
    void readEntries()
    {
        QByteArrayView line;
        while (nextLine(&line)) {
            if (line.isEmpty())
                continue;
            if (line == EntryHeading) {
                if (!finishEntry())
                    return;
                m_inEntry = true;
                m_entry = {};
                m_seen.clear();
                m_entryLine = m_lineNumber;
                continue;
            }
            if (!readField(line))
                return;
        }
        // The last entry has no heading after it to close it.
        finishEntry();
    }
    bool nextLine(QByteArrayView* line)
    {
        if (m_pos >= m_text.size())
            return false;
        qsizetype end = m_text.indexOf('\n', m_pos);
        if (end < 0)
            end = m_text.size();
        QByteArrayView found = m_text.sliced(m_pos, end - m_pos);
        if (found.endsWith('\r'))
            found.chop(1);
        // Steps over the line feed. After a last line without one this is one past the size, which
        // the test at the top allows for.
        m_pos = end + 1;
        ++m_lineNumber;
        *line = found;
        return true;
    }

    bool readField(QByteArrayView line)
    {
        // Only the first = splits the line, so a value may contain more of them: Config=A=1 gives
        // the value A=1. An index of 0 means an empty key, -1 no = at all.
        const qsizetype equals = line.indexOf('=');
        if (!m_inEntry || equals <= 0)
            return fail(m_lineNumber, QStringLiteral("unexpected line"));
        const QByteArrayView key = line.first(equals);
        const QByteArrayView value = line.sliced(equals + 1);
        for (const Field& field : Fields) {
            if (key != field.key)
                continue;
            // Kept in a separate set, since an empty value in m_entry would not show that its key
            // was already read.
            if (m_seen.contains(field.key.toByteArray()))
                return fail(m_lineNumber, QStringLiteral("repeated key"));
            m_seen.insert(field.key.toByteArray());
            m_entry.*field.member = value.toByteArray();
            return true;
        }
        return fail(m_lineNumber, QStringLiteral("unknown key"));
    }

    bool finishEntry()
    {
        // No entry is open at the first heading, or at the end of a file without entries.
        if (!m_inEntry)
            return true;
        m_inEntry = false;
        if (!isValidEntryId(m_entry.id))
            return fail(m_entryLine, QStringLiteral("entry without a valid id"));
        if (gwlFailed(validateEntry(m_entry)))
            return fail(m_entryLine, QStringLiteral("entry with an invalid name, path or configuration"));
        if (findById(m_result.entries, m_entry.id) != m_result.entries.end() ||
            findByName(m_result.entries, m_entry.name) != m_result.entries.end())
            return fail(m_entryLine, QStringLiteral("repeated entry id or name"));
        m_result.entries.push_back(m_entry);
        return true;
    }

    // Records the fault; always false.
    bool fail(int line, const QString& why)
    {
        m_result.result = gwlError(GWL_CLASS_PROJECT, GWL_PROJECT_CORRUPT);
        // The caller does not get the entries read before the fault.
        m_result.entries.clear();
        m_result.errorLine = line;
        m_result.error = why;
        return false;
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    int m_lineNumber = 0;
    bool m_inEntry = false;
    int m_entryLine = 0;
    PlcEntry m_entry;
    QSet<QByteArray> m_seen;
    ParseResult m_result;
};

} // namespace

// Without entries the text is the signature line alone, which parse accepts.
QByteArray serialize(const PlcEntries& entries)
{
    QByteArray text = Signature.toByteArray() + '\n';
    for (const PlcEntry& entry : entries) {
        text += '\n' + EntryHeading.toByteArray() + '\n';
        for (const Field& field : Fields)
            text += field.key.toByteArray() + '=' + entry.*field.member + '\n';
    }
    return text;
}

ParseResult parse(QByteArrayView text)
{
    return Parser(text).run();
}

} // namespace gwlink::project_file
