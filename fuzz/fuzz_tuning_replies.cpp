// Auto-tuning replies: each input line is a reply left by the dispatcher for one of the tuning sequences'
// handlers, taken in turn (input reads, user parameter reads, progress, write echoes, the inertia ratio,
// the status word's tuning state); the tuning inputs read go through the gain computation.
#include "comm/DriveState.h"
#include "comm/ParameterRows.h"
#include "comm/ParameterTransferHost.h"
#include "comm/TerminalEngine.h"
#include "comm/TerminalEngineHost.h"
#include "comm/TuningSequence.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "platform/SerialLineFake.h"
#include "tuning/TunedGains.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace {

// Answers the engine with constants and empty bodies, so a run needs no terminal, log or window
// behind it.
class Host : public comm::TerminalEngineHost
{
public:
    int LastRequestId() const override { return 1; }
    void GoOffLine(comm::OffLineCause, const QString&) override {}
    bool IsLogOpen() const override { return false; }
    void WriteLog(const QString&) override {}
    void AppendTerminalText(const QString&) override {}
    void DispatchReply(comm::DriveExchange&) override {}
    void RequestEnded(const TerminalRequest&, comm::RequestOutcome::Kind) override {}
    void StrayLine(const QString&) override {}
};

// Three parameter rows held in memory. One object plays both roles, so TransferRows hands back
// this, and what SetValue stores is what Value returns later in the same input.
class Rows : public comm::ParameterRows, public comm::ParameterTransferHost
{
public:
    int RowCount() const override { return 3; }
    // Rows count from 1 and the list from 0, so row 2 is Pn408, the one Format calls hexadecimal.
    // A row outside 1 to 3 gives an empty key.
    QString Key(int row) const override { return QStringList{"Pn1A4", "Pn408", "Pn1BB"}.value(row - 1); }
    QString Value(int row) const override { return values.value(row); }
    comm::ValueFormat Format(int row) const override
    {
        return row == 2 ? comm::ValueFormat::Hexadecimal : comm::ValueFormat::Decimal;
    }
    bool NeedsPassword(int) const override { return false; }
    bool IsEdited(int) const override { return false; }
    void SetValue(int row, const QString& value) override { values[row] = value; }
    void SetConfirmed(int, bool) override {}
    bool MarkKept(int) override { return true; }
    void DropChange(int) override {}
    comm::ParameterRows* TransferRows() override { return this; }
    bool EndProgressWindow() override { return false; }
    void EnableMainWindow(bool) override {}
    void RequestStatus() override {}

    QMap<int, QString> values;
};

// Stands in for the run window: SetTuningInput fills inputs, EvaluateResults computes from them
// into tuned, and TunedValues returns a copy of that list.
class Run : public QObject, public comm::TuningRunWindow
{
public:
    int ParameterRowCount() const override { return 8; }
    QString RowKey(int row) const override
    {
        return QStringList{"Pn1A4", "Pn1A5", "Pn1A9", "Pn1AA", "Pn1AB", "Pn1AC", "Pn1BB", "Pn1BD"}.value(row -
                                                                                                         1);
    }
    void SetRowValue(int, int) override {}
    void SetRowStatus(int, int) override {}
    void SetTuningInput(const QString& address, const QString& text) override { inputs[address] = text; }
    // An input that never arrived reads as empty text, and text that is no decimal number becomes
    // 0, so the computation also runs on incomplete sets.
    bool EvaluateResults() override
    {
        tuning::GainInputs in;
        in.servoSelection = inputs["0190"];
        in.servoKind = inputs["8516"];
        in.ratedTorque = inputs["0F07"].toInt();
        in.motorInertia = inputs["0F0C"].toInt();
        in.magneticPitch = inputs["0F15"].toInt();
        // The ratio and the linear flag have no input of their own and are derived from two
        // others: a rated torque of 25000 gives a ratio of 5000, and an odd motor inertia gives a
        // non-zero flag.
        in.inertiaRatio = in.ratedTorque % 20000;
        in.linear = in.motorInertia % 2;
        const auto gains = tuning::ComputeTunedGains(in);
        // Cleared before the result is checked, so a refused computation leaves no registers from
        // an earlier one.
        tuned.clear();
        if (!gains)
            return false;
        for (const tuning::TunedGain& gain : *gains)
            tuned.push_back({QString::number(gain.address, 16), tuning::RegisterData(gain.value)});
        return true;
    }
    std::vector<comm::TunedRegister> TunedValues() const override { return tuned; }
    void EndTuningRun(int) override {}
    void ShowTuningState(const QString&, bool) override {}

    std::map<QString, QString> inputs;
    std::vector<comm::TunedRegister> tuned = {{"01BB", "07D0"}, {"0408", "0001"}};
};

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz_tuning_replies";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    fw::interaction().setScripted(true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureApplication();
    fw::interaction().reset();
    // Built anew for each input, so these objects carry nothing over. The sequence is declared
    // after the objects it is given and is therefore destroyed before them.
    Host host;
    comm::DriveState state;
    comm::TerminalEngine engine(state, host, std::make_unique<platform::SerialLineFake>());
    Rows rows;
    Run run;
    comm::TuningSequence sequence(state, engine, rows);
    sequence.SetRunWindow(&run, &run);

    // Each byte becomes one character, so the line lengths that pick branches below are byte
    // counts. Empty input still gives one empty line, which calls ReadTuningValuesStep.
    const QStringList lines =
        QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    int turn = 0;
    QString previous;
    // The line as the reply to the request the line before it was, with the completion of the step.
    const auto reply = [&](const QString& line, unsigned completion) {
        comm::RequestOutcome outcome;
        // A length divisible by 3 makes an error reply: 6 characters or an empty line do, 7 do
        // not.
        outcome.kind = line.size() % 3 == 0 ? comm::RequestOutcome::ErrorReply : comm::RequestOutcome::Reply;
        outcome.completion = completion;
        outcome.request = previous.isEmpty() ? line : previous;
        outcome.reply = line;
        sequence.OnRequestOutcome(outcome);
    };
    for (const QString& line : lines) {
        comm::TuningChoices& choices = sequence.Choices();
        switch (turn++ % 7) {
        case 0:
            choices = {};
            if (line.size() % 5 == 0)
                sequence.ReadTuningValuesStep(0);
            else
                reply(line, fw::WM_APP + 6);
            break;
        case 1:
            // Turn 0 uses the same completion, so the flag is what sets this reply apart. Left on,
            // it would hold until the next turn 0 resets the choices.
            choices.m_bUserParameters = true;
            reply(line, fw::WM_APP + 6);
            choices.m_bUserParameters = false;
            break;
        case 2:
            reply(line, fw::WM_APP + 8);
            break;
        case 3:
            // A line of 4 or 8 characters starts a write here, so the reply on turn 5, with the
            // same completion as this turn's, can arrive after one.
            if (line.size() % 4 == 0)
                sequence.WriteTunedParametersStep(0);
            else
                reply(line, fw::WM_APP + 7);
            break;
        case 4:
            (void)sequence.TakeInertiaRatioReply(line);
            break;
        case 5:
            reply(line, fw::WM_APP + 7);
            break;
        default:
            sequence.OnTuningState(line.left(2));
            break;
        }
        previous = line;
    }
    return 0;
}
