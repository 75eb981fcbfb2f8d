#pragma once

#include <QDate>
#include <QFile>
#include <QString>

class QWidget;

// The drive-traffic log: a text file the user chooses. While it is open the Terminal engine writes a
// time-stamped line for every request and reply, and going on-line writes a dated line.
class CLogFile
{
public:
    CLogFile() = default;
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Maintenance > Open Log File: asks for a file (an existing one is confirmed before it is
    // replaced) and opens it. Cancel changes nothing; projectFile, the open project's file, is
    // refused with a message and left as it is. True when a log is open afterwards.
    bool OnOpenLogFile(QWidget* parent, const QString& projectFile);
    // Creates or empties the file and writes "Open Log file dd-mm-yyyy" with CR LF. A file that
    // cannot be opened gets "Failed to open file!" and leaves no log open (an open log is closed
    // first in any case).
    bool Open(const QString& path, const QDate& today = QDate::currentDate());
    // Flushes and closes; harmless when no log is open.
    void CloseLogFile();

    bool IsOpen() const { return !m_strLogFileName.isEmpty(); }
    QString FileName() const { return m_strLogFileName; }

    // Writes the text as it stands. Write failures are not reported: the traffic goes on.
    void Write(const QString& text);
    // "On-line dd-mm-yyyy" with CR LF, when a log is open.
    void WriteOnLine(const QDate& today = QDate::currentDate());

    static QString OpenLine(const QDate& day);
    static QString OnLineLine(const QDate& day);

    // Update rules: Open Log File while none is open, Close Log File while one is.
    bool CanOpen() const { return !IsOpen(); }
    bool CanClose() const { return IsOpen(); }

private:
    QFile m_logFile;
    QString m_strLogFileName;
};
