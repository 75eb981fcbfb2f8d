/*
 * Fills a combo box from a fixed table of drive generations and, on OK, turns the chosen row into
 * a database file name. The build number links the steps: it is the item data in the list, the
 * value kept in the INI file and the key DatabaseName looks up. OnOK updates the application
 * object, if there is one, before it writes the build back.
 */
#include "app/DriveVersionDlg.h"

#include "app/KPXApp.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/AppFolder.h"
#include "platform/FileHelpers.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QLabel>

#include <iterator>

namespace {

struct DriveGeneration
{
    const char* text;
    // Saved in the INI file, so changing a number orphans choices already stored under it.
    int build;
    const char* databaseBaseName;
};

// The newest generation must stay last: PreselectedBuild takes the final row, now 320, when
// nothing is stored.
constexpr DriveGeneration kGenerations[] = {
    {"Drive Version 2.91", 291, "Quintaver_291"},
    {"Drive Versions from 3.0 and less than 3.2", 300, "Quintaver_300"},
    {"Drive Version 3.2 or higher", 320, "Quintaver"},
};

const QString kVersionChoiceSection = QStringLiteral("General");
const QString kKey = QStringLiteral("OpenBuildVer");
// Must differ from each build in the table, since it stands for both a missing INI entry and an
// empty selection.
constexpr int kNoChoice = -1;

const char* const kExplanation =
    "Select the drive version that you are going to work with.(See drive version sticker)\n\n"
    "If the drive version is not known it is recommended to do the following sequence:\n"
    "1) Select arbitrary drive version.\n"
    "2) Try to establish communication with the drive.\n"
    "3) See the drive version (System Information).\n"
    "4) Close and open the software with the suitable drive version.\n";

const DriveGeneration* generationOf(int build)
{
    for (const DriveGeneration& generation : kGenerations) {
        if (generation.build == build)
            return &generation;
    }
    return nullptr;
}

} // namespace

CDriveVersionDlg::CDriveVersionDlg(QWidget* parent)
    : fw::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Drive Version Selection"));
    fw::FormBuilder form(*this);
    form.AddLabel(res::IDC_DRIVE_VERSION_TEXT, QString());
    m_cbVersion = form.AddComboBox(res::IDC_DRIVE_VERSION_LIST);
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}});
}

bool CDriveVersionDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    SetDlgItemText(res::IDC_DRIVE_VERSION_TEXT, fw::TranslateText(QString::fromLatin1(kExplanation)));

    m_cbVersion->clear();
    for (const DriveGeneration& generation : kGenerations)
        m_cbVersion->addItem(fw::TranslateText(QString::fromLatin1(generation.text)), generation.build);

    // For a stored build that the table lacks, findData returns -1, which leaves the box with
    // nothing selected.
    m_cbVersion->setCurrentIndex(m_cbVersion->findData(PreselectedBuild()));

    if (CKPXApp* application = GetKPXApp())
        application->m_translator.TranslateWindow(this);
    return true;
}

int CDriveVersionDlg::PreselectedBuild()
{
    const int stored = GetPrivateProfileInt(kVersionChoiceSection, kKey, kNoChoice, platform::IniFilePath());
    return stored == kNoChoice ? std::end(kGenerations)[-1].build : stored;
}

// Build 300 with language "ger" gives Quintaver_300GER.mdb if the folder holds that file,
// otherwise plain Quintaver_300. The folder must end with a separator, because the file name is
// appended to it directly.
QString CDriveVersionDlg::DatabaseName(int build, const QString& currentName, const QString& language,
                                       const QString& folder)
{
    QString name = currentName;
    QString baseName = currentName;
    if (const DriveGeneration* generation = generationOf(build)) {
        baseName = QString::fromLatin1(generation->databaseBaseName);
        name = baseName;
    }
    if (!language.isEmpty()) {
        // Named in capitals as the dictionary is, whatever the case the setting was written in.
        const QString languageName = baseName + language.toUpper() + QStringLiteral(".mdb");
        if (FileExists(folder + languageName))
            name = languageName;
    }
    return name;
}

void CDriveVersionDlg::OnOK()
{
    const int index = m_cbVersion->currentIndex();
    // With nothing selected the build is -1: DatabaseName then finds no row and starts from the
    // current name, and the -1 written below reads back as no choice.
    const int build = index >= 0 ? m_cbVersion->itemData(index).toInt() : kNoChoice;

    if (CKPXApp* application = GetKPXApp())
        application->m_strDBName = DatabaseName(build, application->m_strDBName, application->m_szLanguage,
                                                application->m_szAppFolder);

    WritePrivateProfileString(kVersionChoiceSection, kKey, QString::number(build), platform::IniFilePath());
    EndDialog(fw::IDOK);
}
