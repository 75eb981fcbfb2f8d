#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The drive's end of a serial line: the master side of a pseudo-terminal. Every frame that
// arrives (up to ETX and the byte after it) is recorded and answered with the bytes the script
// gives for it; frames beyond the script get no answer.
class PtyPeer : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<QByteArray(const QByteArray& frame)>;

    PtyPeer();
    ~PtyPeer() override;

    bool isOpen() const { return m_master >= 0 && !m_slavePath.isEmpty(); }
    QString slavePath() const { return m_slavePath; }

    void setScript(std::vector<Answer> answers) { m_script = std::move(answers); }
    // Closes the master side: the line is gone for the other end.
    void hangUp();
    const std::vector<QByteArray>& received() const { return m_received; }

private:
    void onReadable();

    int m_master = -1;
    QString m_slavePath;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_buffer;
    std::vector<Answer> m_script;
    std::vector<QByteArray> m_received;
};

// A CompoWay/F response frame as the drive sends it: STX, inner text, ETX, BCC.
QByteArray driveFrame(const QByteArray& inner);
