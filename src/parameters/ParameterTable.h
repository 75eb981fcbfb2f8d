#pragma once

#include "comm/ParameterRows.h"
#include "comm/ParameterValueText.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace parameters {

// One catalogue parameter of the project: its value text and whether the drive holds it, with what
// the catalogue says of it. Numbers of hexadecimal parameters are "0x" and four digits.
struct ParameterRow
{
    QString key; // "Pn" and three hexadecimal digits
    QString value;
    QString minimum;
    QString maximum;
    QString units;
    QString defaultValue;
    QString description;
    QString group;
    bool needRestart = false;
    bool hex = false;
    bool autoTuning = false;
    bool needPassword = false;
    bool confirmed = false; // the value is the drive's (no "*" mark)
    bool edited = false;    // the project's value (typed, wizard, file) the drive has neither given nor taken
    bool kept = false;      // edited, and a read-back has kept it over the drive's value since
};

// The project's parameter values: one row per catalogue parameter in display order, which is the
// download and save order. The parameters grid shows it; the transfers, the edit window and the project
// file read and change it through here. Rows are numbered from 1, as the grid numbers them.
class ParameterTable : public QObject, public comm::ParameterRows
{
    Q_OBJECT
public:
    explicit ParameterTable(QObject* parent = nullptr);

    struct LoadResult
    {
        int loaded = 0;
        int total = 0; // records of the table, also those beyond the cap
    };
    // Replaces the rows with the catalogue table's first cap records; a database error is reported.
    LoadResult Load(platform::Database& db, const QString& table, int cap);
    void SetRows(std::vector<ParameterRow> rows);

    const ParameterRow& Row(int row) const { return m_rows.at(size_t(row - 1)); }
    bool IsRow(int row) const { return row >= 1 && row <= RowCount(); }
    // The row of a key (letter case ignored), or 0.
    int FindRow(const QString& key) const;
    // The text in the stored form of the row's format, or nothing when the row cannot hold it.
    std::optional<QString> StoredValueText(int row, const QString& text) const;
    // As StoredValueText, and nothing when the value lies outside the row's Min and Max.
    std::optional<QString> ValueTextWithinLimits(int row, const QString& text) const;
    // The value's four digits without "0x" on a hexadecimal row; empty for an unknown key.
    QString ParameterValue(const QString& key) const;

    // comm::ParameterRows
    int RowCount() const override { return int(m_rows.size()); }
    QString Key(int row) const override;
    QString Value(int row) const override;
    comm::ValueFormat Format(int row) const override;
    bool IsHex(int row) const;
    bool NeedsPassword(int row) const override;
    bool IsEdited(int row) const override;
    void SetValue(int row, const QString& value) override;
    void SetConfirmed(int row, bool confirmed) override;
    bool MarkKept(int row) override;
    void DropChange(int row) override;

    // Every value is no longer the drive's (going off-line).
    void MarkAllUnconfirmed();
    // The value was changed by the user or taken from the project file: no longer the drive's, and kept
    // over a read-back until it has been written.
    void MarkChanged(int row);
    // As MarkChanged, with the colours of a value that differs from the default or not.
    void MarkEdited(int row, bool differsFromDefault);

    // "key=value" per row, the project's [Parameters] section.
    QStringList SectionLines() const;

signals:
    void rowsReset();
    void valueChanged(int row);
    void confirmedChanged(int row);
    void rowEdited(int row, bool differsFromDefault);

private:
    std::vector<ParameterRow> m_rows;
};

} // namespace parameters
