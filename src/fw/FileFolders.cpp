/*
 * Chooses the folder in which a file dialog starts and remembers the folder of the file chosen.
 * RunFileDialog ties it together: it asks for the start folder, runs the dialog and stores the
 * result under the kind. The free functions use the live application's FileFolders and still work
 * without one.
 */
#include "fw/FileFolders.h"

#include "fw/Application.h"
#include "fw/Interaction.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace fw {

namespace {

const QString kGroup = QStringLiteral("File Folders");

// Makes "VUZ" and "vuz" share one entry.
QString keyOf(const QString& kind)
{
    return kind.toLower();
}

} // namespace

QString FileFolders::StartFolder(const QString& kind) const
{
    // A remembered folder that no longer exists is passed over but not forgotten, so it counts
    // again once it is back.
    const QString remembered = m_folders.value(keyOf(kind));
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    if (!m_projectFolder.isEmpty() && QFileInfo(m_projectFolder).isDir())
        return m_projectFolder;
    return QDir::homePath();
}

void FileFolders::Remember(const QString& kind, const QString& file)
{
    // "/data/a.log" stores "/data"; a relative name is resolved against the current directory.
    if (!file.isEmpty())
        m_folders.insert(keyOf(kind), QFileInfo(file).absolutePath());
}

void FileFolders::Read(QSettings& settings)
{
    settings.beginGroup(kGroup);
    for (const QString& kind : settings.childKeys())
        m_folders.insert(keyOf(kind), settings.value(kind).toString());
    settings.endGroup();
}

void FileFolders::Write(QSettings& settings) const
{
    settings.beginGroup(kGroup);
    for (auto folder = m_folders.cbegin(); folder != m_folders.cend(); ++folder)
        settings.setValue(folder.key(), folder.value());
    settings.endGroup();
}

FileFolders* fileFolders()
{
    Application* application = app();
    return application ? &application->Folders() : nullptr;
}

QString StartFolder(const QString& kind)
{
    const FileFolders* folders = fileFolders();
    return folders ? folders->StartFolder(kind) : QDir::homePath();
}

void RememberFolder(const QString& kind, const QString& file)
{
    if (FileFolders* folders = fileFolders())
        folders->Remember(kind, file);
}

QString RunFileDialog(QFileDialog& dialog, const QString& kind, const QString& proposedName)
{
    const QString folder = StartFolder(kind);
    dialog.setDirectory(folder);
    // The full path ties the proposed name to the start folder.
    if (!proposedName.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposedName));
    // Cancelling returns before RememberFolder, so the earlier folder is kept.
    if (interaction().runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    RememberFolder(kind, chosen);
    return chosen;
}

} // namespace fw
