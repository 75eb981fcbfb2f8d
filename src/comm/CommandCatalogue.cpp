/*
 * Reads the commands and their argument descriptions from the database into plain records and
 * searches the result. LoadCommands walks the command rows; readCommandRow turns a row into a
 * CommandDefinition and asks ArgumentRecords for each argument it counts, which reads the whole
 * argument table at the first request and answers from a hash after that. LoadCommandArgument
 * queries a single name directly instead, but both ways pass through readArgumentRow, which hands
 * "List" arguments to ParseArgumentList. A DaoException is caught inside the load functions and
 * turned into a report, so callers see shorter results instead. The two Find functions work on the
 * filled list alone.
 */
#include "comm/CommandCatalogue.h"

#include "platform/Database.h"
#include "platform/DatabaseErrors.h"

#include <QHash>

#include <climits>
#include <cstdint>

using platform::DaoException;
using platform::Database;
using platform::Recordset;

namespace comm {

namespace {

const QString kCommandsQuery = QStringLiteral(
    "Select Commands.Name, Commands.[Op-Code], Commands.[Group], Commands.Description, Commands.ArgNumber, "
    "Commands.Immediate, Commands.Program, Commands.Sequential, Commands.Arg1, Commands.Arg2, Commands.Arg3, "
    "Commands.Arg4, Commands.Arg5,Commands.Arg6,Commands.Color From [Commands]ORDER BY Commands.Name;");

const QString kArgumentQuery = QStringLiteral("Select * From [Command Arguments] WHERE ArgName=?");
const QString kAllArgumentsQuery = QStringLiteral("Select * From [Command Arguments]");

const QString kListType = QStringLiteral("List");

QString textField(const Recordset& rs, const QString& name)
{
    return rs.GetFieldValue(name).toString();
}

int intField(const Recordset& rs, const QString& name)
{
    return rs.GetFieldValue(name).toInt();
}

// Yes/no columns are kept sign-extended: true is -1.
int yesNoField(const Recordset& rs, const QString& name)
{
    return rs.GetFieldValue(name).toBool() ? -1 : 0;
}

QString argumentColumn(int number)
{
    return QStringLiteral("Arg") + QString::number(number);
}

// The C library's atoi, except that a value out of range saturates instead of
// being undefined.
int leadingInteger(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || (text[pos] >= u'\t' && text[pos] <= u'\r')))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    std::int64_t magnitude = 0;
    // One more than INT_MAX, so that the magnitude of INT_MIN still fits: "-2147483648" comes out
    // exact, while "2147483648" is cut to INT_MAX below. Clamping after each digit also keeps the
    // 64-bit product from overflowing on long digit strings.
    constexpr std::int64_t limit = std::int64_t(INT_MAX) + 1;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        magnitude = magnitude * 10 + (text[pos].unicode() - u'0');
        if (magnitude > limit)
            magnitude = limit;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

QStringView withoutLeadingBlanks(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    return text.mid(pos);
}

// Fields are overwritten one by one, so an exception from a later column leaves the earlier ones
// already replaced. The list column has to be read before the parse, which works in place on
// out.list.
void readArgumentRow(const Recordset& rs, CommandListRecord& out)
{
    out.argumentName = textField(rs, QStringLiteral("ArgName"));
    out.physicalType = textField(rs, QStringLiteral("Physical Type"));
    out.logicalType = textField(rs, QStringLiteral("Logical Type"));
    out.description = textField(rs, QStringLiteral("Description"));
    out.units = textField(rs, QStringLiteral("Units"));
    out.required = yesNoField(rs, QStringLiteral("Required"));
    out.list = textField(rs, QStringLiteral("List"));
    out.minimum = intField(rs, QStringLiteral("Min"));
    out.maximum = intField(rs, QStringLiteral("Max"));
    if (out.logicalType == kListType)
        ParseArgumentList(out);
}

// The argument records by name as the look-up of one name gives them: names compare as the column
// does (letter case ignored for A to Z only), at most kCommandRowCap rows a name, a later row over an
// earlier one, and a failing row ends its name (reported once). The table is read in one query, when
// the first argument is asked for.
class ArgumentRecords
{
public:
    ArgumentRecords(Database& db, const ShowReport& show)
        : m_db(db)
        , m_show(show)
    {}

    CommandListRecord Find(const QString& argName)
    {
        if (!m_loaded)
            load();
        // A copy is returned; a name without rows yields a default Entry and so an empty record,
        // not an error.
        return m_records.value(key(argName)).record;
    }

private:
    struct Entry
    {
        CommandListRecord record;
        int rows = 0;
        bool ended = false;
    };

    static QString key(const QString& name)
    {
        QString folded = name;
        for (QChar& c : folded) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
        }
        return folded;
    }

    void readRow(const Recordset& rs)
    {
        // This read is outside the try: if the name itself cannot be read there is no entry to
        // end, and the exception stops the whole read in load().
        Entry& entry = m_records[key(textField(rs, QStringLiteral("ArgName")))];
        if (entry.ended || entry.rows >= kCommandRowCap)
            return;
        ++entry.rows;
        try {
            readArgumentRow(rs, entry.record);
        } catch (const DaoException& exception) {
            entry.ended = true;
            m_show([exception] { ReportDaoException(exception); });
        }
    }

    void load()
    {
        // Set before the query, so a table that cannot be opened is tried and reported once, not
        // again for each argument.
        m_loaded = true;
        try {
            const std::unique_ptr<Recordset> rs = m_db.OpenRecordset(kAllArgumentsQuery);
            for (; !rs->IsEOF(); rs->MoveNext())
                readRow(*rs);
        } catch (const DaoException& exception) {
            m_show([exception] { ReportDaoException(exception); });
        }
    }

    Database& m_db;
    const ShowReport& m_show;
    bool m_loaded = false;
    QHash<QString, Entry> m_records;
};

CommandDefinition readCommandRow(ArgumentRecords& arguments, const Recordset& rs)
{
    CommandDefinition command;
    command.name = textField(rs, QStringLiteral("Name"));
    command.opCode = intField(rs, QStringLiteral("Op-Code"));
    command.group = textField(rs, QStringLiteral("Group"));
    command.description = textField(rs, QStringLiteral("Description"));
    command.argumentCount = intField(rs, QStringLiteral("ArgNumber"));
    command.immediate = yesNoField(rs, QStringLiteral("Immediate"));
    command.program = yesNoField(rs, QStringLiteral("Program"));
    command.sequential = yesNoField(rs, QStringLiteral("Sequential"));
    // All six names are kept whatever the count; name i comes from column i + 1. With
    // argumentCount 2, the loop further down fills arguments[1] and arguments[2] from Arg1 and
    // Arg2 and leaves the other slots empty.
    for (int i = 0; i < kMaxArguments; ++i)
        command.argumentNames[i] = textField(rs, argumentColumn(i + 1));
    command.color = intField(rs, QStringLiteral("Color"));
    // A count above six fails on the missing "Arg7" column before any slot past 6 is touched.
    for (int i = 1; i <= command.argumentCount; ++i)
        command.arguments[i] = arguments.Find(textField(rs, argumentColumn(i)));
    return command;
}

} // namespace

void LoadCommands(Database& db, QList<CommandDefinition>& catalogue, const ShowReport& show)
{
    catalogue.clear();
    try {
        const std::unique_ptr<Recordset> rs = db.OpenRecordset(kCommandsQuery);
        ArgumentRecords arguments(db, show);
        for (int seen = 0; !rs->IsEOF() && seen < kCommandRowCap; ++seen) {
            catalogue.append(readCommandRow(arguments, *rs));
            rs->MoveNext();
        }
    } catch (const DaoException& exception) {
        show([exception] { ReportDaoException(exception); });
    }
}

// Nothing is cleared first: without a matching row, or when the query fails, out keeps what the
// caller passed in.
void LoadCommandArgument(Database& db, const QString& argName, CommandListRecord& out)
{
    try {
        const std::unique_ptr<Recordset> rs = db.OpenRecordset(kArgumentQuery, {argName});
        for (int seen = 0; !rs->IsEOF() && seen < kCommandRowCap; ++seen) {
            readArgumentRow(*rs, out);
            rs->MoveNext();
        }
    } catch (const DaoException& exception) {
        ReportDaoException(exception);
    }
}

// Example: "|Off=0|On=1" loses its leading bar, gives the items {Off, 0} and {On, 1} and leaves
// list as "Off|On". The parse ends at the first remainder without "=" or after 20 items; unused
// items stay empty with value 0. The values are gone from list afterwards, so a second run cannot
// restore them.
void ParseArgumentList(CommandListRecord& record)
{
    if (record.logicalType != kListType)
        return;
    // rest is a view, so it needs this separate string to point into: record.list is cleared and
    // rebuilt while the views are still read.
    const QString source = record.list;
    QStringView rest = withoutLeadingBlanks(source);
    if (rest.startsWith(u'|'))
        rest = rest.mid(1);
    record.list.clear();
    // Items of an earlier parse must not outlive it.
    record.items.fill(CommandListItem{});

    for (int i = 0; i < kListItemCapacity; ++i) {
        qsizetype equal = rest.indexOf(u'=');
        if (equal < 0)
            break;
        // Of a run of equals signs the last one separates, so "a==5" gives the text "a=" and the
        // value 5.
        while (equal + 1 < rest.size() && rest[equal + 1] == u'=')
            ++equal;
        CommandListItem& item = record.items[i];
        item.text = rest.left(equal).toString();
        record.list += item.text;
        const qsizetype bar = rest.indexOf(u'|', equal + 1);
        if (bar < 0) {
            item.value = leadingInteger(rest.mid(equal + 1));
            break;
        }
        record.list += u'|';
        item.value = leadingInteger(rest.mid(equal + 1, bar - equal - 1));
        rest = rest.mid(bar + 1);
    }
}

int FindCommand(const QList<CommandDefinition>& catalogue, CommandDefinition& out, int opCode)
{
    // The first match in list order wins; after LoadCommands that is name order, so of commands
    // sharing an op-code the first by name is found.
    for (const CommandDefinition& command : catalogue) {
        if (command.opCode == opCode) {
            out = command;
            return 1;
        }
    }
    out = CommandDefinition{};
    return 0;
}

int FindCommandByName(const QList<CommandDefinition>& catalogue, CommandDefinition& out, const QString& name)
{
    for (const CommandDefinition& command : catalogue) {
        if (command.name.compare(name, Qt::CaseInsensitive) == 0) {
            out = command;
            return 1;
        }
    }
    out = CommandDefinition{};
    return 0;
}

} // namespace comm
