// Drive replies under the maintenance tags (reset to defaults, jog, drive reset, alarms, absolute
// encoder), through the engine on a fake line and the reply dispatcher with its handlers.
//
// Input: one byte choosing the tag, then the request as mode digit, address and data ("00002 0000"
// without the blank), a line feed, and the received text.
#include "comm/AbsoluteEncoderSetup.h"
#include "comm/DriveState.h"
#include "comm/ReplyDispatcher.h"
#include "comm/ReplyDispatcherHost.h"
#include "comm/TerminalEngine.h"
#include "comm/TerminalEngineHost.h"
#include "fw/Interaction.h"
#include "platform/PortTable.h"
#include "platform/SerialLineFake.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

// Sends one request through the terminal engine on a fake serial line, feeds it the received
// bytes, and then works off what was queued in a bounded number of rounds. Frame is the host of
// both engine and dispatcher: the engine hands it an exchange, it passes that on to the
// dispatcher, and alarm and jog results come back to it. These objects are rebuilt for each input,
// and the port must be open before the request is sent.
class Frame : public comm::TerminalEngineHost,
              public comm::ReplyDispatcherHost,
              public comm::AlarmReplyHandler,
              public comm::JogReplyHandler
{
public:
    int LastRequestId() const override { return 100; }
    void GoOffLine(comm::OffLineCause, const QString&) override {}
    bool IsLogOpen() const override { return false; }
    void WriteLog(const QString&) override {}
    void AppendTerminalText(const QString&) override {}
    // The pointer is not checked, so it has to be set before the engine can deliver a reply.
    void DispatchReply(comm::DriveExchange& exchange) override { dispatcher->ParseReply(exchange); }
    void RequestEnded(const TerminalRequest&, comm::RequestOutcome::Kind) override {}
    void StrayLine(const QString&) override {}
    void EndConnecting() override {}
    const comm::ErrorTable& DriveErrors() const override { return errors; }
    void MarkRefusedRequest(int) override {}
    void ShowDriveError(const QString&) override {}
    void ShowStoreState(int) override {}
    void OnProjectUploadRequested() override {}
    void OnDriveStatus() override {}
    void SetTerminalValue(const QString&) override {}
    void OnParameterWritten(const QString&) override {}
    void ReconnectAfterReset() override {}
    // Copying index 10, the last of the eleven registers, reads the far end of the array.
    void ShowAlarms(const QString (&registers)[11]) override { shown = registers[10]; }
    void ShowJogSpeed(const QString& value) override { shown = value; }
    void EndJogRefused() override {}

    comm::ErrorTable errors{};
    comm::ReplyDispatcher* dispatcher = nullptr;
    QString shown;
};

// Qt keeps references to argc and argv for the life of the application, so they are static just as
// it is.
QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "fuzz_maintenance_reply";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Application();
    fw::interaction().setScripted(true);
    fw::interaction().reset();
    if (size < 1)
        return 0;
    static constexpr int kTags[] = {10, 11, 12, 14, 15};
    // The remainder keeps the index within the five tags: a first byte of 7 gives index 2 and so
    // tag 12.
    const int tag = kTags[data[0] % 5];
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype cut = text.indexOf(u'\n');
    const QString fields = cut < 0 ? text : text.left(cut);
    const QByteArray received = (cut < 0 ? QString() : text.mid(cut + 1)).toLatin1() + '\r';

    // The frame and the state are declared ahead of the engine and dispatcher built on them, so
    // they are destroyed after them.
    Frame frame;
    comm::DriveState state;
    auto line = std::make_unique<platform::SerialLineFake>();
    // Taken before the move below empties the owning pointer; the received bytes are delivered
    // through it.
    platform::SerialLineFake* fakeLine = line.get();
    comm::TerminalEngine engine(state, frame, std::move(line), [] {
        return platform::PortTable::build({QStringLiteral("COM1=/dev/fake")}, {});
    });
    comm::ReplyDispatcher dispatcher(state, engine, frame);
    comm::AbsoluteEncoderSetup encoderSetup(engine);
    frame.dispatcher = &dispatcher;
    dispatcher.Handlers().encoderSetup = &encoderSetup;
    dispatcher.Handlers().alarms.Set(&frame);
    dispatcher.Handlers().jog.Set(&frame);
    engine.CommCtrl().SetRThreshold(1);
    if (!engine.CommCtrl().SetPortOpen(true))
        return 0;

    // Fields of "000020000" give mode 0, address "0002" and data "0000". Text that is too short
    // gives empty parts, and a first character that is no digit counts as mode 0.
    if (!engine.SendDriveRequest(tag, fields.mid(1, 4), fields.mid(5, 4), fields.left(1).toInt()))
        return 0;
    engine.OnTimer(comm::TerminalEngine::kTimerId);
    fakeLine->deliver(received);
    // No event loop runs here, so posted events have to be flushed by hand.
    QCoreApplication::sendPostedEvents();
    // Whatever the reply queued goes out in turn, answered by its own echo.
    for (int i = 0; i < 12 && !engine.Queue().empty(); ++i) {
        // The round limit ends the run even if each answer queues another request.
        engine.OnTimer(comm::TerminalEngine::kTimerId);
        fakeLine->deliver(engine.RequestInFlight().toLatin1());
        QCoreApplication::sendPostedEvents();
    }
    return 0;
}
