#include "parameters/ParametersDoc.h"

#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "parameters/ParametersView.h"
#include "platform/IniFile.h"
#include "platform/PrivateProfile.h"

namespace {

const QString kSection = QStringLiteral("Parameters");
constexpr int kValueBuffer = 512;

} // namespace

CParametersDoc::CParametersDoc(QObject* parent)
    : fw::Document(parent)
{}

QStringList CParametersDoc::ParameterSectionLines() const
{
    return m_table.SectionLines();
}

bool CParametersDoc::OnSaveDocument(const QString& path)
{
    if (m_table.RowCount() == 0)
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
    if (m_table.RowCount() == 0)
        return false;
    // One read of the file for all rows; values are cut as a 512-character buffer cuts them.
    const platform::IniFile file(path);
    QStringList invalid;
    for (int row = 1; row <= m_table.RowCount(); ++row) {
        const parameters::ParameterRow& r = m_table.Row(row);
        const QString value = file.profileString(kSection, r.key, {}, kValueBuffer);
        std::optional<QString> stored;
        if (!value.isEmpty()) {
            // A value the drive would refuse is named like one that is no value at all.
            stored = m_table.ValueTextWithinLimits(row, value);
            if (!stored)
                invalid << r.key;
        }
        m_table.SetValue(row, stored.value_or(r.defaultValue));
        // The file's value is the project's: a read-back after a store must not replace it unasked.
        if (stored)
            m_table.MarkChanged(row);
    }
    CParametersView::ReportInvalidValues(invalid);
    return true;
}
