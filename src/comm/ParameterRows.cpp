/*
 * Finds the row of a register and converts between a row's value text and the drive's four data
 * digits, using the row's own format in both directions.
 */
#include "comm/ParameterRows.h"

#include "comm/ParameterDownload.h"

namespace comm {

int RowOfRegister(const ParameterRows& rows, const QString& address)
{
    // Rows without a key are passed over, since RegisterOf would turn an empty key into "0000" and
    // match Pn000.
    for (int row = 1; row <= rows.RowCount(); ++row) {
        const QString key = rows.Key(row);
        if (!key.isEmpty() && ParameterDownload::RegisterOf(key).compare(address, Qt::CaseInsensitive) == 0)
            return row;
    }
    return 0;
}

std::optional<QString> RowRegisterData(const ParameterRows& rows, int row)
{
    return RegisterDataOfValueText(rows.Value(row), rows.Format(row));
}

void TakeDriveValue(ParameterRows& rows, int row, const QString& data)
{
    const std::optional<QString> text = ValueTextOfRegisterData(data, rows.Format(row));
    // Data that is not four hexadecimal digits leaves the old value in place and marks the row.
    rows.SetConfirmed(row, text.has_value());
    if (text)
        rows.SetValue(row, *text);
}

} // namespace comm
