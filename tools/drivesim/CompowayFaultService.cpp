/*
 * Turns words from the control channel into armed faults in a CompowayFaults struct held by
 * reference, the type from which CompowayResponder takes its faults. control picks a handler by
 * the first word and returns nothing for other words. The handlers check their words before
 * changing a fault, so a rejected command leaves what was armed as it was.
 */
#include "CompowayFaultService.h"

#include "ControlWords.h"
#include "LineProtocol.h"

namespace drivesim {

namespace {

bool isHexText(const std::string& text, std::size_t size)
{
    return text.size() == size && hexValue(text).has_value();
}

} // namespace

std::optional<std::vector<std::string>> CompowayFaultService::control(const std::vector<std::string>& words,
                                                                      DriveContext& /*drive*/)
{
    if (words.empty())
        return std::nullopt;
    if (words[0] == "cwf")
        return compowayVerb(words);
    if (words[0] == "fins")
        return finsVerb(words);
    return std::nullopt;
}

std::optional<std::vector<std::string>>
CompowayFaultService::compowayVerb(const std::vector<std::string>& words)
{
    // control has ruled out an empty list, so this cannot wrap below zero.
    const std::size_t args = words.size() - 1;
    // "cwf endcode 0F 2203 for 41" is six words, so args is 5. The code after "for" is kept as
    // text and later compared character by character.
    if (args == 5 && words[1] == "endcode" && words[4] == "for") {
        if (!isHexText(words[2], 2) || !isHexText(words[3], 4) || !isHexText(words[5], 2))
            return controlError("cwf endcode HH CODE for CC wants hexadecimal digits");
        m_faults.endCode = words[2];
        m_faults.responseCode = words[3];
        m_faults.endCodeFor = words[5];
        return controlOk();
    }
    if (args >= 2 && args <= 3 && words[1] == "endcode") {
        if (!isHexText(words[2], 2) || (args == 3 && !isHexText(words[3], 4)))
            return controlError(
                "cwf endcode wants two hexadecimal digits and an optional response code of four");
        m_faults.endCode = words[2];
        // The default is written too, so that a code from an earlier command does not linger.
        m_faults.responseCode = args == 3 ? words[3] : "0000";
        // Dropping the condition lets the fault hit the next answer whatever it is for.
        m_faults.endCodeFor.reset();
        return controlOk();
    }
    if (args == 2 && words[1] == "text") {
        m_faults.responseText = words[2];
        return controlOk();
    }
    if (args == 1 && words[1] == "bcc") {
        m_faults.corruptBcc = true;
        return controlOk();
    }
    return controlError("cwf wants endcode HH [CODE], endcode HH CODE for CC, text TEXT or bcc");
}

std::optional<std::vector<std::string>> CompowayFaultService::finsVerb(const std::vector<std::string>& words)
{
    const std::size_t args = words.size() - 1;
    if (args == 2 && words[1] == "error") {
        if (!isHexText(words[2], 4))
            return controlError("fins error wants four hexadecimal digits");
        // Four digits are at most FFFFh, so the cast loses nothing.
        m_faults.finsEndCode = static_cast<uint16_t>(*hexValue(words[2]));
        return controlOk();
    }
    if (args == 1 && words[1] == "sid") {
        m_faults.wrongSid = true;
        return controlOk();
    }
    if (args == 2 && words[1] == "drop") {
        const auto count = controlNumberIn(words[2], 10, 0, 1000000);
        if (!count)
            return controlError("fins drop wants a count");
        // The count replaces what is left of an earlier one and is not added to it.
        m_faults.finsDrops = static_cast<int>(*count);
        return controlOk();
    }
    return controlError("fins wants error MMSS, sid or drop N");
}

void CompowayFaultService::dump(std::vector<std::string>& lines) const
{
    lines.push_back("cwf.frames=" + std::to_string(m_faults.frames));
    lines.push_back("fins.commands=" + std::to_string(m_faults.finsCommands));
    lines.push_back("fins.port=" + std::to_string(m_faults.gatewayPort));
}

} // namespace drivesim
