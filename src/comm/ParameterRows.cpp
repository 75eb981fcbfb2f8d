#include "comm/ParameterRows.h"

#include "comm/ParameterDownload.h"

namespace comm {

int RowOfRegister(const ParameterRows& rows, const QString& address)
{
    for (int row = 1; row <= rows.RowCount(); ++row) {
        const QString key = rows.Key(row);
        if (!key.isEmpty() && ParameterDownload::RegisterOf(key).compare(address, Qt::CaseInsensitive) == 0)
            return row;
    }
    return 0;
}

QString RowValueText(const QString& data, bool hex)
{
    if (hex)
        return QStringLiteral("0x") + data.toUpper();
    return QString::number(data.toUInt(nullptr, 16));
}

void TakeDriveValue(ParameterRows& rows, int row, const QString& data)
{
    rows.SetConfirmed(row, true);
    rows.SetValue(row, RowValueText(data, rows.IsHex(row)));
}

} // namespace comm
