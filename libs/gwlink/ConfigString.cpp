/*
 * Parses a configuration text in one pass into groups and pairs that are kept as offsets, not
 * copies, so a lookup can cut out the bytes and an edit can splice the text at an exact place.
 * Reading and changing a value both start with a fresh parse, so a malformed text is refused as a
 * whole before a name is looked up in it. Nothing is cached between calls, and the offsets hold
 * only for the text they were parsed from.
 */
#include "gwlink/ConfigString.h"

#include "gwlink/TextRules.h"

#include <optional>
#include <vector>

namespace gwlink::config {

namespace {

// Half-open range of offsets into the parsed text; begin equals end for an empty value.
struct Span
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

struct Pair
{
    Span key;
    Span value;
    bool terminated = true;
};

struct Group
{
    Span name;
    std::vector<Pair> pairs;
    qsizetype end = 0; // where the next pair of this group would go
};

QByteArrayView slice(QByteArrayView text, Span span)
{
    return text.sliced(span.begin, span.end - span.begin);
}

// ':' passes here because a group name may contain it; readPair() stops a key at the first ':',
// and isValidKeyName() refuses it.
bool isNameCharacter(char c)
{
    return !isControl(c) && c != '[' && c != ']' && c != ';';
}

// Reads one KEY:VALUE pair at pos; nullopt when the text is not one.
std::optional<Pair> readPair(QByteArrayView text, qsizetype& pos)
{
    Pair pair;
    pair.key.begin = pos;
    while (pos < text.size() && text[pos] != ':') {
        if (!isNameCharacter(text[pos]))
            return std::nullopt;
        ++pos;
    }
    // Refuses a key that runs to the end of the text without a ':' and a key with no characters.
    if (pos == text.size() || pos == pair.key.begin)
        return std::nullopt;
    // In "[A]K:12;" the pair starts at 3: the key is 3 to 4, the value 5 to 7, and pos ends at 8,
    // behind the ';'.
    pair.key.end = pos++;
    pair.value.begin = pos;
    while (pos < text.size() && text[pos] != ';') {
        if (isControl(text[pos]))
            return std::nullopt;
        ++pos;
    }
    pair.value.end = pos;
    pair.terminated = pos < text.size();
    if (pair.terminated)
        ++pos;
    return pair;
}

// An empty text parses to an empty list, which still counts as success. A '[' opens a group only
// where a pair could start; inside a value it is plain text, since readPair() runs on to the next
// ';'.
std::optional<std::vector<Group>> parse(QByteArrayView text)
{
    std::vector<Group> groups;
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '[')
            return std::nullopt;
        Group group;
        group.name.begin = ++pos;
        while (pos < text.size() && text[pos] != ']') {
            if (!isNameCharacter(text[pos]))
                return std::nullopt;
            ++pos;
        }
        if (pos == text.size() || pos == group.name.begin)
            return std::nullopt;
        group.name.end = pos++;
        while (pos < text.size() && text[pos] != '[') {
            auto pair = readPair(text, pos);
            if (!pair)
                return std::nullopt;
            group.pairs.push_back(*pair);
        }
        group.end = pos;
        groups.push_back(std::move(group));
    }
    return groups;
}

struct Found
{
    const Group* group = nullptr;
    const Pair* pair = nullptr;
};

// The search goes on through later groups of the same name until one has the key. Without a hit on
// the key, found.group stays at the first group of that name, which is where setValue() adds the
// pair. The pointers lead into groups, so the vector must outlive the result.
Found find(QByteArrayView text, const std::vector<Group>& groups, QByteArrayView group, QByteArrayView key)
{
    Found found;
    for (const Group& g : groups) {
        if (!sameName(slice(text, g.name), group))
            continue;
        if (!found.group)
            found.group = &g;
        for (const Pair& p : g.pairs) {
            if (sameName(slice(text, p.key), key)) {
                found.group = &g;
                found.pair = &p;
                return found;
            }
        }
    }
    return found;
}

QByteArray pairText(QByteArrayView key, QByteArrayView value)
{
    return key.toByteArray() + ':' + value.toByteArray() + ';';
}

} // namespace

bool isValidGroupName(QByteArrayView name)
{
    if (name.isEmpty())
        return false;
    for (char c : name) {
        if (!isNameCharacter(c))
            return false;
    }
    return true;
}

bool isValidKeyName(QByteArrayView name)
{
    return isValidGroupName(name) && !name.contains(':');
}

bool isValidValue(QByteArrayView value)
{
    for (char c : value) {
        if (isControl(c) || c == ';')
            return false;
    }
    return true;
}

GwlResult validate(QByteArrayView text)
{
    if (text.size() > MaxLength)
        return gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_TOO_LONG);
    return parse(text) ? GWL_OK : gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED);
}

GwlResult value(QByteArrayView text, QByteArrayView group, QByteArrayView key, QByteArray* out)
{
    const auto groups = parse(text);
    if (!groups)
        return gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED);
    const Found found = find(text, *groups, group, key);
    if (!found.pair)
        return gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_KEY_NOT_FOUND);
    *out = slice(text, found.pair->value).toByteArray();
    return GWL_OK;
}

GwlResult setValue(QByteArray& text, QByteArrayView group, QByteArrayView key, QByteArrayView value)
{
    if (!isValidGroupName(group) || !isValidKeyName(key))
        return gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_BAD_NAME);
    if (!isValidValue(value))
        return gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_BAD_VALUE);
    const auto groups = parse(text);
    if (!groups)
        return gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED);

    // The edit is made on a copy, so a result that is too long leaves the caller's text as it was.
    // The offsets from text fit the copy because it gets just one edit.
    QByteArray changed = text;
    const Found found = find(text, *groups, group, key);
    if (found.pair) {
        changed.replace(found.pair->value.begin, found.pair->value.end - found.pair->value.begin,
                        value.toByteArray());
    } else {
        // Only the last pair of the text can lack its ';'.
        const bool lastPairOpen =
            !groups->empty() && !groups->back().pairs.empty() && !groups->back().pairs.back().terminated;
        // Adding X:2 to group A of "[A]K:1" inserts at 6, the end of the text, so a ';' goes first
        // and the result is "[A]K:1;X:2;". An insert further forward needs none, as the pair
        // before it is already closed.
        const qsizetype at = found.group ? found.group->end : text.size();
        QByteArray insert = (lastPairOpen && at == text.size()) ? QByteArray(";") : QByteArray();
        if (!found.group)
            insert += '[' + group.toByteArray() + ']';
        insert += pairText(key, value);
        changed.insert(at, insert);
    }
    if (changed.size() > MaxLength)
        return gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_TOO_LONG);
    text = changed;
    return GWL_OK;
}

} // namespace gwlink::config
