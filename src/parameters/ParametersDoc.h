#pragma once

#include "controls/VSFlexGrid.h"
#include "fw/Document.h"
#include "parameters/ParDescription.h"
#include "parameters/ParGroup.h"
#include "parameters/ParameterTable.h"

#include <QPointer>

// The project's parameter values (the table the parameters grid shows) and the [Parameters] section of
// the project file: one "key=value" line per row, in display order.
class CParametersDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CParametersDoc(QObject* parent = nullptr);

    // Reads the section into the table; a key the file lacks gives its row the default value, and
    // so does a value the row cannot hold (after one message naming the keys).
    // False when the file cannot be read or the table has no rows.
    bool OnOpenDocument(const QString& path) override;
    // Replaces the section with the table's rows. False when the table has no rows, or the file
    // cannot be written (after a message).
    bool OnSaveDocument(const QString& path) override;

    // The section's lines, "key=value" per row.
    QStringList ParameterSectionLines() const;

    parameters::ParameterTable& Table() { return m_table; }
    const parameters::ParameterTable& Table() const { return m_table; }

    // Set by the panes when they are created.
    QPointer<CParGroup> m_pParGroup;
    QPointer<CVSFlexGrid> m_pGrid;
    QPointer<CParDescription> m_pDescription;

private:
    parameters::ParameterTable m_table;
};
