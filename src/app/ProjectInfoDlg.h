#pragma once

#include "fw/Dialog.h"

#include <QString>

#include <functional>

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

    // projectPath gives the open project's file, whose date and time the window shows.
    explicit CProjectInfoDlg(std::function<QString()> projectPath, QWidget* parent = nullptr);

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
    std::function<QString()> m_fnProjectPath;
    QLineEdit* m_pName = nullptr; // children of the dialog
    QLineEdit* m_pVersion = nullptr;
    QLineEdit* m_pAuthor = nullptr;
    QPlainTextEdit* m_pDescription = nullptr;
    QLineEdit* m_pDate = nullptr;
    QLineEdit* m_pTime = nullptr;
};
