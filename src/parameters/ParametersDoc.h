#pragma once

#include "controls/VSFlexGrid.h"
#include "fw/Document.h"
#include "parameters/ParDescription.h"
#include "parameters/ParGroup.h"

#include <QPointer>

namespace platform {
class Database;
}

// The project's parameter values, held in the parameters grid, and the [Parameters] section of
// the project file: one "key=value" line per grid row, in grid order.
class CParametersDoc : public fw::Document
{
    Q_OBJECT
public:
    // The database defaults to the application's.
    explicit CParametersDoc(QObject* parent = nullptr);

    // Reads the section into the grid; a key the file lacks gives its row the default value, and
    // so does a value the row cannot hold (after one message naming the keys).
    // False when the file cannot be read or the grid lacks its "ID", "Value" or "Default" column.
    bool OnOpenDocument(const QString& path) override;
    // Replaces the section with the grid's rows. False when the grid lacks its "ID" or "Value"
    // column, or the file cannot be written (after a message).
    bool OnSaveDocument(const QString& path) override;

    // The section's lines, "key=value" per grid row from row 1.
    QStringList ParameterSectionLines() const;

    platform::Database* m_pDB = nullptr;
    // Set by the panes when they are created.
    QPointer<CParGroup> m_pParGroup;
    QPointer<CVSFlexGrid> m_pGrid;
    QPointer<CParDescription> m_pDescription;

private:
    int findColumn(const QString& header) const;
};
