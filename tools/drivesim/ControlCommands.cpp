/*
 * Turns one line of text into a change of the simulated drive and a list of answer lines. execute
 * splits the line into words, and a chain of tests on the verb and the argument count picks the
 * branch. A branch checks its arguments before it stores anything, so a refused command leaves the
 * drive state and the fault plan as they were. State commands act at once on DriveState, while
 * fault commands only leave settings in the shared FaultPlan for later replies. What no branch
 * takes is offered to the services.
 */
#include "ControlCommands.h"

#include "ControlWords.h"
#include "LineProtocol.h"

#include <map>
#include <optional>
#include <sstream>

namespace drivesim {

namespace {

// The map is built on the first call and kept, so iterators into it stay valid between calls. The
// error text in execute repeats these names by hand, so a new name has to go in both places.
const std::map<std::string, uint16_t>& statusBits()
{
    static const std::map<std::string, uint16_t> bits = {
        {"emergency", kStatusEmergency}, {"ready", kStatusReady},     {"servo", kStatusServoOn},
        {"alarm", kStatusAlarm},         {"running", kStatusRunning}, {"needreset", kStatusNeedReset},
    };
    return bits;
}

const char* transferName(Transfer transfer)
{
    switch (transfer) {
    case Transfer::Program:
        return "program";
    case Transfer::Cam:
        return "cam";
    default:
        return "none";
    }
}

// "drop from W ADDR [VALUE]" or "drop from N CODE".
std::optional<FaultPlan::SilenceTrigger> silenceTrigger(const std::vector<std::string>& words)
{
    // The caller has checked for at least three arguments, so words[2] and words[3] exist.
    FaultPlan::SilenceTrigger trigger;
    if (words[2] == "N" && words.size() == 4) {
        const auto code = controlNumberIn(words[3], 16, 0, 0xFF);
        if (!code)
            return std::nullopt;
        trigger.command = true;
        trigger.code = static_cast<int>(*code);
        return trigger;
    }
    // An N form with a fifth word also ends up here and is refused, because its words[2] is not W.
    if (words[2] != "W" || words.size() > 5)
        return std::nullopt;
    const auto address = controlNumberIn(words[3], 16, 0, 0xFFFF);
    // The 0 only stands in for a VALUE that was not given, so that an empty optional means a
    // failed parse and nothing else.
    const auto value = words.size() == 5 ? controlNumberIn(words[4], 16, 0, 0xFFFF) : std::optional<long>(0);
    if (!address || !value)
        return std::nullopt;
    trigger.address = static_cast<uint16_t>(*address);
    // trigger.value stays unset without a fifth word, and then a read or a write of the address
    // matches. "drop from W 2001 1" matches only a write of 0001 to 2001h.
    if (words.size() == 5)
        trigger.value = static_cast<uint16_t>(*value);
    return trigger;
}

} // namespace

ControlCommands::ControlCommands(DriveState& state, FaultPlan& faults, DriveServices* services)
    : m_state(state)
    , m_faults(faults)
    , m_services(services)
{}

std::vector<std::string> ControlCommands::execute(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    // Must come before words[0] is used; a line of blanks alone gives no words.
    if (words.empty())
        return controlError("empty command");
    const std::string& verb = words[0];
    const size_t args = words.size() - 1;
    std::vector<std::string> out;

    if (verb == "status" && args == 1) {
        const auto word = controlNumberIn(words[1], 16, 0, 0xFFFF);
        // The length is tested as well because the number alone would let short forms through:
        // "001F" is taken, "1F" is refused.
        if (!word || words[1].size() != 4)
            return controlError("status wants four hexadecimal digits");
        m_state.setStatusWord(static_cast<uint16_t>(*word));
    } else if (verb == "status" && args == 2) {
        const auto bit = statusBits().find(words[1]);
        if (bit == statusBits().end() || (words[2] != "on" && words[2] != "off"))
            return controlError(
                "status NAME on|off, NAME one of emergency ready servo alarm running needreset");
        m_state.setFlag(bit->second, words[2] == "on");
    } else if (verb == "alarm" && args == 1 && words[1] == "clear") {
        m_state.clearAlarm();
    } else if (verb == "alarm" && args == 1) {
        // Base 0 lets the prefix decide: "16" is alarm 16, "0x16" is alarm 22. Zero is refused;
        // "alarm clear", tested before this branch, is the way to remove an alarm.
        const auto code = controlNumberIn(words[1], 0, 1, 0xFFFF);
        if (!code)
            return controlError("alarm wants a code from 1 to 65535");
        m_state.raiseAlarm(static_cast<uint16_t>(*code));
    } else if (verb == "drop" && args == 1) {
        const auto n = controlNumberIn(words[1], 10, 0, FaultPlan::kDropForever);
        if (!n)
            return controlError("drop wants a count");
        m_faults.dropRequests = static_cast<int>(*n);
        // A plain count also disarms a waiting "drop from" trigger, so "drop 0" ends both kinds of
        // dropping.
        m_faults.dropFrom.reset();
    } else if (verb == "drop" && args >= 3 && words[1] == "from") {
        const auto trigger = silenceTrigger(words);
        if (!trigger)
            return controlError("drop from W ADDR [VALUE] or drop from N CODE, all hexadecimal");
        // Only arms the trigger; a count set by an earlier "drop N" keeps running.
        m_faults.dropFrom = *trigger;
    } else if (verb == "delay" && args == 1) {
        const auto ms = controlNumberIn(words[1], 10, 0, 600000);
        if (!ms)
            return controlError("delay wants milliseconds");
        m_faults.replyDelayMs = static_cast<int>(*ms);
    } else if (verb == "corrupt" && args == 0) {
        m_faults.corruptNextChecksum = true;
    } else if (verb == "split" && args <= 2) {
        // A typed 0 is refused, so 0 comes only from a missing BYTES. "split" gives 0 and 50 ms,
        // "split 10" gives 10 and 50 ms, "split 10 200" gives 10 and 200 ms.
        const auto at = args >= 1 ? controlNumberIn(words[1], 10, 1, 100000) : std::optional<long>(0);
        const auto pause = args == 2 ? controlNumberIn(words[2], 10, 0, 60000) : std::optional<long>(50);
        if (!at || !pause)
            return controlError("split [BYTES [PAUSE_MS]]");
        m_faults.splitNextAt = static_cast<int>(*at); // 0: half of the reply
        m_faults.splitPauseMs = static_cast<int>(*pause);
    } else if (verb == "join" && args == 0) {
        m_faults.joinNextTwo = true;
    } else if (verb == "error" && args >= 2 && words[1] == "n" && args <= 3) {
        const auto code = controlNumberIn(words[2], 16, 0, 0xFF);
        const auto id = args == 3 ? controlNumberIn(words[3], 16, 0, 0xFF) : std::optional<long>(0);
        if (!code || !id)
            return controlError("error n CODE [ID], both hexadecimal bytes");
        m_faults.commandError = static_cast<int>(*code);
        // Clears the filter of an earlier "error for", so the next command request gets the error
        // whatever its code.
        m_faults.commandErrorFor.reset();
        if (args == 3)
            m_faults.commandErrorId = hexDigits(static_cast<unsigned>(*id), 2);
        else
            m_faults.commandErrorId.reset();
    } else if (verb == "error" && args == 3 && words[1] == "for") {
        const auto command = controlNumberIn(words[2], 16, 0, 0xFF);
        const auto code = controlNumberIn(words[3], 16, 0, 0xFF);
        if (!command || !code)
            return controlError("error for COMMAND CODE, both hexadecimal bytes");
        m_faults.commandError = static_cast<int>(*code);
        m_faults.commandErrorFor = static_cast<int>(*command);
        // Without an ID of its own the error reply carries the ID of the request it answers.
        m_faults.commandErrorId.reset();
    } else if (verb == "noise" && args == 1) {
        const auto count = controlNumberIn(words[1], 10, 0, 1000000);
        if (!count)
            return controlError("noise wants a count of characters");
        m_faults.noiseBeforeNext = static_cast<int>(*count);
    } else if (verb == "slow" && args == 3) {
        const auto percent = controlNumberIn(words[1], 10, 0, 100);
        const auto minimum = controlNumberIn(words[2], 10, 0, 600000);
        const auto maximum = controlNumberIn(words[3], 10, 0, 600000);
        // The emptiness tests stand first because the comparison dereferences both limits. Equal
        // limits are accepted.
        if (!percent || !minimum || !maximum || *maximum < *minimum)
            return controlError("slow PERCENT MIN_MS MAX_MS, MIN_MS not above MAX_MS");
        m_faults.slowPercent = static_cast<int>(*percent);
        m_faults.slowMinMs = static_cast<int>(*minimum);
        m_faults.slowMaxMs = static_cast<int>(*maximum);
    } else if (verb == "error" && args == 2 && words[1] == "w") {
        if (words[2].size() != 1 || words[2][0] < '3' || words[2][0] > '9')
            return controlError("error w MODE, MODE from 3 to 9");
        // Kept as the digit character, not its number, because it goes into the register reply as
        // the mode.
        m_faults.registerErrorMode = words[2][0];
    } else if (verb == "store" && args == 1 && words[1] == "fail") {
        m_state.setFailNextStore(true);
    } else if (verb == "store" && args == 1) {
        const auto code = controlNumberIn(words[1], 16, 0xB0, 0xBF);
        if (!code)
            return controlError("store wants a code from B0 to BF");
        m_state.pushStoreState(static_cast<int>(*code));
    } else if (verb == "dump" && args == 0) {
        for (const auto& [address, cell] : m_state.registers())
            out.push_back(hexDigits(address, 4) + "=" + hexDigits(cell.value, 4));
        dumpSharedState(out);
        // The services are optional; without them the dump ends after the shared state.
        if (m_services)
            m_services->dump(out);
    } else if (verb == "quit" && args == 0) {
        // Only raises a flag, so the OK below is still returned; ControlServer looks at the flag
        // after it has written the answer.
        m_quit = true;
    } else if (auto answer = m_services ? m_services->control(words) : std::nullopt) {
        // The service's lines are returned as they stand, without the common OK below, so a
        // service has to supply its own OK or ERROR line.
        return *answer;
    } else {
        return controlError("unknown command: " + line);
    }
    out.push_back("OK");
    return out;
}

void ControlCommands::dumpSharedState(std::vector<std::string>& out) const
{
    out.push_back("status=" + hexDigits(m_state.statusWord(), 4));
    out.push_back(std::string("lock=") + (m_state.unlocked() ? "unlocked" : "locked"));
    out.push_back(std::string("transfer=") + transferName(m_state.transfer()));
    std::string traceback;
    // Runs up to but not including kAlarmCurrent, which is reported on its own line. The separator
    // goes before every code except the first, and a register that cannot be read counts as 0.
    for (uint16_t a = kAlarmFirst; a < kAlarmCurrent; ++a)
        traceback.append(a == kAlarmFirst ? "" : " ").append(std::to_string(m_state.read(a).value_or(0)));
    out.push_back("alarm.current=" + std::to_string(m_state.currentAlarm()));
    out.push_back("alarm.traceback=" + traceback);
    for (const auto& [index, variable] : m_state.variables().all())
        out.push_back("var." + variable.name + "=" + std::to_string(variable.value));
}

} // namespace drivesim
