/*
 * Text is split into lines, each kept raw beside its parsed form, so reads work on the parsed form
 * while saving writes the raw one back. load() fills m_lines and the encoding and line-ending
 * flags, and encoded() uses those flags to rebuild the bytes for save(). A first value() call
 * scans the lines; later reads go through a lazily built index of first sections and first keys.
 * Changes scan or look up a block, edit m_lines, then drop the index and set m_changed, without
 * which save() would leave the existing file as it is.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

// Taken off before decoding and put back by encoded() only when the loaded file had it, so a new
// file gets none.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// A fixed ASCII set, narrower than QChar::isSpace(): a no-break space (U+00A0) counts as text and
// stays part of a name or value.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// For "  a b " first stops at 2 and last at 5, giving "a b". Text of blanks only ends with first
// == last and gives an empty string.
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

bool validSectionName(const QString& section)
{
    return !trimmed(section).isEmpty() && !hasLineBreak(section) && !section.contains(u']');
}

// Refuses names that parse() would read back differently. Key "a=b" with value "1" would be
// written "a=b=1" and read as key "a" with value "b=1"; a leading "[" or ";" would turn the entry
// into a section or a comment. The first character is tested after trimming because the key is
// written trimmed.
bool validKey(const QString& key)
{
    const QString name = trimmed(key);
    return !name.isEmpty() && !hasLineBreak(key) && !key.contains(u'=') && !name.startsWith(u'[') &&
           !name.startsWith(u';');
}

// Comments, blank lines and lines without "=" are allowed; a line starting with "[" could end the
// block early.
bool validSectionLine(const QString& line)
{
    return !hasLineBreak(line) && !trimmed(line).startsWith(u'[');
}

// The whole file, but no more than one byte over the limit whatever the file claims to hold (a device or a
// file that grows while it is read). The buffer grows with what is read, not to the limit at once.
QByteArray readAtMost(QFile& file, qint64 limit)
{
    QByteArray bytes;
    // One byte more than the reported size lets the first read take a whole ordinary file; the
    // next read comes back empty and ends the loop. A size of 0 still asks for one byte, so a
    // device that reports no size is read too.
    qint64 chunkSize = std::min(file.size(), limit) + 1;
    while (bytes.size() <= limit) {
        const QByteArray chunk = file.read(std::min(chunkSize, limit + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        chunkSize = 64 * 1024;
    }
    return bytes;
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
bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        // char may be signed, in which case byte 0xE9 would compare as -23 and pass for ASCII
        // without the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return std::nullopt;
    // Stateless makes a multi-byte character cut off at the end of the data an error instead of a
    // state waiting for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The index hashes compare exactly, so both the stored names and the names looked up must pass
// through here.
QString folded(const QString& name)
{
    return name.toCaseFolded();
}

// One place is kept for a terminator: bufferSize 5 leaves at most 4 characters. If the cut falls
// inside a surrogate pair, the lone first half goes too, leaving 3.
QString cutToBuffer(QString text, int bufferSize)
{
    if (bufferSize < 1)
        return {};
    if (text.size() > bufferSize - 1) {
        text.truncate(bufferSize - 1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// Names once each, in their order, letter case ignored.
void appendNewName(QStringList& names, QSet<QString>& seen, const QString& name)
{
    if (!seen.contains(folded(name))) {
        seen.insert(folded(name));
        names.append(name);
    }
}

} // namespace

// The first character decides the kind, so ";" marks a comment only at the start of a line and is
// otherwise kept in the value. The split is at the first "=": "a = b=c" gives name "a" and value
// "b=c". A line without "=" is an entry with an empty value.
IniFile::Parsed IniFile::parse(const QString& text)
{
    Parsed line;
    const QString body = trimmed(text);
    if (body.isEmpty())
        return line;
    if (body.startsWith(u';')) {
        line.kind = Parsed::Comment;
        return line;
    }
    if (body.startsWith(u'[')) {
        // Text after the last "]" is ignored, so "[A] x" names section "A". Without a "]" the line
        // becomes Other, which neither ends the section before it nor counts as a key.
        const qsizetype close = body.lastIndexOf(u']');
        line.kind = close > 0 ? Parsed::Section : Parsed::Other;
        if (close > 0)
            line.name = trimmed(QStringView(body).sliced(1, close - 1));
        return line;
    }
    line.kind = Parsed::Entry;
    const qsizetype equals = body.indexOf(u'=');
    line.hasEquals = equals >= 0;
    line.name = line.hasEquals ? trimmed(QStringView(body).left(equals)) : body;
    if (line.hasEquals)
        line.value = trimmed(QStringView(body).sliced(equals + 1));
    return line;
}

// Lines are created and replaced through here so that the parsed form stays in step with the text.
IniFile::Line IniFile::makeLine(const QString& text, bool hasCr)
{
    return Line{text, hasCr, parse(text)};
}

IniFile::IniFile(const QString& filePath)
{
    load(filePath);
}

bool IniFile::load(const QString& filePath)
{
    // Set before the file is opened, so that after a failed load of a missing file save() knows
    // where to create it.
    m_filePath = filePath;
    m_lines.clear();
    m_endsWithNewline = true;
    m_crlf = true;
    m_utf8 = false;
    m_utf8Bom = false;
    m_index.reset();
    m_readOnce = false;
    m_tooLarge = false;
    m_unreadable = false;
    m_loaded = false;
    m_changed = false;

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file may be created by save(); one that exists but did not open is marked, and
        // save() refuses to replace it.
        m_unreadable = file.exists();
        return false;
    }
    QByteArray bytes = file.size() > MaxFileSize ? QByteArray() : readAtMost(file, MaxFileSize);
    // The second test catches a file that reported a small size but delivered more than the limit.
    m_tooLarge = file.size() > MaxFileSize || bytes.size() > MaxFileSize;
    if (m_tooLarge || file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        return false;
    }

    // The mark must go before decodeUtf8(), since its bytes are above 0x7F and would make plain
    // ASCII look like multi-byte text. Left in place, it would also hide a "[" at the start of the
    // first line.
    m_utf8Bom = bytes.startsWith(Utf8Bom);
    if (m_utf8Bom)
        bytes.remove(0, Utf8Bom.size());
    std::optional<QString> utf8 = decodeUtf8(bytes);
    // A file marked as UTF-8 stays UTF-8 whatever is added to it.
    m_utf8 = utf8.has_value() || (m_utf8Bom && isAscii(bytes));
    const QString text = utf8 ? *utf8 : QString::fromLatin1(bytes);

    // The first line break sets the ending for lines added later; existing lines keep their own in
    // hasCr. Without a line break the choice is CRLF.
    const qsizetype firstNewline = text.indexOf(u'\n');
    m_crlf = firstNewline < 0 || (firstNewline > 0 && text[firstNewline - 1] == u'\r');

    // "a\nb\n" splits into "a", "b" and an empty piece, which only shows that the last line was
    // ended and is dropped. An empty file thus gives no lines at all.
    QStringList rawLines = text.split(u'\n');
    m_endsWithNewline = rawLines.last().isEmpty();
    if (m_endsWithNewline)
        rawLines.removeLast();
    m_lines.reserve(rawLines.size());
    for (QString& rawLine : rawLines) {
        const bool hasCr = rawLine.endsWith(u'\r');
        if (hasCr)
            rawLine.chop(1);
        m_lines.push_back(makeLine(rawLine, hasCr));
    }
    m_loaded = true;
    return true;
}

// Text not loaded as UTF-8 goes out as Latin-1 while its characters fit. One character above
// U+00FF, added to a Latin-1 or ASCII file, switches the whole file to UTF-8.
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

// The file must still exist, so one deleted since the load is written again. save() is const and
// leaves m_changed set, so saving again after a change writes again.
bool IniFile::unchangedSinceLoad() const
{
    return m_loaded && !m_changed && QFileInfo(m_filePath).isFile();
}

bool IniFile::save() const
{
    if (m_filePath.isEmpty() || m_unreadable)
        return false;
    if (unchangedSinceLoad())
        return true;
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

// With a new path the refusal for an unreadable source is lifted, and m_changed is set because
// otherwise an existing target would count as unchanged and never be written. With the same path
// this is plain save().
bool IniFile::saveAs(const QString& filePath)
{
    if (filePath != m_filePath) {
        m_unreadable = false;
        m_changed = true;
    }
    m_filePath = filePath;
    return save();
}

// The reference holds only until the next change, which resets m_index; findSection() and
// findKey() therefore return copies.
const IniFile::Index& IniFile::index() const
{
    if (m_index)
        return *m_index;
    Index built;
    std::optional<QString> current; // folded name of the first block being read
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed& line = m_lines[i].parsed;
        if (line.kind == Parsed::Section) {
            // A heading closes the block before it, even when its own name is a repeat. The last
            // block keeps the end it was inserted with, the line count.
            if (current)
                built.sections[*current].end = static_cast<int>(i);
            current = folded(line.name);
            if (built.sections.contains(*current))
                current.reset();
            else
                built.sections.insert(*current, Block{static_cast<int>(i), static_cast<int>(m_lines.size())});
        } else if (line.kind == Parsed::Entry && current) {
            QHash<QString, int>& keys = built.keys[*current];
            const QString key = folded(line.name);
            if (!keys.contains(key))
                keys.insert(key, static_cast<int>(i));
        }
    }
    m_index = std::move(built);
    return *m_index;
}

bool IniFile::hasAnySection(const QStringList& sections) const
{
    return std::any_of(sections.begin(), sections.end(),
                       [this](const QString& section) { return findSection(section).has_value(); });
}

std::optional<IniFile::Block> IniFile::findSection(const QString& section) const
{
    const Index& lookup = index();
    const auto found = lookup.sections.constFind(folded(section));
    if (found == lookup.sections.constEnd())
        return std::nullopt;
    return *found;
}

// Keys are filed under the section name, so the block must be the first one of its name, as
// findSection() gives. A section without entries has no key table.
std::optional<int> IniFile::findKey(const Block& block, const QString& key) const
{
    const Index& lookup = index();
    const auto keys = lookup.keys.constFind(folded(m_lines[block.header].parsed.name));
    if (keys == lookup.keys.constEnd())
        return std::nullopt;
    const auto found = keys->constFind(folded(key));
    if (found == keys->constEnd())
        return std::nullopt;
    return *found;
}

// The scans serve the changes, which would otherwise rebuild the index each time.
std::optional<IniFile::Block> IniFile::scanSection(const QString& section) const
{
    std::optional<Block> found;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed& line = m_lines[i].parsed;
        if (line.kind != Parsed::Section)
            continue;
        // Once the section is found, the next heading ends it whatever its name, and the scan
        // stops there.
        if (found) {
            found->end = static_cast<int>(i);
            return found;
        }
        if (sameName(line.name, section))
            found = Block{static_cast<int>(i), static_cast<int>(m_lines.size())};
    }
    return found;
}

std::optional<int> IniFile::scanKey(const Block& block, const QString& key) const
{
    for (int i = block.header + 1; i < block.end; ++i) {
        const Parsed& line = m_lines[i].parsed;
        if (line.kind == Parsed::Entry && sameName(line.name, key))
            return i;
    }
    return std::nullopt;
}

int IniFile::lastEntryLine(const Block& block) const
{
    int last = block.header;
    for (int i = block.header + 1; i < block.end; ++i) {
        if (m_lines[i].parsed.kind != Parsed::Blank)
            last = i;
    }
    return last;
}

void IniFile::insertLines(int at, const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const bool atEnd = at == static_cast<int>(m_lines.size());
    // The old last line had no line break; without an ending of its own the added text must still
    // start on a new line, so it takes the file's usual one.
    if (atEnd && !m_endsWithNewline && !m_lines.empty())
        m_lines.back().hasCr = m_crlf;
    if (atEnd)
        m_endsWithNewline = true;
    m_index.reset();
    m_changed = true;
    std::vector<Line> added;
    added.reserve(texts.size());
    for (const QString& text : texts)
        added.push_back(makeLine(text, m_crlf));
    m_lines.insert(m_lines.begin() + at, added.begin(), added.end());
}

bool IniFile::removeLines(int first, int count)
{
    if (count <= 0)
        return false;
    m_index.reset();
    m_changed = true;
    // The line that now becomes last had another after it, so its line break was in the file and
    // is kept.
    if (first + count == static_cast<int>(m_lines.size()))
        m_endsWithNewline = true;
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + count);
    return true;
}

// The first call scans, and later ones use the index even after a change has dropped it. Though
// const, the call writes m_readOnce and may build m_index, so threads must not read one object at
// the same time. A key without "=" is found, with an empty value.
std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    // One read (the private-profile functions) is cheaper as a scan than with an index.
    const bool scan = !m_index && !m_readOnce;
    m_readOnce = true;
    const std::optional<Block> block = scan ? scanSection(section) : findSection(section);
    if (!block)
        return std::nullopt;
    const std::optional<int> line = scan ? scanKey(*block, key) : findKey(*block, key);
    if (!line)
        return std::nullopt;
    return m_lines[*line].parsed.value;
}

QString IniFile::stringValue(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<QString> found = value(section, key);
    if (!found)
        return defaultValue;
    const QString& text = *found;
    // Only one pair of quotes goes, and the size test keeps a value that is a single quote
    // character, which both starts and ends with it. The default is returned with its quotes.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

QString IniFile::profileString(const QString& section, const QString& key, const QString& defaultValue,
                               int bufferSize) const
{
    return cutToBuffer(stringValue(section, key, withoutTrailingBlanks(defaultValue)), bufferSize);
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
        // The limit is one above the int maximum so that "-2147483648" passes; "2147483648" gets
        // through here and is refused after the sign is applied. Testing after each digit keeps
        // the 64-bit sum from overflowing. "12abc" gives 12, while "-" and "abc" give nothing.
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

// Names are checked before anything changes, so a refusal leaves the contents alone. Blanks around
// the value are written but trimmed again on reading.
bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!validSectionName(section) || !validKey(key) || hasLineBreak(value))
        return false;
    const std::optional<Block> block = scanSection(section);
    if (!block) {
        insertLines(static_cast<int>(m_lines.size()),
                    {u'[' + trimmed(section) + u']', trimmed(key) + u'=' + value});
        return true;
    }
    if (const std::optional<int> line = scanKey(*block, key)) {
        Line& changed = m_lines[*line];
        // The key keeps the spelling it has in the file, but blanks around "=" go: "Port = 1" set
        // to 1 becomes "Port=1" and counts as a change. Identical text leaves m_changed alone, so
        // save() can skip the write.
        const QString text = changed.parsed.name + u'=' + value;
        if (text != changed.text) {
            changed = makeLine(text, changed.hasCr);
            m_index.reset();
            m_changed = true;
        }
        return true;
    }
    insertLines(lastEntryLine(*block) + 1, {trimmed(key) + u'=' + value});
    return true;
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    const std::optional<Block> block = scanSection(section);
    if (!block)
        return false;
    bool removed = false;
    // Going backwards, a removal shifts only lines already visited. Repeats of the key must go as
    // well, or the next one would take effect in place of the first.
    for (int i = block->end - 1; i > block->header; --i) {
        const Parsed& line = m_lines[i].parsed;
        if (line.kind == Parsed::Entry && sameName(line.name, key))
            removed = removeLines(i, 1);
    }
    return removed;
}

bool IniFile::removeSection(const QString& section)
{
    bool removed = false;
    // Removing the first block would bring a later one of the same name into effect, so the search
    // repeats until none is left. Each pass removes at least the heading, which ends the loop.
    while (const std::optional<Block> block = scanSection(section))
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
        const Parsed& line = m_lines[i].parsed;
        // Lines are rebuilt from their parsed parts, so "a = 1" comes out as "a=1"; repeated keys
        // all appear.
        if (line.kind == Parsed::Entry)
            lines.append(line.hasEquals ? line.name + u'=' + line.value : line.name);
    }
    return lines;
}

bool IniFile::setSectionLines(const QString& section, const QStringList& keyValueLines)
{
    if (!validSectionName(section))
        return false;
    // All lines are checked first, so one bad line leaves the section as it was.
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
    const int bodyLines = lastEntryLine(*block) - block->header;
    if (sameTexts(block->header + 1, bodyLines, keyValueLines))
        return true;
    removeLines(block->header + 1, bodyLines);
    insertLines(block->header + 1, keyValueLines);
    return true;
}

// Compares raw text, so "a = 1" differs from "a=1". The count test comes first and keeps the index
// within the block.
bool IniFile::sameTexts(int first, int count, const QStringList& texts) const
{
    if (count != texts.size())
        return false;
    for (int i = 0; i < count; ++i) {
        if (m_lines[first + i].text != texts[i])
            return false;
    }
    return true;
}

// Goes through the lines rather than the index, whose hash has no file order. A repeated name
// keeps its first spelling.
QStringList IniFile::sectionNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (const Line& text : m_lines) {
        if (text.parsed.kind == Parsed::Section)
            appendNewName(names, seen, text.parsed.name);
    }
    return names;
}

// Only the first block of the name is listed, so these are the keys value() can find.
QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const std::optional<Block> block = findSection(section);
    if (!block)
        return names;
    QSet<QString> seen;
    for (int i = block->header + 1; i < block->end; ++i) {
        const Parsed& line = m_lines[i].parsed;
        if (line.kind == Parsed::Entry)
            appendNewName(names, seen, line.name);
    }
    return names;
}

} // namespace platform
