/*
 * Walks a recordset over one column and gathers each name as text. The list lives outside the try
 * block, so rows gathered before an exception survive it.
 */
#include "app/CommandGroups.h"

#include "platform/Database.h"
#include "platform/DatabaseErrors.h"

namespace {
const QString kGroupsQuery = QStringLiteral("SELECT [Commands Group].Name FROM [Commands Group] ");
}

QStringList ReadCommandGroups(platform::Database& db)
{
    QStringList groups;
    try {
        const std::unique_ptr<platform::Recordset> rs = db.OpenRecordset(kGroupsQuery);
        for (; !rs->IsEOF(); rs->MoveNext())
            groups << VariantToText(rs->GetFieldValue(QStringLiteral("Name")));
    } catch (const platform::DaoException& exception) {
        ReportDaoException(exception);
    }
    return groups;
}
