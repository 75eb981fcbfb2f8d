#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {

// An INI file held in memory: load once, read and change many keys, save once.
// Keeps the file's lines as they are, so that a save changes only the lines that
// were changed. Names compare without letter case; the first section and the
// first key of a name win. See PrivateProfile.h for the rules of the format.
class IniFile
{
public:
    // Larger files are not read: no file the program writes comes near this size.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    IniFile() = default;
    // Loads the file; a missing or unreadable file gives an empty one.
    explicit IniFile(const QString& filePath);

    // False (and empty contents) when the file is missing, cannot be read or is larger than MaxFileSize.
    bool load(const QString& filePath);
    // The last load found a file over MaxFileSize.
    bool tooLarge() const { return m_tooLarge; }
    // Writes a temporary file and renames it over the file; false leaves the old file as it was. A file
    // that exists but could not be loaded is never replaced by what was read of it (nothing). Nothing
    // was changed since the load and the file is still there: it is left as it is (it may hold what
    // another program wrote since).
    bool save() const;
    bool saveAs(const QString& filePath);
    QString filePath() const { return m_filePath; }

    // The trimmed value (quotes kept), or nothing when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // The value as GetPrivateProfileString gives it (surrounding double quotes removed).
    QString stringValue(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The same, and cut as a buffer of bufferSize characters cuts it (at most bufferSize - 1; empty for
    // bufferSize < 1); a default loses its trailing blanks. For a reader that goes key by key.
    QString profileString(const QString& section, const QString& key, const QString& defaultValue,
                          int bufferSize) const;
    int intValue(const QString& section, const QString& key, int defaultValue) const;

    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    QStringList sectionLines(const QString& section) const;
    bool setSectionLines(const QString& section, const QStringList& keyValueLines);
    QStringList sectionNames() const;
    // True when the file has at least one of the sections (letter case aside).
    bool hasAnySection(const QStringList& sections) const;
    QStringList keys(const QString& section) const;

    // The value rules of GetPrivateProfileInt, on any text.
    static std::optional<int> leadingInt(const QString& text);

private:
    // What a line is to the format.
    struct Parsed
    {
        enum Kind { Blank, Comment, Section, Entry, Other } kind = Blank;
        QString name;  // section name or key
        QString value; // entry value, trimmed
        bool hasEquals = false;
    };
    struct Line
    {
        QString text;
        bool hasCr = false; // the line ended with CR LF
        Parsed parsed;
    };
    struct Block
    {
        int header = -1; // index of the section line
        int end = 0;     // one past the last line of its body
    };
    // Lookups for reading: the first block of each section name and its first line
    // of each key, by case-folded name. Rebuilt after a change.
    struct Index
    {
        QHash<QString, Block> sections;
        QHash<QString, QHash<QString, int>> keys;
    };

    static Parsed parse(const QString& text);
    static Line makeLine(const QString& text, bool hasCr);
    const Index& index() const;
    std::optional<Block> findSection(const QString& section) const;
    std::optional<int> findKey(const Block& block, const QString& key) const;
    std::optional<Block> scanSection(const QString& section) const;
    std::optional<int> scanKey(const Block& block, const QString& key) const;
    int lastEntryLine(const Block& block) const;
    void insertLines(int at, const QStringList& texts);
    bool removeLines(int first, int count);
    bool sameTexts(int first, int count, const QStringList& texts) const;
    QByteArray encoded() const;
    bool unchangedSinceLoad() const;

    QString m_filePath;
    std::vector<Line> m_lines;
    bool m_endsWithNewline = true;
    bool m_crlf = true;
    bool m_utf8 = false;
    bool m_utf8Bom = false;
    mutable std::optional<Index> m_index;
    mutable bool m_readOnce = false;
    bool m_tooLarge = false;
    bool m_unreadable = false; // the file exists but its contents were not loaded
    bool m_loaded = false;     // m_filePath was read
    bool m_changed = false;    // since the load
};

} // namespace platform
