/*
 * Reads the drive's code tables and the version row from the database into memory and looks up
 * texts by code. Both table loaders run the same routine with a different query and column names,
 * and the lookup relies on the ending entry that routine keeps behind the last row. Database
 * errors are caught here and handed to the caller's show function together with the other
 * messages, so loading goes on to its normal return.
 */
#include "comm/CodeTables.h"

#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"

using platform::DaoException;
using platform::Database;
using platform::Recordset;

namespace comm {

namespace {

struct CodeTableSource
{
    QString sql;
    QString codeColumn;
    QString textColumn;
};

const CodeTableSource kErrorMessages = {
    QStringLiteral("Select ErrorMessages.ErrCode,ErrorMessages.ErrMessages From [ErrorMessages]"),
    QStringLiteral("ErrCode"), QStringLiteral("ErrMessages")};

const CodeTableSource kAlarms = {QStringLiteral("Select Alarms.Code,Alarms.Description From [Alarms]"),
                                 QStringLiteral("Code"), QStringLiteral("Description")};

const QString kVersionsQuery = QStringLiteral("SELECT Database,Build,Pelnorix FROM Versions ;");

// Fills the "%d" places of a (translated) text in order; other text, a stray "%"
// included, stays as it is.
QString fillNumbers(QString text, std::initializer_list<int> numbers)
{
    qsizetype from = 0;
    for (const int number : numbers) {
        // The search resumes behind the digits just inserted, so {255, 300} fills "%d of %d" as
        // "255 of 300". Numbers without a place left are dropped.
        const qsizetype place = text.indexOf(QLatin1String("%d"), from);
        if (place < 0)
            break;
        const QString digits = QString::number(number);
        text.replace(place, 2, digits);
        from = place + digits.size();
    }
    return text;
}

void showTableFull(int kept, int read)
{
    const QString text =
        fillNumbers(fw::TranslateText(QStringLiteral("Loaded %d of %d total records")), {kept, read});
    fw::interaction().messageBox(text);
}

void loadCodeTable(Database& db, const CodeTableSource& source, ErrorTable& table, const ShowReport& show)
{
    // Every entry is back to code -1, so a table whose query fails at once is empty rather than
    // stale.
    table = ErrorTable{};
    int kept = 0;
    int read = 0;
    try {
        const std::unique_ptr<Recordset> rs = db.OpenRecordset(source.sql);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            // Rows beyond the cap are still counted, for the total in the message.
            ++read;
            if (kept < kCodeTableRowCap) {
                const int code = rs->GetFieldValue(source.codeColumn).toInt();
                table[kept].text = rs->GetFieldValue(source.textColumn).toString();
                // The code is stored after both fields were read: if reading the text throws, this
                // entry still has -1 and ends the table.
                table[kept].code = code;
                ++kept;
                // kept is at most 255 here, the last index of the array.
                table[kept].code = -1;
            }
        }
    } catch (const DaoException& exception) {
        // The exception is captured by value, so the report does not depend on this catch block
        // still being active.
        show([exception] { ReportDaoException(exception); });
    }
    if (kept == kCodeTableRowCap)
        show([kept, read] { showTableFull(kept, read); });
}

} // namespace

void LoadErrorMessages(Database& db, ErrorTable& table, const ShowReport& show)
{
    loadCodeTable(db, kErrorMessages, table, show);
}

void LoadAlarms(Database& db, ErrorTable& table, const ShowReport& show)
{
    loadCodeTable(db, kAlarms, table, show);
}

std::optional<QString> FindCodeText(const ErrorTable& table, int code)
{
    for (const ErrorTableEntry& entry : table) {
        // The ending entry is tested first, so a search for -1 finds nothing.
        if (entry.code == -1)
            break;
        if (entry.code == code)
            return entry.text;
    }
    return std::nullopt;
}

void ReadVersions(Database& db, QString& dbVersion, QString& build, QString& productVersion,
                  const ShowReport& show)
{
    try {
        const std::unique_ptr<Recordset> rs = db.OpenRecordset(kVersionsQuery);
        if (rs->IsEOF())
            return;
        // The indexes follow the column order in kVersionsQuery; change both together.
        dbVersion = VariantToText(rs->GetFieldValue(0));
        build = VariantToText(rs->GetFieldValue(1));
        productVersion = VariantToText(rs->GetFieldValue(2));
    } catch (const DaoException& exception) {
        show([exception] { ReportDaoException(exception); });
    }
}

} // namespace comm
