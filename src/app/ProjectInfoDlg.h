#pragma once

#include "fw/Dialog.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// The open project's information: name, version, author and a multi-line description, kept in the
// project file's [ProjectInfo] section, with the file's last-update date and time on show.
class CProjectInfoDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr int kNameLimit = 35;
    static constexpr int kDescriptionLimit = 5120;

    explicit CProjectInfoDlg(QWidget* parent = nullptr);

    // The project file whose date and time the window shows.
    void SetProjectPath(const QString& path) { m_strProjectPath = path; }

    bool ReadProjectInfo(const QString& path);
    // False when the section could not be written.
    bool WriteProjectInfo(const QString& path) const;

    bool OnInitDialog() override;
    void OnOK() override;

    // The description as one line of the file: line breaks as ";", a ";" of the text as "\;" and a
    // backslash as "\\" so that every text comes back as it was; a ";" alone reads as a line break.
    static QString EncodeDescription(const QString& description);
    static QString DecodeDescription(const QString& stored);

    QString m_strName;
    QString m_strAuthor;
    QString m_strDate;
    QString m_strDescription;
    QString m_strTime;
    QString m_strVersion;

private:
    QString m_strProjectPath;
    QLineEdit* m_pName = nullptr; // children of the dialog
    QLineEdit* m_pVersion = nullptr;
    QLineEdit* m_pAuthor = nullptr;
    QPlainTextEdit* m_pDescription = nullptr;
    QLineEdit* m_pDate = nullptr;
    QLineEdit* m_pTime = nullptr;
};
