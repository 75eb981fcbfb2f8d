/*
 * Simulates the cam memory of a drive: it takes in a download request by request, checks it and
 * moves it into the store at the end. command() picks out the cam requests and the store command,
 * take() passes download data to the profile, segment and step handlers, and storeDownload()
 * finishes. The data collects in m_download, with m_profile and m_segment pointing at the parts
 * being filled, and m_store changes only when a store succeeds or a control command clears it. A
 * profile must be opened before its segments, and a segment before its steps.
 */
#include "CamService.h"

#include "ControlWords.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

#include <cctype>

namespace drivesim {

namespace {

constexpr int kErrorProfileNumber = 0x23;
constexpr int kErrorNoProfile = 0x24;
constexpr int kErrorCamFull = 0x25;
constexpr int kErrorTooManySegments = 0x26;
constexpr int kErrorMasterRange = 0x27;
constexpr int kErrorMasterStep = 0x28;
constexpr int kErrorPointCount = 0x29;
constexpr int kErrorSlaveStep = 0x2A;
constexpr int kErrorProfileInUse = 0x2C;
constexpr int kErrorSequence = 0x2D;
constexpr int kErrorNotStored = 0x2E;

constexpr size_t kMaxSegments = 16;
constexpr int kMaxSegmentSteps = 256;

bool isCamCode(int code)
{
    return code >= kCommandCamStart && code <= kCommandCamEnd;
}

} // namespace

int CamService::Segment::expectedSteps() const
{
    // The division rounds up, so a last, shorter master step counts too: range 1000 with step 300
    // gives 3 + 1 = 4 steps.
    if (masterStep == 0 || masterRange <= 0)
        return 0;
    return masterRange / masterStep + (masterRange % masterStep != 0 ? 1 : 0);
}

int CamService::capacity(uint32_t capabilities)
{
    // The cam code sits in bits 24 to 26 of the capability word.
    switch ((capabilities >> 24) & 7) {
    case 1:
        return 256;
    case 2:
        return 4096;
    default:
        return 0;
    }
}

std::optional<std::string> CamService::command(const Request& request, DriveContext& drive)
{
    // The store command is claimed only while a cam transfer is open; otherwise the empty result
    // leaves it unhandled here.
    const bool store = request.command == kCommandStore && drive.state().transfer() == Transfer::Cam;
    if (!isCamCode(request.command) && !store)
        return std::nullopt;
    const int camCapacity = capacity(drive.identity().capabilities);
    if (camCapacity == 0)
        return drive.commandError(request, kErrorUnknownCommand);
    if (store)
        return storeDownload(request, drive);
    if (request.command == kCommandCamStart) {
        // A second start drops what an unfinished download had collected.
        restarted(drive);
        drive.state().setTransfer(Transfer::Cam);
        return drive.statusReply(request);
    }
    if (drive.state().transfer() != Transfer::Cam)
        return drive.commandError(request, kErrorSequence);
    if (const auto error = take(request, camCapacity)) {
        // The download stays open after an error and later requests are still checked, but the
        // flag blocks the store until a new start.
        m_failed = true;
        return drive.commandError(request, *error);
    }
    return drive.statusReply(request);
}

std::optional<int> CamService::take(const Request& request, int camCapacity)
{
    if (m_dataClosed)
        return kErrorSequence;
    switch (request.command) {
    case kCommandCamProfile:
        return startProfile(request.tail);
    case kCommandCamSegment:
        return startSegment(request.tail);
    case kCommandCamPoints:
        return takeSteps(request.tail, camCapacity);
    default: // 7Fh
        if (const auto error = closeSegment())
            return error;
        m_dataClosed = true;
        return std::nullopt;
    }
}

std::optional<int> CamService::closeSegment()
{
    // A segment that is short of steps stays open, so the missing ones can still be sent, though
    // the error already rules out storing.
    if (m_segment && static_cast<int>(m_segment->steps.size()) != m_segment->expectedSteps())
        return kErrorPointCount;
    m_segment = nullptr;
    return std::nullopt;
}

std::optional<int> CamService::startProfile(const std::string& tail)
{
    const auto number = tail.size() == 2 ? hexValue(tail) : std::nullopt;
    if (!number)
        return kErrorBadArgument;
    if (const auto error = closeSegment())
        return error;
    // Cleared before the number is checked, so that after a refused number the following segments
    // meet "no profile" instead of landing in the previous one.
    m_profile = nullptr;
    if (*number == 0)
        return kErrorProfileNumber;
    if (m_inUse.count(static_cast<int>(*number)))
        return kErrorProfileInUse;
    // Map elements keep their address when others are added, so the pointer stays valid. Sending a
    // number again within one download starts that profile afresh.
    m_profile = &m_download[static_cast<int>(*number)];
    m_profile->clear();
    return std::nullopt;
}

std::optional<int> CamService::startSegment(const std::string& tail)
{
    const auto range = tail.size() == 14 ? hexValue(tail.substr(0, 8)) : std::nullopt;
    const auto step = tail.size() == 14 ? hexValue(tail.substr(8, 4)) : std::nullopt;
    // The last two digits only have to parse; their value is not used. The length test above has
    // already failed range and step for a short tail, so this substr cannot run past the end.
    if (!range || !step || !hexValue(tail.substr(12, 2)))
        return kErrorBadArgument;
    if (const auto error = closeSegment())
        return error;
    if (!m_profile)
        return kErrorNoProfile;
    if (m_profile->size() >= kMaxSegments)
        return kErrorTooManySegments;
    Segment segment;
    segment.masterRange = static_cast<int32_t>(*range);
    segment.masterStep = static_cast<uint16_t>(*step);
    // Eight digits from 80000000h up turn negative in the cast and are refused here along with
    // zero.
    if (segment.masterRange <= 0)
        return kErrorMasterRange;
    // The zero test stands first because expectedSteps() gives 0 for a zero step, which would pass
    // the limit. Range 2561 with step 10 makes 257 steps and is refused.
    if (segment.masterStep == 0 || segment.expectedSteps() > kMaxSegmentSteps)
        return kErrorMasterStep;
    m_profile->push_back(segment);
    // push_back() may move the profile's segments, so the pointer is taken only afterwards;
    // closeSegment() has already dropped the old one.
    m_segment = &m_profile->back();
    return std::nullopt;
}

std::optional<int> CamService::takeSteps(const std::string& tail, int camCapacity)
{
    const bool countDigits = tail.size() >= 2 && std::isdigit(static_cast<unsigned char>(tail[0])) &&
                             std::isdigit(static_cast<unsigned char>(tail[1]));
    const int count = countDigits ? (tail[0] - '0') * 10 + (tail[1] - '0') : 0;
    if (count < 1 || count > 4 || tail.size() != 2 + 4 * static_cast<size_t>(count))
        return kErrorBadArgument;
    // Steps are gathered aside and added only when all checks pass, so a refused request adds
    // none. The tail 02000AFFF6 has count 2 and length 2 + 4 * 2 = 10, and brings the steps 10 and
    // -10.
    std::vector<int16_t> steps;
    for (int i = 0; i < count; ++i) {
        const auto step = hexValue(tail.substr(2 + 4 * static_cast<size_t>(i), 4));
        if (!step)
            return kErrorBadArgument;
        if (*step == 0x8000)
            return kErrorSlaveStep;
        steps.push_back(static_cast<int16_t>(*step));
    }
    if (!m_segment)
        return m_profile ? kErrorSequence : kErrorNoProfile;
    if (static_cast<int>(m_segment->steps.size() + steps.size()) > m_segment->expectedSteps())
        return kErrorPointCount;
    // Stored profiles being replaced do not count. With capacity 256 and stored profiles 1 (200
    // steps) and 2 (40 steps), a new profile 1 may bring 216.
    if (storedSteps(true) + steps.size() > static_cast<size_t>(camCapacity))
        return kErrorCamFull;
    m_segment->steps.insert(m_segment->steps.end(), steps.begin(), steps.end());
    return std::nullopt;
}

// The point steps the store would hold: the stored profiles that the download does not replace, and
// (when asked) the download's.
size_t CamService::storedSteps(bool withDownload) const
{
    size_t total = 0;
    for (const auto& [number, profile] : m_store) {
        if (!withDownload || !m_download.count(number)) {
            for (const Segment& segment : profile)
                total += segment.steps.size();
        }
    }
    if (withDownload) {
        for (const auto& [number, profile] : m_download) {
            for (const Segment& segment : profile)
                total += segment.steps.size();
        }
    }
    return total;
}

std::string CamService::storeDownload(const Request& request, DriveContext& drive)
{
    DriveState& state = drive.state();
    state.setTransfer(Transfer::None);
    if (m_failed || !m_dataClosed) {
        // Chosen before restarted() clears the flags. An earlier cam error takes precedence over
        // data that was never closed.
        const int error = m_failed ? kErrorNotStored : kErrorSequence;
        restarted(drive);
        return drive.commandError(request, error);
    }
    state.pushStoreState(kStoreInProgress);
    // A store made to fail leaves the stored profiles untouched and drops the download; the
    // request still gets a status reply, and the failure shows only in the store states.
    if (state.takeFailNextStore()) {
        state.pushStoreState(kStoreFailed);
    } else {
        for (auto& [number, profile] : m_download)
            m_store[number] = std::move(profile);
        state.pushStoreState(kStoreEnded);
    }
    restarted(drive);
    return drive.statusReply(request);
}

void CamService::restarted(DriveContext& /*drive*/)
{
    // Only the open download goes; the stored profiles and the in-use marks survive a restart. The
    // pointers must be cleared with the map, as they point into it.
    m_download.clear();
    m_profile = nullptr;
    m_segment = nullptr;
    m_dataClosed = false;
    m_failed = false;
}

std::optional<std::vector<std::string>> CamService::control(const std::vector<std::string>& words,
                                                            DriveContext& /*drive*/)
{
    // Reads the first word without a size check, so the caller must pass at least one.
    if (words[0] != "cam")
        return std::nullopt;
    if (words.size() == 2 && words[1] == "clear") {
        // The in-use marks stay, so a marked number is still refused in a download after the store
        // is emptied.
        m_store.clear();
    } else if (words.size() == 3 && words[1] == "inuse" && words[2] == "none") {
        m_inUse.clear();
    } else if (words.size() == 3 && words[1] == "inuse") {
        const auto number = controlNumberIn(words[2], 10, 1, 255);
        if (!number)
            return controlError("cam inuse wants a profile number from 1 to 255, or none");
        m_inUse.insert(static_cast<int>(*number));
    } else {
        return controlError("cam clear | cam inuse N|none");
    }
    return controlOk();
}

void CamService::dump(std::vector<std::string>& lines) const
{
    std::string numbers;
    for (const auto& [number, profile] : m_store)
        numbers.append(numbers.empty() ? "" : ",").append(std::to_string(number));
    lines.push_back("cam.profiles=" + numbers);
    lines.push_back("cam.steps=" + std::to_string(storedSteps(false)));
    for (const auto& [number, profile] : m_store) {
        for (size_t s = 0; s < profile.size(); ++s) {
            const Segment& segment = profile[s];
            // Each line holds the range, the master step and then the point steps, with segments
            // numbered from 1: "cam.5.1=1000 500 10 -10" is the first segment of profile 5.
            std::string value =
                std::to_string(segment.masterRange) + " " + std::to_string(segment.masterStep);
            for (int16_t step : segment.steps)
                value.append(1, ' ').append(std::to_string(step));
            lines.push_back("cam." + std::to_string(number) + "." + std::to_string(s + 1) + "=" + value);
        }
    }
}

} // namespace drivesim
