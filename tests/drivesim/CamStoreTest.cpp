/*
 * Sends cam profile downloads to a simulated drive and checks its replies and the state it dumps.
 * A download opens with 7Bh, names a profile with 7Ch, gives each segment with 7Dh followed by its
 * point steps in 7Eh, and closes with 7Fh; 60h then stores it. Requests are built as hex text and
 * sent through ask(), and the reply is compared with the full text from accepted() or refused().
 * Within a test that makes several downloads the drive keeps its store, so later expectations
 * build on the earlier steps.
 */
#include "DriveUnderTest.h"

#include <gtest/gtest.h>

using namespace drivesim;
using namespace drivesim::testing;

namespace {

constexpr uint32_t kCam4096 = 0x02400000;
// A drive made with this value holds 256 point steps over all its profiles.
constexpr uint32_t kCam256 = 0x01400000;
constexpr uint32_t kNoCam = 0x00400000;

struct CamRequest
{
    int code;
    // Sent as it stands after the code, without any check, so that the tests can also send
    // malformed data.
    std::string tail;
};

// For code 7Ch with the tail 01 the message is N12077C01.
std::string ask(DriveUnderTest& drive, const CamRequest& r)
{
    return drive.ask("N1207" + hexDigits(static_cast<unsigned>(r.code), 2) + r.tail);
}

std::string accepted(int code)
{
    return reply("N1007" + hexDigits(static_cast<unsigned>(code), 2) + "0002");
}

// Carries the error code where accepted() carries the code of the request.
std::string refused(int error)
{
    return reply("N1107" + hexDigits(static_cast<unsigned>(error), 2) + "0002");
}

// Eight digits of master range, four of master step, then 00: segment(50, 10) gives
// 00000032000A00. A negative range goes out in two's complement, so -10 becomes FFFFFFF6.
std::string segment(int range, int step)
{
    return hexDigits(static_cast<unsigned>(range), 8) + hexDigits(static_cast<unsigned>(step), 4) + "00";
}

// The 7Eh requests of a run of point steps: four to a request, the last one shorter.
std::vector<CamRequest> points(const std::vector<int>& steps)
{
    std::vector<CamRequest> requests;
    for (size_t i = 0; i < steps.size(); i += 4) {
        const size_t count = std::min<size_t>(4, steps.size() - i);
        // The count is two decimal digits, 01 to 04. Five steps make one request with count 04 and
        // one with count 01.
        std::string tail = std::string("0") + std::to_string(count);
        // The mask keeps the low 16 bits, so -1 is sent as FFFF and not as eight digits.
        for (size_t j = i; j < i + count; ++j)
            tail += hexDigits(static_cast<unsigned>(steps[j]) & 0xFFFF, 4);
        requests.push_back({0x7E, tail});
    }
    return requests;
}

void sendAll(DriveUnderTest& drive, const std::vector<CamRequest>& requests)
{
    for (const CamRequest& r : requests) {
        SCOPED_TRACE(hexDigits(static_cast<unsigned>(r.code), 2) + r.tail);
        EXPECT_EQ(ask(drive, r), accepted(r.code));
    }
}

// Closes the download, stores it and asks for the state twice. The first N1100 must answer B2 and
// the second the final state, B0 after a good store and B1 after a failed one, so the order and
// number of these asks matter.
void storeAndExpect(DriveUnderTest& drive, const char* storeState)
{
    EXPECT_EQ(ask(drive, {0x7F, ""}), accepted(0x7F));
    EXPECT_EQ(ask(drive, {0x60, ""}), accepted(0x60));
    EXPECT_EQ(drive.ask("N1100"), reply("N1100B20002"));
    EXPECT_EQ(drive.ask("N1100"), reply(std::string("N1100") + storeState + "0002"));
}

TEST(CamStore, ProfilesAreStoredInPlaceOfThoseOfTheSameNumber)
{
    DriveUnderTest drive(kCam4096);
    // Range 50 with step 10 calls for 50 / 10 = 5 point steps, which the next line sends.
    sendAll(drive, {{0x7B, ""}, {0x7C, "01"}, {0x7D, segment(50, 10)}});
    sendAll(drive, points({1, 2, 3, 4, -1}));
    sendAll(drive, {{0x7D, segment(25, 10)}}); // 25 / 10: 3 steps, the last one shorter
    sendAll(drive, points({5, 6, 7}));
    EXPECT_EQ(drive.dumped("transfer"), "cam");
    storeAndExpect(drive, "B0");
    EXPECT_EQ(drive.dumped("cam.profiles"), "1");
    // Five steps of the first segment and three of the second.
    EXPECT_EQ(drive.dumped("cam.steps"), "8");
    EXPECT_EQ(drive.dumped("cam.1.1"), "50 10 1 2 3 4 -1");
    EXPECT_EQ(drive.dumped("cam.1.2"), "25 10 5 6 7");

    // A second download brings profile 2 and keeps profile 1.
    sendAll(drive, {{0x7B, ""}, {0x7C, "02"}, {0x7D, segment(2, 1)}});
    sendAll(drive, points({-32767, 32767}));
    storeAndExpect(drive, "B0");
    EXPECT_EQ(drive.dumped("cam.profiles"), "1,2");
    EXPECT_EQ(drive.dumped("cam.2.1"), "2 1 -32767 32767");

    // Profile 1 again replaces it; a store made to fail keeps the store as it was.
    sendAll(drive, {{0x7B, ""}, {0x7C, "01"}, {0x7D, segment(1, 1)}, {0x7E, "010009"}});
    storeAndExpect(drive, "B0");
    EXPECT_EQ(drive.dumped("cam.1.1"), "1 1 9");
    // The new profile 1 has one segment, and the old second segment must be gone: a profile is
    // replaced as a whole and not merged.
    EXPECT_EQ(drive.dumped("cam.1.2"), "<none>");
    drive.control("store fail");
    sendAll(drive, {{0x7B, ""}, {0x7C, "01"}, {0x7D, segment(1, 1)}, {0x7E, "010008"}});
    storeAndExpect(drive, "B1");
    EXPECT_EQ(drive.dumped("cam.1.1"), "1 1 9");
    // One step of profile 1 and two of profile 2; the failed store has changed nothing.
    EXPECT_EQ(drive.dumped("cam.steps"), "3");
}

TEST(CamStore, FaultyCamDataGetsItsCamErrorAndTheDownloadIsNotStored)
{
    struct Case
    {
        const char* name;
        std::vector<CamRequest> requests; // after 7Bh; the last one meets the error
        int error;
    };
    // Each of the 16 segments gets its single point step, because an incomplete one would already
    // be refused with 29h at the next 7Dh. Only the segment after the loop meets the limit.
    std::vector<CamRequest> sixteenSegments = {{0x7C, "01"}};
    for (int i = 0; i < 16; ++i) {
        sixteenSegments.push_back({0x7D, segment(1, 1)});
        sixteenSegments.push_back({0x7E, "010001"});
    }
    sixteenSegments.push_back({0x7D, segment(1, 1)});
    // The number of steps due is range / step, so segment(20, 10) needs two: one is too few and
    // three are too many. Too few shows only when the next segment, the next profile or 7Fh
    // arrives, while too many is refused at once. A malformed tail gets the general error 02h and
    // not a cam error. Slave step 8000h is refused although -32767, or 8001h, is accepted in the
    // test above.
    const Case cases[] = {
        {"profile number 0", {{0x7C, "00"}}, 0x23},
        {"profile number of one digit", {{0x7C, "1"}}, 0x02},
        {"segment before a profile", {{0x7D, segment(50, 10)}}, 0x24},
        {"points before a profile", {{0x7E, "010001"}}, 0x24},
        {"points before a segment", {{0x7C, "01"}, {0x7E, "010001"}}, 0x2D},
        {"seventeenth segment", sixteenSegments, 0x26},
        {"master range 0", {{0x7C, "01"}, {0x7D, segment(0, 10)}}, 0x27},
        {"master range below 0", {{0x7C, "01"}, {0x7D, segment(-10, 10)}}, 0x27},
        {"master step 0", {{0x7C, "01"}, {0x7D, segment(50, 0)}}, 0x28},
        {"more than 256 steps", {{0x7C, "01"}, {0x7D, segment(257, 1)}}, 0x28},
        {"segment tail too short", {{0x7C, "01"}, {0x7D, "00000032000A"}}, 0x02},
        {"steps missing at the next segment",
         {{0x7C, "01"}, {0x7D, segment(50, 10)}, {0x7E, "040001000100010001"}, {0x7D, segment(1, 1)}},
         0x29},
        {"steps missing at the next profile",
         {{0x7C, "01"}, {0x7D, segment(20, 10)}, {0x7E, "010001"}, {0x7C, "02"}},
         0x29},
        {"steps missing at the end", {{0x7C, "01"}, {0x7D, segment(20, 10)}, {0x7F, ""}}, 0x29},
        {"steps beyond the segment", {{0x7C, "01"}, {0x7D, segment(20, 10)}, {0x7E, "03000100010001"}}, 0x29},
        {"count without its steps", {{0x7C, "01"}, {0x7D, segment(20, 10)}, {0x7E, "020001"}}, 0x02},
        {"count of five", {{0x7C, "01"}, {0x7D, segment(50, 10)}, {0x7E, "0500010001000100010001"}}, 0x02},
        {"hexadecimal count", {{0x7C, "01"}, {0x7D, segment(20, 10)}, {0x7E, "0A0001"}}, 0x02},
        {"slave step 8000h", {{0x7C, "01"}, {0x7D, segment(20, 10)}, {0x7E, "0280000001"}}, 0x2A},
        {"data after 7Fh", {{0x7F, ""}, {0x7C, "01"}}, 0x2D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drive for each case, so that no error or transfer state carries over.
        DriveUnderTest drive(kCam4096);
        EXPECT_EQ(ask(drive, {0x7B, ""}), accepted(0x7B));
        // Runs over all requests but the last, which must be the one refused; a case therefore
        // needs at least one request.
        for (size_t i = 0; i + 1 < c.requests.size(); ++i)
            EXPECT_EQ(ask(drive, c.requests[i]), accepted(c.requests[i].code)) << i;
        EXPECT_EQ(ask(drive, c.requests.back()), refused(c.error));
        // The reply is left unchecked. The 7Fh is sent so that 60h meets a closed download: it
        // must answer 2Eh for the earlier error, while an unclosed one gives 2Dh, as the next test
        // shows.
        ask(drive, {0x7F, ""});
        EXPECT_EQ(ask(drive, {0x60, ""}), refused(0x2E));
        EXPECT_EQ(drive.ask("N1100"), reply("N1000000002")); // no store state
        EXPECT_EQ(drive.dumped("cam.profiles"), "");
        EXPECT_EQ(drive.dumped("transfer"), "none");
    }
}

TEST(CamStore, SequenceInUseCapacityAndADriveWithoutCam)
{
    DriveUnderTest drive(kCam256);
    // Cam data without a cam download, and its end before 7Fh.
    EXPECT_EQ(ask(drive, {0x7C, "01"}), refused(0x2D));
    ask(drive, {0x7B, ""});
    EXPECT_EQ(ask(drive, {0x60, ""}), refused(0x2D));

    // A profile the drive follows cannot be replaced.
    EXPECT_EQ(drive.control("cam inuse 3").back(), "OK");
    ask(drive, {0x7B, ""});
    EXPECT_EQ(ask(drive, {0x7C, "03"}), refused(0x2C));
    EXPECT_EQ(drive.control("cam inuse none").back(), "OK");

    // 256 point steps in all: 200 stored, then 56 more fit and a 57th does not.
    const std::vector<int> ones(200, 1);
    sendAll(drive, {{0x7B, ""}, {0x7C, "01"}, {0x7D, segment(200, 1)}});
    sendAll(drive, points(ones));
    storeAndExpect(drive, "B0");
    // A segment of 57 steps is accepted although only 56 places are left; the refusal comes with
    // the point step that no longer fits, since 200 + 56 = 256.
    sendAll(drive, {{0x7B, ""}, {0x7C, "02"}, {0x7D, segment(57, 1)}});
    sendAll(drive, points(std::vector<int>(56, 1)));
    EXPECT_EQ(ask(drive, {0x7E, "010001"}), refused(0x25));
    // Replacing profile 1 frees its steps.
    sendAll(drive, {{0x7B, ""}, {0x7C, "01"}, {0x7D, segment(256, 1)}});
    sendAll(drive, points(std::vector<int>(256, 1)));
    storeAndExpect(drive, "B0");
    EXPECT_EQ(drive.dumped("cam.steps"), "256");

    // Profile numbers for inuse run from 1 to 255, so 0 and 256 are both refused. rfind with
    // position 0 tests whether the line starts with ERROR.
    for (const char* bad : {"cam", "cam inuse", "cam inuse 0", "cam inuse 256", "cam clear all"})
        EXPECT_EQ(drive.control(bad).front().rfind("ERROR", 0), 0u) << bad;
    EXPECT_EQ(drive.control("cam clear").back(), "OK");
    EXPECT_EQ(drive.dumped("cam.profiles"), "");

    // A cam request with a wrong checksum gets the cam checksum error, another request 07h.
    EXPECT_EQ(drive.protocol.respond("N12077B00"), reply("N11072B0002"));
    EXPECT_EQ(drive.protocol.respond("N120745FF"), reply("N1107070002"));

    DriveUnderTest noCam(kNoCam);
    // Without cam support the requests get error 01h, even 7Ch and 7Fh outside a download, which a
    // drive with cam answers differently.
    for (int code : {0x7B, 0x7C, 0x7F})
        EXPECT_EQ(ask(noCam, {code, ""}), refused(0x01));
}

} // namespace
