#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstdint>
#include <limits>

namespace platform {

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

QString trimmed(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpace(text[first]))
        ++first;
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.sliced(first, last - first).toString();
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// One line of the file as the format sees it.
struct ParsedLine
{
    enum Kind { Blank, Comment, Section, Entry, Other } kind = Blank;
    QString name;  // section name or key
    QString value; // entry value, trimmed
    bool hasEquals = false;
};

ParsedLine parse(const QString& text)
{
    ParsedLine line;
    const QString body = trimmed(text);
    if (body.isEmpty())
        return line;
    if (body.startsWith(u';')) {
        line.kind = ParsedLine::Comment;
        return line;
    }
    if (body.startsWith(u'[')) {
        const qsizetype close = body.lastIndexOf(u']');
        line.kind = close > 0 ? ParsedLine::Section : ParsedLine::Other;
        if (close > 0)
            line.name = trimmed(QStringView(body).sliced(1, close - 1));
        return line;
    }
    line.kind = ParsedLine::Entry;
    const qsizetype equals = body.indexOf(u'=');
    line.hasEquals = equals >= 0;
    line.name = line.hasEquals ? trimmed(QStringView(body).left(equals)) : body;
    if (line.hasEquals)
        line.value = trimmed(QStringView(body).sliced(equals + 1));
    return line;
}

bool validSectionName(const QString& section)
{
    return !trimmed(section).isEmpty() && !hasLineBreak(section) && !section.contains(u']');
}

bool validKey(const QString& key)
{
    const QString name = trimmed(key);
    return !name.isEmpty() && !hasLineBreak(key) && !key.contains(u'=') && !name.startsWith(u'[') &&
           !name.startsWith(u';');
}

bool validSectionLine(const QString& line)
{
    return !hasLineBreak(line) && !trimmed(line).startsWith(u'[');
}

bool fitsLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// The bytes as UTF-8 when they are valid UTF-8 with at least one multi-byte
// character; nothing otherwise (plain ASCII and Latin-1 read the same either way).
std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    bool nonAscii = false;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    }
    if (!nonAscii)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

IniFile::IniFile(const QString& filePath)
{
    load(filePath);
}

bool IniFile::load(const QString& filePath)
{
    m_filePath = filePath;
    m_lines.clear();
    m_endsWithNewline = true;
    m_crlf = true;
    m_utf8 = false;
    m_utf8Bom = false;

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    m_utf8Bom = bytes.startsWith(Utf8Bom);
    if (m_utf8Bom)
        bytes.remove(0, Utf8Bom.size());
    std::optional<QString> utf8 = decodeUtf8(bytes);
    m_utf8 = utf8.has_value();
    const QString text = m_utf8 ? *utf8 : QString::fromLatin1(bytes);

    const qsizetype firstNewline = text.indexOf(u'\n');
    m_crlf = firstNewline < 0 || (firstNewline > 0 && text[firstNewline - 1] == u'\r');

    QStringList pieces = text.split(u'\n');
    m_endsWithNewline = pieces.last().isEmpty();
    if (m_endsWithNewline)
        pieces.removeLast();
    m_lines.reserve(pieces.size());
    for (QString& piece : pieces) {
        const bool hasCr = piece.endsWith(u'\r');
        if (hasCr)
            piece.chop(1);
        m_lines.push_back({std::move(piece), hasCr});
    }
    return true;
}

QByteArray IniFile::encoded() const
{
    QString text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_endsWithNewline)
            text += m_lines[i].hasCr ? u"\r\n" : u"\n";
    }
    if (!m_utf8 && fitsLatin1(text))
        return (m_utf8Bom ? Utf8Bom : QByteArray()) + text.toLatin1();
    return (m_utf8Bom ? Utf8Bom : QByteArray()) + text.toUtf8();
}

bool IniFile::save() const
{
    if (m_filePath.isEmpty())
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encoded();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool IniFile::saveAs(const QString& filePath)
{
    m_filePath = filePath;
    return save();
}

std::optional<IniFile::Block> IniFile::findSection(const QString& section) const
{
    std::optional<Block> found;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const ParsedLine line = parse(m_lines[i].text);
        if (line.kind != ParsedLine::Section)
            continue;
        if (found) {
            found->end = static_cast<int>(i);
            return found;
        }
        if (sameName(line.name, section))
            found = Block{static_cast<int>(i), static_cast<int>(m_lines.size())};
    }
    return found;
}

std::optional<int> IniFile::findKey(const Block& block, const QString& key) const
{
    for (int i = block.header + 1; i < block.end; ++i) {
        const ParsedLine line = parse(m_lines[i].text);
        if (line.kind == ParsedLine::Entry && sameName(line.name, key))
            return i;
    }
    return std::nullopt;
}

int IniFile::lastEntryLine(const Block& block) const
{
    int last = block.header;
    for (int i = block.header + 1; i < block.end; ++i) {
        if (parse(m_lines[i].text).kind != ParsedLine::Blank)
            last = i;
    }
    return last;
}

void IniFile::insertLines(int at, const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const bool atEnd = at == static_cast<int>(m_lines.size());
    if (atEnd && !m_endsWithNewline && !m_lines.empty())
        m_lines.back().hasCr = m_crlf;
    if (atEnd)
        m_endsWithNewline = true;
    std::vector<Line> added;
    added.reserve(texts.size());
    for (const QString& text : texts)
        added.push_back({text, m_crlf});
    m_lines.insert(m_lines.begin() + at, added.begin(), added.end());
}

bool IniFile::removeLines(int first, int count)
{
    if (count <= 0)
        return false;
    if (first + count == static_cast<int>(m_lines.size()))
        m_endsWithNewline = true;
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + count);
    return true;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const std::optional<Block> block = findSection(section);
    if (!block)
        return std::nullopt;
    const std::optional<int> line = findKey(*block, key);
    if (!line)
        return std::nullopt;
    return parse(m_lines[*line].text).value;
}

QString IniFile::stringValue(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<QString> found = value(section, key);
    if (!found)
        return defaultValue;
    const QString& text = *found;
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

std::optional<int> IniFile::leadingInt(const QString& text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    const qsizetype digitsStart = pos;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        magnitude = magnitude * 10 + (text[pos].unicode() - u'0');
        if (magnitude > std::int64_t{std::numeric_limits<int>::max()} + 1)
            return std::nullopt;
    }
    if (pos == digitsStart)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    return leadingInt(stringValue(section, key)).value_or(defaultValue);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!validSectionName(section) || !validKey(key) || hasLineBreak(value))
        return false;
    const std::optional<Block> block = findSection(section);
    if (!block) {
        insertLines(static_cast<int>(m_lines.size()),
                    {u'[' + trimmed(section) + u']', trimmed(key) + u'=' + value});
        return true;
    }
    if (const std::optional<int> line = findKey(*block, key)) {
        m_lines[*line].text = parse(m_lines[*line].text).name + u'=' + value;
        return true;
    }
    insertLines(lastEntryLine(*block) + 1, {trimmed(key) + u'=' + value});
    return true;
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    const std::optional<Block> block = findSection(section);
    if (!block)
        return false;
    bool removed = false;
    for (int i = block->end - 1; i > block->header; --i) {
        const ParsedLine line = parse(m_lines[i].text);
        if (line.kind == ParsedLine::Entry && sameName(line.name, key))
            removed = removeLines(i, 1);
    }
    return removed;
}

bool IniFile::removeSection(const QString& section)
{
    bool removed = false;
    while (const std::optional<Block> block = findSection(section))
        removed = removeLines(block->header, block->end - block->header);
    return removed;
}

QStringList IniFile::sectionLines(const QString& section) const
{
    QStringList lines;
    const std::optional<Block> block = findSection(section);
    if (!block)
        return lines;
    for (int i = block->header + 1; i < block->end; ++i) {
        const ParsedLine line = parse(m_lines[i].text);
        if (line.kind == ParsedLine::Entry)
            lines.append(line.hasEquals ? line.name + u'=' + line.value : line.name);
    }
    return lines;
}

bool IniFile::setSectionLines(const QString& section, const QStringList& keyValueLines)
{
    if (!validSectionName(section))
        return false;
    for (const QString& line : keyValueLines) {
        if (!validSectionLine(line))
            return false;
    }
    const std::optional<Block> block = findSection(section);
    if (!block) {
        insertLines(static_cast<int>(m_lines.size()),
                    QStringList{u'[' + trimmed(section) + u']'} + keyValueLines);
        return true;
    }
    removeLines(block->header + 1, lastEntryLine(*block) - block->header);
    insertLines(block->header + 1, keyValueLines);
    return true;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Line& text : m_lines) {
        const ParsedLine line = parse(text.text);
        if (line.kind == ParsedLine::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const std::optional<Block> block = findSection(section);
    if (!block)
        return names;
    for (int i = block->header + 1; i < block->end; ++i) {
        const ParsedLine line = parse(m_lines[i].text);
        if (line.kind == ParsedLine::Entry && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

} // namespace platform
