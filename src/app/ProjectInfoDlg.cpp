/*
 * Shows and edits a project's name, version, author and description, and moves them to and from a
 * section of an ini-style file. The public string members sit between the two: ReadProjectInfo
 * fills them from the file, OnInitDialog copies them to the controls, OnOK copies the edits back
 * and WriteProjectInfo stores them. The window itself does not read or write the section, so a
 * caller reads before opening it and writes after OK. Line breaks of the description are CR LF in
 * the member, LF in the control and ";" in the file.
 */
#include "app/ProjectInfoDlg.h"

#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/IniFile.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kSection = QStringLiteral("ProjectInfo");
constexpr int kBufferSize = 5120;

} // namespace

// projectPath is kept and called at each opening, so the date and time belong to the file that is
// open then.
CProjectInfoDlg::CProjectInfoDlg(std::function<QString()> projectPath, QWidget* parent)
    : fw::Dialog(parent)
    , m_fnProjectPath(std::move(projectPath))
{
    setWindowTitle(QStringLiteral("Project Information"));
    fw::FormBuilder form(*this);
    m_pName = form.AddEdit(res::IDC_PROJECT_NAME, QStringLiteral("Name:"));
    // QLineEdit also cuts text set by code, so a longer name from the file is shortened when
    // shown, and OK takes over the short form.
    m_pName->setMaxLength(kNameLimit);
    m_pVersion = form.AddEdit(res::IDC_PROJECT_VERSION, QStringLiteral("Version:"));
    m_pAuthor = form.AddEdit(res::IDC_PROJECT_AUTHOR, QStringLiteral("Author:"));
    m_pAuthor->setMaxLength(kNameLimit);
    m_pDescription = new QPlainTextEdit;
    form.AddControl(res::IDC_PROJECT_DESCRIPTION, m_pDescription, QStringLiteral("Description:"));
    form.BeginGroup(QStringLiteral("Last Update"));
    m_pDate = form.AddEdit(res::IDC_PROJECT_DATE, QStringLiteral("Date:"));
    m_pDate->setMaxLength(kNameLimit);
    m_pDate->setReadOnly(true);
    m_pTime = form.AddEdit(res::IDC_PROJECT_TIME, QStringLiteral("Time:"));
    m_pTime->setReadOnly(true);
    form.EndGroup();
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}, {fw::IDCANCEL, QStringLiteral("Cancel")}});
    // QPlainTextEdit has no maximum length of its own, so the limit is enforced after each change.
    connect(m_pDescription, &QPlainTextEdit::textChanged, this, [this] {
        // The description holds at most kDescriptionLimit characters.
        const QString text = m_pDescription->toPlainText();
        if (text.size() > kDescriptionLimit) {
            // Setting the text emits textChanged again; the nested call finds exactly 5120
            // characters and stops there. The cursor is moved because setPlainText puts it at the
            // start.
            m_pDescription->setPlainText(text.left(kDescriptionLimit));
            m_pDescription->moveCursor(QTextCursor::End);
        }
    });
}

// Works character by character, so the escapes it adds are not escaped again. The text a;b\c
// followed by a line break and d is stored as a\;b\\c;d. CR LF is first reduced to LF to give one
// ";" per line break, and a lone CR is dropped.
QString CProjectInfoDlg::EncodeDescription(const QString& description)
{
    QString stored;
    QString text = description;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar c : text) {
        if (c == u'\\')
            stored += QStringLiteral("\\\\");
        else if (c == u';')
            stored += QStringLiteral("\\;");
        else if (c == u'\n')
            stored += u';';
        else if (c != u'\r')
            stored += c;
    }
    return stored;
}

QString CProjectInfoDlg::DecodeDescription(const QString& stored)
{
    QString text;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        // The increment steps over the escaped character, so it is not read again as a line break
        // or as the start of another escape. A backslash at the end, or before any other
        // character, is kept: a\;b;c\d gives a;b, a line break and c\d.
        if (c == u'\\' && i + 1 < stored.size() && (stored[i + 1] == u'\\' || stored[i + 1] == u';'))
            text += stored[++i];
        else if (c == u';')
            text += QStringLiteral("\r\n");
        else
            text += c;
    }
    return text;
}

// A missing key leaves its member empty, and the result is true in any case. Escaping at most
// doubles a description: 5120 backslashes take 10240 characters, within the 20480 asked for.
bool CProjectInfoDlg::ReadProjectInfo(const QString& path)
{
    const platform::IniFile file(path);
    m_strName = file.profileString(kSection, QStringLiteral("ProjectName"), {}, kBufferSize);
    m_strVersion = file.profileString(kSection, QStringLiteral("ProjectVersion"), {}, kBufferSize);
    m_strAuthor = file.profileString(kSection, QStringLiteral("ProjectAuthor"), {}, kBufferSize);
    // The description is read whole: escapes make it longer than the text it holds.
    m_strDescription = DecodeDescription(
        file.profileString(kSection, QStringLiteral("ProjectDescription"), {}, 4 * kBufferSize));
    return true;
}

bool CProjectInfoDlg::WriteProjectInfo(const QString& path) const
{
    // The first failed write ends the chain, so after false the earlier keys may already hold new
    // values.
    return WritePrivateProfileString(kSection, QStringLiteral("ProjectName"), m_strName, path) &&
           WritePrivateProfileString(kSection, QStringLiteral("ProjectVersion"), m_strVersion, path) &&
           WritePrivateProfileString(kSection, QStringLiteral("ProjectAuthor"), m_strAuthor, path) &&
           WritePrivateProfileString(kSection, QStringLiteral("ProjectDescription"),
                                     EncodeDescription(m_strDescription), path);
}

bool CProjectInfoDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    const QString path = m_fnProjectPath ? m_fnProjectPath() : QString();
    const QFileInfo file(path);
    // Without an existing file the date and time members keep what they held.
    if (!path.isEmpty() && file.exists()) {
        const QDateTime modified = file.lastModified();
        // The widths are minimums: 5 March 2024 gives 05/03/2024.
        m_strDate = QStringLiteral("%1/%2/%3")
                        .arg(modified.date().day(), 2, 10, QLatin1Char('0'))
                        .arg(modified.date().month(), 2, 10, QLatin1Char('0'))
                        .arg(modified.date().year(), 2, 10, QLatin1Char('0'));
        m_strTime = QStringLiteral("%1:%2:%3")
                        .arg(modified.time().hour())
                        .arg(modified.time().minute())
                        .arg(modified.time().second());
    }
    m_pName->setText(m_strName);
    m_pVersion->setText(m_strVersion);
    m_pAuthor->setText(m_strAuthor);
    // The replacement works on a copy, so the member keeps its CR LF line breaks.
    m_pDescription->setPlainText(
        QString(m_strDescription).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_pDate->setText(m_strDate);
    m_pTime->setText(m_strTime);
    fw::TranslateWindow(this);
    return true;
}

// The members change only here, so Cancel leaves them as they were. LF becomes CR LF again, the
// form DecodeDescription returns.
void CProjectInfoDlg::OnOK()
{
    m_strName = m_pName->text();
    m_strVersion = m_pVersion->text();
    m_strAuthor = m_pAuthor->text();
    m_strDescription = m_pDescription->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    fw::Dialog::OnOK();
}
