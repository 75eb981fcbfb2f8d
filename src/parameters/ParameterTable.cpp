/*
 * Keeps the parameter rows in memory, fills them from a database table and signals each change.
 * Callers count rows from 1, with 0 meaning no row, so row n is m_rows[n - 1]. Values change
 * through SetValue, while the edited, kept and confirmed flags change through separate methods
 * that all pass through SetConfirmed and so emit confirmedChanged.
 */
#include "parameters/ParameterTable.h"

#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "platform/TextHelpers.h"

#include <utility>

namespace parameters {

namespace {

// The column order must match the Field enum below. DefaultsValue is selected twice, once as the
// value and once as the default, so a freshly loaded row starts at its default.
const QString kFields = QStringLiteral(
    "Parameters.ID,Parameters.NeedRestart,Parameters.DefaultsValue, Parameters.Min, Parameters.Max, "
    "Parameters.Units,  Parameters.DefaultsValue, "
    "Parameters.Description,Parameters.HexNumber,Parameters.[Group],"
    "Parameters.AutoTuning,Parameters.NeedPassword");
const QString kTrue = QStringLiteral("TRUE");

enum Field {
    Id,
    NeedRestart,
    Value,
    Min,
    Max,
    Units,
    Default,
    Description,
    Hex,
    Group,
    AutoTuning,
    NeedPassword
};

ParameterRow RowOf(const QStringList& fields)
{
    // A record with fewer fields than expected gives empty texts instead of an index error.
    const auto field = [&fields](int i) { return i < fields.size() ? fields.at(i) : QString(); };
    ParameterRow row;
    row.key = field(Id);
    row.needRestart = field(NeedRestart) == kTrue;
    row.hex = field(Hex) == kTrue;
    // Reads row.hex by reference, so the flag must be set before the first call. For a hexadecimal
    // row 1290 becomes "0x050A".
    const auto number = [&](int i) {
        return row.hex ? QStringLiteral("0x") + DecimalTextToHex4(field(i)) : field(i);
    };
    row.value = number(Value);
    row.minimum = number(Min);
    row.maximum = number(Max);
    row.units = field(Units);
    row.defaultValue = number(Default);
    row.description = field(Description);
    row.group = field(Group);
    row.autoTuning = field(AutoTuning) == kTrue;
    row.needPassword = field(NeedPassword) == kTrue;
    return row;
}

} // namespace

ParameterTable::ParameterTable(QObject* parent)
    : QObject(parent)
{}

ParameterTable::LoadResult ParameterTable::Load(platform::Database& db, const QString& table, int cap)
{
    // Rows gather here and replace the table's in one step, so listeners get a single rowsReset.
    // If reading fails midway, the rows read so far are still taken over; if opening fails, the
    // table ends up empty.
    std::vector<ParameterRow> rows;
    LoadResult result;
    try {
        const auto rs = db.OpenRecordset(QStringLiteral("Select ") + kFields + QStringLiteral(" From [") +
                                         table + QStringLiteral("]"));
        const int fieldCount = rs->GetFieldCount();
        for (; !rs->IsEOF(); rs->MoveNext(), ++result.total) {
            // Further records are only counted: 250 records with a cap of 200 give loaded 200 and
            // total 250.
            if (result.total >= cap)
                continue;
            QStringList fields;
            for (int i = 0; i < fieldCount; ++i)
                fields << VariantToText(rs->GetFieldValue(i));
            rows.push_back(RowOf(fields));
        }
    } catch (const platform::DaoException& exception) {
        ReportDaoException(exception);
    }
    result.loaded = int(rows.size());
    SetRows(std::move(rows));
    return result;
}

void ParameterTable::SetRows(std::vector<ParameterRow> rows)
{
    m_rows = std::move(rows);
    emit rowsReset();
}

int ParameterTable::FindRow(const QString& key) const
{
    // A linear search; of duplicate keys the first one wins.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

comm::ValueFormat ParameterTable::Format(int row) const
{
    if (!IsRow(row))
        return comm::ValueFormat::Decimal;
    const ParameterRow& r = Row(row);
    // A hexadecimal row's minimum is text such as "0x0000", which toInt() cannot read as decimal,
    // so 0 is passed for it.
    return comm::ValueFormatOf(r.hex, r.hex ? 0 : r.minimum.trimmed().toInt());
}

std::optional<QString> ParameterTable::StoredValueText(int row, const QString& text) const
{
    const comm::ValueFormat format = Format(row);
    // The conversion serves only as a test that the text fits the format; the register data itself
    // is discarded.
    if (!comm::RegisterDataOfValueText(text, format))
        return std::nullopt;
    return comm::NormalisedValueText(text, format);
}

std::optional<QString> ParameterTable::ValueTextWithinLimits(int row, const QString& text) const
{
    const std::optional<QString> stored = StoredValueText(row, text);
    if (!stored || !comm::IsValueTextInRange(*stored, Row(row).minimum, Row(row).maximum, Format(row)))
        return std::nullopt;
    return stored;
}

QString ParameterTable::ParameterValue(const QString& key) const
{
    const int row = key.isEmpty() ? 0 : FindRow(key);
    if (!row)
        return {};
    const ParameterRow& r = Row(row);
    // Drops the "0x" prefix: "0x050A" gives "050A".
    return r.hex ? r.value.right(4) : r.value;
}

QString ParameterTable::Key(int row) const
{
    return IsRow(row) ? Row(row).key : QString();
}

QString ParameterTable::Value(int row) const
{
    return IsRow(row) ? Row(row).value : QString();
}

bool ParameterTable::IsHex(int row) const
{
    return IsRow(row) && Row(row).hex;
}

bool ParameterTable::NeedsPassword(int row) const
{
    return IsRow(row) && Row(row).needPassword;
}

bool ParameterTable::IsEdited(int row) const
{
    return IsRow(row) && Row(row).edited;
}

void ParameterTable::SetValue(int row, const QString& value)
{
    if (!IsRow(row))
        return;
    // Only the text changes; the flags stay as they are, and the caller marks the row separately.
    m_rows[size_t(row - 1)].value = value;
    emit valueChanged(row);
}

void ParameterTable::SetConfirmed(int row, bool confirmed)
{
    if (!IsRow(row))
        return;
    ParameterRow& r = m_rows[size_t(row - 1)];
    r.confirmed = confirmed;
    // Confirming ends both the edit and the kept state. Withdrawing a confirmation leaves these
    // two flags alone, which MarkKept relies on.
    if (confirmed) {
        r.edited = false;
        r.kept = false;
    }
    emit confirmedChanged(row);
}

bool ParameterTable::MarkKept(int row)
{
    if (!IsRow(row))
        return false;
    SetConfirmed(row, false);
    // True only for the first call since kept was last cleared, so a caller can act once per kept
    // row.
    return !std::exchange(m_rows[size_t(row - 1)].kept, true);
}

void ParameterTable::DropChange(int row)
{
    if (!IsRow(row))
        return;
    ParameterRow& r = m_rows[size_t(row - 1)];
    // The flags are cleared before SetConfirmed, so that listeners of confirmedChanged already see
    // their final state.
    r.edited = false;
    r.kept = false;
    SetConfirmed(row, false);
}

void ParameterTable::MarkAllUnconfirmed()
{
    // Emits confirmedChanged once per row; edited and kept survive.
    for (int row = 1; row <= RowCount(); ++row)
        SetConfirmed(row, false);
}

void ParameterTable::MarkChanged(int row)
{
    if (!IsRow(row))
        return;
    ParameterRow& r = m_rows[size_t(row - 1)];
    // A new change replaces an earlier kept state, and both flags are set before the signal goes
    // out.
    r.edited = true;
    r.kept = false;
    SetConfirmed(row, false);
}

void ParameterTable::MarkEdited(int row, bool differsFromDefault)
{
    if (!IsRow(row))
        return;
    // Listeners get confirmedChanged first and rowEdited second, when the row is already marked.
    MarkChanged(row);
    emit rowEdited(row, differsFromDefault);
}

QStringList ParameterTable::SectionLines() const
{
    QStringList lines;
    // One line per row in table order, with the prefix of hexadecimal values kept, as in
    // "Pn50A=0x0064".
    for (const ParameterRow& row : m_rows)
        lines << row.key + QLatin1Char('=') + row.value;
    return lines;
}

} // namespace parameters
