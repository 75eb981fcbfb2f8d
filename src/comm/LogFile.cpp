/*
 * Keeps the traffic log as a plain file that is emptied on opening and flushed after every write.
 * OnOpenLogFile picks and checks the path, Open replaces the current log, and Write does nothing
 * while no log is open. The stored file name serves as the open flag, so it is set only after the
 * file has opened and is cleared on closing.
 */
#include "comm/LogFile.h"

#include "fw/FileFolders.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/FileHelpers.h"

#include <QFileDialog>

namespace {

QString dated(const char* prefix, const QDate& day)
{
    return QStringLiteral("%1 %2-%3-%4\r\n")
        .arg(QLatin1String(prefix))
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year(), 2, 10, QLatin1Char('0'));
}

} // namespace

CLogFile::~CLogFile()
{
    CloseLogFile();
}

QString CLogFile::OpenLine(const QDate& day)
{
    return dated("Open Log file", day);
}

QString CLogFile::OnLineLine(const QDate& day)
{
    return dated("On-line", day);
}

bool CLogFile::OnOpenLogFile(QWidget* parent, const QString& projectFile)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave); // a save dialog asks before an existing file is replaced
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    dialog.setNameFilters({fw::TranslateText(QStringLiteral("Log Files (*.log)")),
                           fw::TranslateText(QStringLiteral("All Files (*)"))});
    const QString path = fw::RunFileDialog(dialog, QStringLiteral("log"));
    // Cancel leaves a log that was already open running, so the result is its state and not plain
    // false.
    if (path.isEmpty())
        return IsOpen();
    // This check must come before Open, which empties the file as it opens it.
    if (platform::RefuseProjectFile(
            path, projectFile,
            QStringLiteral("%1 is the project's file; it was not opened as the log file.")))
        return IsOpen();
    return Open(path);
}

bool CLogFile::Open(const QString& path, const QDate& today)
{
    // QFile must be closed before it gets another name, and closing also clears the flag, so a
    // failure below leaves no log open.
    CloseLogFile();
    if (path.isEmpty())
        return false;
    m_logFile.setFileName(path);
    if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fw::MessageBox(fw::TranslateText(QStringLiteral("Failed to open file!")), QString(), fw::MB_OK);
        return false;
    }
    m_strLogFileName = path;
    Write(OpenLine(today));
    return true;
}

void CLogFile::CloseLogFile()
{
    if (m_logFile.isOpen()) {
        m_logFile.flush();
        m_logFile.close();
    }
    m_strLogFileName.clear();
}

void CLogFile::Write(const QString& text)
{
    if (!IsOpen())
        return;
    // One byte is written per character; characters outside Latin-1 cannot be kept.
    m_logFile.write(text.toLatin1());
    m_logFile.flush(); // a log must hold what was sent even when the program ends abruptly
}

void CLogFile::WriteOnLine(const QDate& today)
{
    Write(OnLineLine(today));
}
