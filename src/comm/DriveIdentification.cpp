/*
 * Runs the start-up dialogue with a drive and keeps what it tells in the shared DriveState.
 * QueueStartupRequests comes first; the replies then pass through OnStartupReply, which picks a
 * decoder by register address or command. The decoding is done by free functions that return a
 * result without touching the state; the methods here store that result and, when a check does not
 * accept the drive, show its message and go off-line. Once ReadyToGoOnLine holds, CompleteOnLine
 * sets the on-line flag.
 */
#include "comm/DriveIdentification.h"

#include "comm/DriveExchange.h"
#include "comm/DriveFunctions.h"
#include "comm/DriveIdentity.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/IdentificationHost.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"

namespace comm {

namespace {

constexpr int kVersionCommand = 0x3F;
constexpr int kBuildCommand = 0x78;
constexpr int kCapabilitiesCommand = 0x48;

} // namespace

DriveIdentification::DriveIdentification(DriveState& state, TerminalEngine& engine, IdentificationHost& host)
    : m_state(state)
    , m_engine(engine)
    , m_host(host)
{}

void DriveIdentification::QueueStartupRequests()
{
    m_engine.SendDriveRequest(kIdleTag, kProtocolRegister, {}, DRIVE_READ);
    // The model is asked for before the version and build because their refusal messages quote it;
    // this placeholder is what they quote when no model has been decoded.
    m_state.m_strDriveModel = QStringLiteral("Not available");
    queueStartupCommand(kModelCommand);
    m_state.m_strDriveVersion.clear();
    queueStartupCommand(kVersionCommand);
    m_state.m_strDriveBuild.clear();
    queueStartupCommand(kBuildCommand);
    m_engine.SendDriveRequest(kIdleTag, kControlModeRegister, {}, DRIVE_READ);
    queueStartupCommand(kCapabilitiesCommand, QStringLiteral("3B"));
}

void DriveIdentification::queueStartupCommand(int command, const QString& tail)
{
    m_engine.SendCommandRequest(kIdleTag, CommandRequest::Of(kRequestOutstanding, command, tail));
}

bool DriveIdentification::OnStartupReply(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    const QString& request = exchange.request.text;
    const bool registerReply = reply.startsWith(u'W');
    const bool commandReply = reply.startsWith(u'N') && DriveReply(reply).mode() == u'2';
    // An error reply carries the error code where the command stands, and its status word is taken
    // already: what it answers is the request's command.
    if (exchange.replyError && request.startsWith(u'N')) {
        // In an "N" request the ID stands at characters 3-4 and the command at 5-6. Passing empty
        // data with the error flag makes the check refuse the drive; errors to other commands are
        // ignored and leave the state as it was.
        const QString command = request.mid(5, 2);
        if (command == QStringLiteral("%1").arg(kVersionCommand, 2, 16, QLatin1Char('0')).toUpper())
            CheckDriveSupported({}, true);
        else if (command == QStringLiteral("%1").arg(kBuildCommand, 2, 16, QLatin1Char('0')).toUpper())
            CheckDriveVersion({}, true);
        return true;
    }
    if (registerReply && reply.mid(3, 4) == kProtocolRegister) {
        // Read as decimal: "0001" gives 1, and a text that is not a decimal number gives 0, which
        // leaves reply checksums off.
        m_state.m_nProtocol = reply.mid(7, 4).toInt();
        // The library path hands on replies with the placeholder checksum "00": nothing to check.
        m_state.m_bReplyChecksums = m_state.m_nProtocol == 1 && !m_state.m_bUseLibrary;
        reply.clear();
        return false;
    }
    // The data starts at character 7, so character 9 is its third digit: data "00D1" gives 0xD.
    // The size test guards that access. Any digit but 0xD locks the mode, and later reads of the
    // register no longer change it.
    if (!m_state.m_bModeLocked && registerReply && reply.mid(3, 4) == kControlModeRegister &&
        reply.size() > 9) {
        bool ok = false;
        const int digit = QString(reply[9]).toInt(&ok, 16);
        if (ok) {
            m_state.m_nControlMode = digit;
            if (digit != 0xD)
                m_state.m_bModeLocked = true;
        }
    }
    if (commandReply && reply.mid(5, 2) == u"6A")
        IdentifyDrive(1, reply);
    if (commandReply && reply.mid(5, 2) == u"3F") {
        CheckDriveSupported(reply.mid(7), exchange.replyError);
        m_state.m_bLongDriveInfo = reply.size() > 14;
    }
    // The tail "3B" is matched together with command 48h, so the eight capability digits start at
    // character 9, not 7.
    if (commandReply && reply.mid(5, 4) == u"483B")
        DecodeDriveCapabilities(reply.mid(9, 8));
    if (commandReply && reply.mid(5, 2) == u"78")
        CheckDriveVersion(reply.mid(7), exchange.replyError);
    return true;
}

bool DriveIdentification::ReadyToGoOnLine() const
{
    // An empty text means not yet answered, which is why QueueStartupRequests clears both.
    return !m_state.m_bOnLine && !m_state.m_strDriveVersion.isEmpty() && !m_state.m_strDriveBuild.isEmpty();
}

void DriveIdentification::CompleteOnLine()
{
    // The connection may have closed since the last reply; the flag then stays false, and the host
    // is told either way.
    m_state.m_bOnLine = m_host.IsConnectionOpen();
    m_host.OnLineStateChanged();
}

bool DriveIdentification::IdentifyDrive(int step, const QString& reply)
{
    if (step == 0) {
        m_engine.SendCommandRequest(kIdentificationTag,
                                    CommandRequest::Of(kRequestOutstanding, kModelCommand));
        return true;
    }
    const std::optional<QString> model = DecodeDriveModel(reply);
    if (!model)
        return false;
    m_state.m_strDriveModel = *model;
    return true;
}

void DriveIdentification::refuse(const QString& message)
{
    // The message comes before going off-line, since the cause DriveRefused tells the host that it
    // has been shown already.
    fw::interaction().messageBox(message, {}, fw::MB_OK);
    m_host.GoOffLine(OffLineCause::DriveRefused);
}

void DriveIdentification::CheckDriveSupported(const QString& data, bool replyError)
{
    // The free function would report empty data as "not supported", so an error reply without data
    // takes the "too old" result instead. The comm:: prefix is needed because the member of the
    // same name hides the free function.
    const DriveVersionCheck check =
        replyError && data.isEmpty() ? RefusedVersionCheck(m_state.m_strDriveModel)
                                     : comm::CheckDriveSupported(data, replyError, m_state.m_strDriveModel);
    m_state.m_strDriveVersion = check.version;
    m_state.m_bVersionAbove291 = check.versionAbove291;
    if (check.outcome != DriveCheck::Accepted)
        refuse(check.message);
}

void DriveIdentification::DecodeDriveCapabilities(const QString& hexWord)
{
    // The present limits go in so that a capacity code without a meaning here keeps them.
    const DriveCapabilities previous{m_state.m_bLinearMotor != 0, m_state.m_nProgramLineLimit,
                                     m_state.m_nCamPointLimit};
    const std::optional<DriveCapabilities> decoded = comm::DecodeDriveCapabilities(hexWord, previous);
    if (!decoded)
        return;
    m_state.m_bLinearMotor = decoded->linearMotor ? 1 : 0;
    m_state.m_nProgramLineLimit = decoded->programLineLimit;
    m_state.m_nCamPointLimit = decoded->camPointLimit;
    m_host.SetHistorySize(m_state.m_nProgramLineLimit);
}

void DriveIdentification::CheckDriveVersion(const QString& data, bool replyError)
{
    const DriveBuildCheck check =
        comm::CheckDriveVersion(data, replyError, m_state.m_strDriveModel, m_host.SoftwareBuild());
    // Stored before the outcome is tested, so the state holds the build text of a refused drive
    // too.
    m_state.m_strDriveBuild = check.build;
    if (check.outcome != DriveCheck::Accepted)
        refuse(check.message);
}

} // namespace comm
