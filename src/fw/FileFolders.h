#pragma once

#include <QMap>
#include <QString>

class QFileDialog;
class QSettings;

namespace fw {

// Where the program's file dialogs start. A kind of file is named by its extension ("VUZ", "log", "pdf"):
// its dialogs start in the folder a file of that kind was last chosen in, else in the open project's
// folder, else in the user's home folder; never in the folder the program happened to be started from.
class FileFolders
{
public:
    // The open project's folder; empty while no project has a file.
    void SetProjectFolder(const QString& folder) { m_projectFolder = folder; }
    QString StartFolder(const QString& kind) const;
    // A file of the kind was chosen: its folder is where the next dialog of the kind starts.
    void Remember(const QString& kind, const QString& file);

    // The folders are kept in the application's profile, group "File Folders".
    void Read(QSettings& settings);
    void Write(QSettings& settings) const;

private:
    QString m_projectFolder;
    QMap<QString, QString> m_folders; // by kind, in lower case
};

// The live application's folders, or nullptr.
FileFolders* fileFolders();
// The kind's start folder (the user's home folder without a live application).
QString StartFolder(const QString& kind);
void RememberFolder(const QString& kind, const QString& file);

// Runs the file dialog through the interaction service, started in the folder of its kind with the proposed
// file name (for a save) selected. The chosen file, or an empty text when the user cancelled; the file's
// folder is remembered for the kind.
QString RunFileDialog(QFileDialog& dialog, const QString& kind, const QString& proposedName = {});

} // namespace fw
