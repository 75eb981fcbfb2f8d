#include "comm/AbsoluteEncoderSetup.h"

#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"

namespace comm {

namespace {
constexpr int kWriteMode = 1;
} // namespace

AbsoluteEncoderSetup::AbsoluteEncoderSetup(DriveState& state, TerminalEngine& engine)
    : m_state(state)
    , m_engine(engine)
{}

void AbsoluteEncoderSetup::OnReply(QString& reply)
{
    if (reply.startsWith(u'W') && reply.mid(2, 5) == u"00002") {
        QString value = reply.mid(7, 4);
        if (value.size() == 4)
            value[1] = u'0';
        struct Write
        {
            const char* address;
            QString data;
        };
        const Write writes[] = {{"0002", value},
                                {"2000", QStringLiteral("0737")},
                                {"2001", QStringLiteral("0001")},
                                {"2000", QStringLiteral("9670")},
                                {"2001", QStringLiteral("0002")},
                                {"2001", QStringLiteral("0001")}};
        for (const Write& write : writes)
            m_engine.SendDriveRequest(QLatin1String(write.address), write.data, kWriteMode);
        // The last two reset the drive: their echo reconnects.
        m_state.m_nRequestTag = kDriveResetTag;
        m_engine.SendDriveRequest(QStringLiteral("2000"), QStringLiteral("0737"), kWriteMode);
        m_engine.SendDriveRequest(QStringLiteral("2001"), QStringLiteral("0001"), kWriteMode);
        m_state.m_nRequestTag = 0;
    }
    reply.clear();
}

} // namespace comm
