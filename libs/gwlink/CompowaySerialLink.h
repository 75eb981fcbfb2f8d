#pragma once

#include "gwlink/CompowayFrame.h"
#include "gwlink/Link.h"

#include "platform/SerialLineQt.h"

namespace gwlink {

// CompoWay/F over a serial line: the command is a whole frame; the answer is the response frame
// of the same node and sub-address (and, with end code 00, of the same command).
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
    void onReadyRead();
    void onLineError();
    GwlResult checkAnswer(QByteArrayView frame) const;

    platform::SerialLineQt m_line;
    QByteArray m_received;
    compowayf::CommandFrame m_sent;
    bool m_lost = false;
};

} // namespace gwlink
