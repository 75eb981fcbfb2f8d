#pragma once

#include "gwlink/CompowayFrame.h"
#include "gwlink/Link.h"

#include "platform/SerialLineQt.h"

namespace gwlink {

// CompoWay/F over a serial line: the command is a whole frame; the answer is the response frame
// of the same node and sub-address and, when it names a command, of the same command. Input
// pending when a command is sent, and a whole frame that answers another command (a late answer
// to an earlier one), are dropped; the attempt waits on for its own answer.
class CompowaySerialLink : public Link
{
    Q_OBJECT
public:
    explicit CompowaySerialLink(QObject* parent = nullptr);

    GwlResult open(const QString& device, const platform::SerialSettings& settings);

    GwlResult accepts(const QByteArray& commandName, const QByteArray& data) const override;

protected:
    GwlResult transmit(const Exchange& exchange) override;
    GwlResult timeoutResult() const override;

private:
    enum class Answer { Own, Other, Damaged };

    void onReadyRead();
    void takeFrames();
    void onLineError();
    // damage: why a frame that is no answer at all was refused.
    Answer checkAnswer(QByteArrayView frame, GwlResult* damage) const;

    platform::SerialLineQt m_line;
    QByteArray m_received;
    compowayf::CommandFrame m_sent;
    bool m_lost = false;
};

} // namespace gwlink
