// The cam download: its requests from the profiles, its limits, and the reply check.
#include "SequenceFixture.h"

#include "comm/CamDownload.h"
#include "comm/CamDownloadHost.h"
#include "fw/Messages.h"
#include "support/QStringPrinter.h"

namespace {

using comm::CamDownloadCheck;
using comm::CamDownloadProfile;
using comm::CamDownloadSegment;

// The master start comes last here because most segments begin at 0, although it is the first
// member of the structure.
CamDownloadSegment Segment(int masterEnd, int masterStep, std::vector<int> points, int masterStart = 0)
{
    return {masterStart, masterEnd, masterStep, std::move(points)};
}

// Keeps pointTotal equal to the number of points in all segments. The sum runs over
// profile.segments, as the parameter has been moved from by then.
CamDownloadProfile Profile(int number, std::vector<CamDownloadSegment> segments, bool download = true)
{
    CamDownloadProfile profile{number, 0, download, std::move(segments)};
    for (const CamDownloadSegment& segment : profile.segments)
        profile.pointTotal += int(segment.points.size());
    return profile;
}

// A profile of one straight segment with the given number of point steps.
CamDownloadProfile ProfileWithSteps(int number, int steps, bool download = true)
{
    // The loop includes the upper end, so n steps make n + 1 points: 64 steps are 65 points. The
    // limits below count steps, not points.
    std::vector<int> points;
    for (int i = 0; i <= steps; ++i)
        points.push_back(i * 10);
    return Profile(number, {Segment(steps, 1, points)}, download);
}

QStringList Requests(const std::vector<CamDownloadProfile>& profiles)
{
    QStringList texts;
    // Only the command is put in upper case, before the tail is inserted. The tail is compared
    // exactly as it was built, so a lower-case digit in it makes the test fail.
    for (const comm::CamRequest& request : comm::CamDownloadRequests(profiles))
        texts << QStringLiteral("%1:%2")
                     .arg(request.command, 2, 16, QLatin1Char('0'))
                     .toUpper()
                     .arg(request.tail);
    return texts;
}

struct RequestCase
{
    const char* name;
    std::vector<CamDownloadProfile> profiles;
    QStringList requests;
};

class CamRequests : public ::testing::TestWithParam<RequestCase>
{};

TEST_P(CamRequests, FollowTheMarkedProfiles)
{
    EXPECT_EQ(Requests(GetParam().profiles), GetParam().requests);
}

// Points are sent as 16-bit differences, at most four to a 7E request with their count in front:
// 0, 5, 15, 30, 50, 75 becomes 04 with 0005, 000A, 000F, 0014, then 01 with 0019. 7D carries the
// master range and the step: 300 - 100 = 200 is 000000C8, a step of 100 is 0064. A falling slave
// gives FFFF for -1. The number in 7C is hexadecimal too, 255 as FF.
INSTANTIATE_TEST_SUITE_P(
    Profiles, CamRequests,
    ::testing::Values(RequestCase{"six_points_go_as_four_steps_then_one",
                                  {Profile(3, {Segment(100, 20, {0, 5, 15, 30, 50, 75})})},
                                  {"7B:", "7C:03", "7D:00000064001400", "7E:040005000A000F0014", "7E:010019",
                                   "7F:", "60:"}},
                      RequestCase{"a_slave_going_down_sends_ffff",
                                  {Profile(1, {Segment(2, 1, {0, -1, -2})})},
                                  {"7B:", "7C:01", "7D:00000002000100", "7E:02FFFFFFFF", "7F:", "60:"}},
                      RequestCase{
                          "the_range_counts_from_the_segments_master_start",
                          {Profile(1, {Segment(300, 100, {7, 8}, 100), Segment(400, 100, {8, 9}, 300)})},
                          {"7B:", "7C:01", "7D:000000C8006400", "7E:010001", "7D:00000064006400", "7E:010001",
                           "7F:", "60:"}},
                      RequestCase{"a_single_point_segment_sends_no_points",
                                  {Profile(2, {Segment(10, 10, {4})})},
                                  {"7B:", "7C:02", "7D:0000000A000A00", "7F:", "60:"}},
                      RequestCase{"unmarked_and_pointless_profiles_send_nothing",
                                  {Profile(1, {Segment(1, 1, {0, 1})}, false), Profile(2, {}),
                                   Profile(255, {Segment(1, 1, {0, 1})})},
                                  {"7B:", "7C:FF", "7D:00000001000100", "7E:010001", "7F:", "60:"}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

struct CheckCase
{
    const char* name;
    std::vector<CamDownloadProfile> profiles;
    CamDownloadCheck check;
};

class CamLimits : public ::testing::TestWithParam<CheckCase>
{};

TEST_P(CamLimits, CountMarkedProfilesAndPointSteps)
{
    EXPECT_EQ(comm::CheckCamDownload(GetParam().profiles), GetParam().check);
}

// The limits are four marked profiles and 256 steps in total: 4 x 64 passes, 200 + 57 = 257 does
// not. A marked profile counts even without points, an unmarked one not even with 300 steps. A
// single point makes no step, so there is nothing to send. The last case sets pointTotal by hand:
// twice 2147483647 would wrap to -2 in 32 bits and seem to be within the limit.
INSTANTIATE_TEST_SUITE_P(
    Limits, CamLimits,
    ::testing::Values(
        CheckCase{"four_profiles_and_256_steps",
                  {ProfileWithSteps(1, 64), ProfileWithSteps(2, 64), ProfileWithSteps(3, 64),
                   ProfileWithSteps(4, 64)},
                  CamDownloadCheck::Ready},
        CheckCase{"a_fifth_profile_without_points_counts",
                  {ProfileWithSteps(1, 1), ProfileWithSteps(2, 1), ProfileWithSteps(3, 1),
                   ProfileWithSteps(4, 1), Profile(5, {})},
                  CamDownloadCheck::TooManyProfiles},
        CheckCase{"unmarked_profiles_do_not_count",
                  {ProfileWithSteps(1, 1), ProfileWithSteps(2, 1), ProfileWithSteps(3, 1),
                   ProfileWithSteps(4, 1), ProfileWithSteps(5, 300, false)},
                  CamDownloadCheck::Ready},
        CheckCase{"257_steps",
                  {ProfileWithSteps(1, 200), ProfileWithSteps(2, 57)},
                  CamDownloadCheck::TooManyPoints},
        CheckCase{"nothing_marked", {ProfileWithSteps(1, 5, false)}, CamDownloadCheck::Nothing},
        CheckCase{"only_single_points", {Profile(1, {Segment(1, 1, {0})})}, CamDownloadCheck::Nothing},
        CheckCase{"no_profiles", {}, CamDownloadCheck::Nothing},
        CheckCase{"profile_256_has_no_two_digit_number",
                  {ProfileWithSteps(256, 3)},
                  CamDownloadCheck::BadProfileNumber},
        CheckCase{"a_huge_point_total_does_not_wrap",
                  {CamDownloadProfile{1, 2147483647, true, {}}, CamDownloadProfile{2, 2147483647, true, {}}},
                  CamDownloadCheck::TooManyPoints}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The main frame's part: the progress window.
class CamHost : public comm::CamDownloadHost
{
public:
    explicit CamHost(comm::DriveState& state)
        : m_state(state)
    {}
    // Keeps the tag, so that a test can check which requests the window was opened for.
    void BeginTransferWindow(comm::RequestOwner*, int tag) override
    {
        progressOpen = true;
        tagWhenOpened = tag;
    }
    // Returns false when no window is open and then leaves the abort flag alone; only closing an
    // open window sets it.
    bool EndProgressWindow() override
    {
        if (!progressOpen)
            return false;
        // As the progress window's end does.
        progressOpen = false;
        m_state.m_bAbort = true;
        return true;
    }

    bool progressOpen = false;
    int tagWhenOpened = -1;

private:
    // A reference to the fixture's own state, so the abort flag set here is the one the download
    // sees.
    comm::DriveState& m_state;
};

class CamDownloadTest : public SequenceFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the download is built on the engine it prepares.
        SequenceFixture::SetUp();
        download = std::make_unique<comm::CamDownload>(state(), *engine, camHost);
        QObject::connect(download.get(), &comm::CamDownload::stepped, [this] { ++steps; });
    }
    // The reply to the request, handed to the download with the completion WM_APP+10.
    void answer(const QString& request, int error = 0)
    {
        // The reply repeats the first seven characters of the request, such as N12647D, followed
        // by 0000. The queue is not touched here: answered requests stay in it unless the download
        // removes them.
        comm::RequestOutcome outcome =
            Replied(request.left(7) + QStringLiteral("0000"), fw::WM_APP + 10, error != 0, request);
        outcome.errorCode = error;
        download->OnRequestOutcome(outcome);
    }
    // Returns copies, so a test can go on answering requests after the download has changed the
    // queue.
    QStringList requestTexts() const
    {
        QStringList texts;
        for (const TerminalRequest& request : engine->Queue())
            texts << request.text;
        return texts;
    }

    // Declared before the download that receives it, so it is still there when the download is
    // destroyed.
    CamHost camHost{host.state};
    std::unique_ptr<comm::CamDownload> download;
    int steps = 0;
};

TEST_F(CamDownloadTest, QueuesTheWholeDownloadWithTheCamTag)
{
    ASSERT_TRUE(download->Start({Profile(3, {Segment(100, 20, {0, 5, 15, 30, 50, 75})})}));
    EXPECT_EQ(queued(),
              (QStringList{"N12647B/13", "N12647C03/13", "N12647D00000064001400/13",
                           "N12647E040005000A000F0014/13", "N12647E010019/13", "N12647F/13", "N126460/13"}))
        << "Immediate mode, no flags byte";
    // The tag given to the window, the tag on the requests and the running tag in the state have
    // to be the same one.
    EXPECT_EQ(camHost.tagWhenOpened, comm::CamDownload::kCamTag)
        << "the window's range counts the cam requests";
    EXPECT_EQ(state().m_nRequestTag, comm::CamDownload::kCamTag) << "what runs";
    EXPECT_TRUE(state().m_bStoring);
    EXPECT_FALSE(state().m_bAbort);
}

TEST_F(CamDownloadTest, EveryReplyStepsAndTheStoreReplyEndsTheWindow)
{
    // Nine steps need three 7E requests, with 4, 4 and 1 differences, and eight requests in all.
    ASSERT_TRUE(download->Start({ProfileWithSteps(1, 9)}));
    const QStringList requests = requestTexts();
    for (const QString& request : requests) {
        // Checked before each answer, so the window must stay open up to the last request, the
        // store command; only the reply to that one may close it.
        EXPECT_TRUE(camHost.progressOpen) << request.toStdString();
        answer(request);
    }
    EXPECT_FALSE(camHost.progressOpen);
    // One step is signalled for each reply, the last one included.
    EXPECT_EQ(steps, requests.size());
    EXPECT_TRUE(state().m_bStoring) << "the drive's store states end the storing";
}

struct LimitMessageCase
{
    const char* name;
    std::vector<CamDownloadProfile> profiles;
    const char* message; // nullptr: none
};

class CamDownloadLimits : public CamDownloadTest, public ::testing::WithParamInterface<LimitMessageCase>
{};

// A refused download must leave no trace: no request, no progress window and no storing flag. With
// nothing marked, Start returns false as well but shows no message.
TEST_P(CamDownloadLimits, RefuseBeforeAnythingIsSent)
{
    EXPECT_FALSE(download->Start(GetParam().profiles));
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_FALSE(camHost.progressOpen);
    EXPECT_FALSE(state().m_bStoring);
    const QStringList expected =
        GetParam().message ? QStringList{QString::fromUtf8(GetParam().message)} : QStringList{};
    EXPECT_EQ(fw::interaction().shownTexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, CamDownloadLimits,
    ::testing::Values(
        LimitMessageCase{"five_profiles",
                         {ProfileWithSteps(1, 1), ProfileWithSteps(2, 1), ProfileWithSteps(3, 1),
                          ProfileWithSteps(4, 1), ProfileWithSteps(5, 1)},
                         "The number of profile for download exceeds 4"},
        LimitMessageCase{"257_steps", {ProfileWithSteps(1, 257)}, "The number of points exceeds 256"},
        LimitMessageCase{"profile_256",
                         {ProfileWithSteps(256, 1)},
                         "The drive takes cam profiles numbered 1 to 255. Profile 256 cannot be downloaded."},
        LimitMessageCase{"nothing_to_send", {ProfileWithSteps(1, 4, false)}, nullptr}),
    [](const ::testing::TestParamInfo<LimitMessageCase>& info) { return std::string(info.param.name); });

// Cam errors (23h to 2Eh) and the drive's other refusals: the drive did not take the request, so the
// rest would land in the wrong profile or segment.
class CamDownloadErrors : public CamDownloadTest, public ::testing::WithParamInterface<int>
{};

TEST_P(CamDownloadErrors, AnErrorEndsTheWindowAndSendsNoMore)
{
    ASSERT_TRUE(download->Start({ProfileWithSteps(1, 9)}));
    const QStringList requests = requestTexts();
    // It stands for the traffic of others in the same queue. The download must drop its own eight
    // requests and leave this one, which is why one entry is expected below.
    QueuePoll(*engine); // another's request, queued with tag 0
    answer(requests.front(), GetParam());
    EXPECT_FALSE(camHost.progressOpen);
    EXPECT_EQ(engine->Queue().size(), 1u) << "only the download's own requests go";
    EXPECT_FALSE(state().m_bStoring) << "a void download is not stored";
}

// Includes codes on both sides of the cam range, 22 and 2F, to show that any of these refusals
// ends the download in the same way.
INSTANTIATE_TEST_SUITE_P(Codes, CamDownloadErrors, ::testing::Values(0x02, 0x22, 0x23, 0x29, 0x2E, 0x2F));

TEST_F(CamDownloadTest, AnErrorOnTheStoreCommandEndsTheStoringToo)
{
    ASSERT_TRUE(download->Start({ProfileWithSteps(1, 1)}));
    const QStringList requests = requestTexts();
    // All requests but the last succeed, so the window is still open and the storing flag still
    // set when the store command is refused.
    for (const QString& request : requests.mid(0, requests.size() - 1))
        answer(request);
    answer(requests.back(), 0x2E);
    EXPECT_FALSE(camHost.progressOpen);
    EXPECT_FALSE(state().m_bStoring) << "no store state follows a download the drive did not store";
}

TEST_F(CamDownloadTest, AfterCancelTheNextReplyEmptiesTheQueue)
{
    ASSERT_TRUE(download->Start({ProfileWithSteps(1, 9)}));
    const QStringList requests = requestTexts();
    // The progress window's Cancel.
    state().m_bStoring = false;
    // Closing the window sets the abort flag. The queue is not emptied by that but by the next
    // reply, when the download finds the flag set.
    camHost.EndProgressWindow();
    answer(requests.front());
    EXPECT_TRUE(engine->Queue().empty());
    EXPECT_FALSE(state().m_bStoring);
    // The reply after the cancel still counts as a step, even though it ends the download.
    EXPECT_EQ(steps, 1);
}

} // namespace
