#pragma once

#include "DriveService.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace drivesim {

// The cam store. 7Bh opens a cam download; 7Ch starts a profile (its number, 2 hexadecimal digits), 7Dh a
// segment of it (master range, 8 hexadecimal digits; master step, 4; "00"), 7Eh brings point steps
// (a count of 1 to 4 in 2 decimal digits, then 4 hexadecimal digits a step); 7Fh closes the cam data and
// 60h stores the profiles, in place of stored profiles of the same numbers. Faults of the data are the
// cam errors 23h-2Eh; a download that had one is not stored (60h answered with 2Eh). Capacity: the
// capability word's cam code (256 or 4096 point steps; a drive without cam knows none of these codes).
class CamService : public DriveService
{
public:
    struct Segment
    {
        int32_t masterRange = 0;
        uint16_t masterStep = 0;
        std::vector<int16_t> steps;
        int expectedSteps() const; // the steps that the range and the master step make
    };
    using Profile = std::vector<Segment>;

    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

    const std::map<int, Profile>& profiles() const { return m_store; }
    static int capacity(uint32_t capabilities);

private:
    // The error code a request of the download meets, or nothing when it is taken in.
    std::optional<int> take(const Request& request, int capacity);
    std::optional<int> startProfile(const std::string& tail);
    std::optional<int> startSegment(const std::string& tail);
    std::optional<int> takeSteps(const std::string& tail, int capacity);
    std::optional<int> closeSegment();
    std::string storeDownload(const Request& request, DriveContext& drive);
    size_t storedSteps(bool withDownload) const;

    std::map<int, Profile> m_store;
    std::set<int> m_inUse; // profiles the drive is following: not to be replaced

    // The open download.
    std::map<int, Profile> m_download;
    Profile* m_profile = nullptr;
    Segment* m_segment = nullptr;
    bool m_dataClosed = false; // 7Fh came
    bool m_failed = false;     // a cam error was given during this download
};

} // namespace drivesim
