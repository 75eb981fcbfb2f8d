#include "parameters/ParametersDoc.h"

#include "app/KPXApp.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "parameters/ParDescription.h"
#include "parameters/ParGroup.h"
#include "parameters/ParametersView.h"
#include "platform/PrivateProfile.h"

namespace {

const QString kSection = QStringLiteral("Parameters");

} // namespace

CParametersDoc::CParametersDoc(QObject* parent)
    : fw::Document(parent)
{
    if (CKPXApp* app = GetKPXApp())
        m_pDB = app->m_pDB.get();
}

int CParametersDoc::findColumn(const QString& header) const
{
    return m_pGrid ? CParametersView::FindColumn(*m_pGrid, header) : -1;
}

QStringList CParametersDoc::ParameterSectionLines() const
{
    const int idCol = findColumn(QStringLiteral("ID"));
    const int valueCol = findColumn(QStringLiteral("Value"));
    QStringList lines;
    if (idCol < 0 || valueCol < 0)
        return lines;
    for (long row = 1; row < m_pGrid->GetRows(); ++row)
        lines << m_pGrid->GetCellText(row, idCol) + QLatin1Char('=') + m_pGrid->GetCellText(row, valueCol);
    return lines;
}

bool CParametersDoc::OnSaveDocument(const QString& path)
{
    if (findColumn(QStringLiteral("ID")) < 0 || findColumn(QStringLiteral("Value")) < 0)
        return false;
    if (!WritePrivateProfileSection(kSection, ParameterSectionLines(), path)) {
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("Error - Cannot save Program")));
        return false;
    }
    return true;
}

bool CParametersDoc::OnOpenDocument(const QString& path)
{
    if (!fw::Document::OnOpenDocument(path))
        return false;
    const int idCol = findColumn(QStringLiteral("ID"));
    const int valueCol = findColumn(QStringLiteral("Value"));
    const int defaultCol = findColumn(QStringLiteral("Default"));
    if (idCol < 0 || valueCol < 0 || defaultCol < 0)
        return false;
    QStringList invalid;
    for (long row = 1; row < m_pGrid->GetRows(); ++row) {
        const QString key = m_pGrid->GetCellText(row, idCol);
        const QString value = GetPrivateProfileString(kSection, key, {}, 512, path);
        std::optional<QString> stored;
        if (!value.isEmpty()) {
            stored = CParametersView::StoredValueText(*m_pGrid, row, value);
            if (!stored)
                invalid << key;
        }
        m_pGrid->SetCellText(row, valueCol, stored.value_or(m_pGrid->GetCellText(row, defaultCol)));
    }
    CParametersView::ReportInvalidValues(invalid);
    return true;
}
