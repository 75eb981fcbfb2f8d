/*
 * Decides whether the marked cam profiles fit one download and turns them into the ordered
 * requests for the drive. The functions keep no state and walk the same profile list, so a caller
 * runs the check and the gap search first and builds the requests last; the builder repeats
 * neither test. Points travel as differences between neighbours, which is why a jump between two
 * segments has to be looked for separately.
 */
#include "comm/CamDownloadPlan.h"

#include "fw/Translation.h"

namespace comm {

namespace {

// The last digits of the value's two's complement, upper case.
QString HexDigits(qint64 value, int digits)
{
    // The mask cuts a negative value to its field: -3 in 4 digits gives FFFD. digits must stay
    // below 16, as a shift by 64 bits is undefined.
    const quint64 mask = (quint64(1) << (4 * digits)) - 1;
    return QStringLiteral("%1").arg(quint64(value) & mask, digits, 16, QLatin1Char('0')).toUpper();
}

bool Sends(const CamDownloadProfile& profile)
{
    // Shared by the number check, the gap search and the request builder, so that they all pass
    // over the same profiles.
    return profile.download && profile.pointTotal != 0;
}

QString SegmentTail(const CamDownloadSegment& segment)
{
    // A range from 0 to 3600 with step 10 gives "00000E10", "000A" and "00".
    return HexDigits(qint64(segment.masterEnd) - segment.masterStart, 8) + HexDigits(segment.masterStep, 4) +
           QStringLiteral("00");
}

void AppendPointRequests(const CamDownloadSegment& segment, std::vector<CamRequest>& requests)
{
    QString steps;
    int count = 0;
    const auto flush = [&] {
        // The count is decimal, the steps hexadecimal: points 0, 10, 25 give "02000A000F".
        requests.push_back(
            {kCamPointsCommand, QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0')) + steps});
        steps.clear();
        count = 0;
    };
    // Starts at the second point, so a segment with no point or just one adds no request here.
    for (size_t j = 1; j < segment.points.size(); ++j) {
        steps += HexDigits(qint64(segment.points[j]) - segment.points[j - 1], 4);
        if (++count == kCamStepsPerRequest)
            flush();
    }
    // The last one to three steps do not fill a request and would be lost without this.
    if (count > 0)
        flush();
}

} // namespace

std::optional<int> FirstBadCamProfileNumber(const std::vector<CamDownloadProfile>& profiles)
{
    for (const CamDownloadProfile& profile : profiles) {
        if (Sends(profile) && (profile.number < 1 || profile.number > kLastCamProfileNumber))
            return profile.number;
    }
    return std::nullopt;
}

std::optional<CamSlaveGap> FirstCamSlaveGap(const std::vector<CamDownloadProfile>& profiles)
{
    for (const CamDownloadProfile& profile : profiles) {
        if (!Sends(profile))
            continue;
        int reached = 0;
        for (size_t i = 0; i < profile.segments.size(); ++i) {
            const std::vector<int>& points = profile.segments[i].points;
            if (points.empty())
                continue;
            // If segment 1 ends at 100 and segment 2 starts at 120, the result holds segment 2,
            // start 120, reached 100. A segment without points leaves reached unchanged.
            if (points.front() != reached)
                return CamSlaveGap{profile.number, int(i) + 1, points.front(), reached};
            reached = points.back();
        }
    }
    return std::nullopt;
}

QString CamProfileNumbersText()
{
    return fw::TranslateText(QStringLiteral("The drive takes cam profiles numbered 1 to %1."))
        .arg(kLastCamProfileNumber);
}

CamDownloadCheck CheckCamDownload(const std::vector<CamDownloadProfile>& profiles)
{
    int marked = 0;
    qint64 size = 0;
    for (const CamDownloadProfile& profile : profiles) {
        if (!profile.download)
            continue;
        ++marked;
        size += profile.Size();
    }
    if (marked > kMaxCamProfiles)
        return CamDownloadCheck::TooManyProfiles;
    if (size > kMaxCamPointSteps)
        return CamDownloadCheck::TooManyPoints;
    // Two segments with one point each make 2 - 2 = 0 steps: nothing to send.
    if (size <= 0)
        return CamDownloadCheck::Nothing;
    if (FirstBadCamProfileNumber(profiles))
        return CamDownloadCheck::BadProfileNumber;
    return CamDownloadCheck::Ready;
}

std::vector<CamRequest> CamDownloadRequests(const std::vector<CamDownloadProfile>& profiles)
{
    std::vector<CamRequest> requests{{kCamStartCommand, {}}};
    for (const CamDownloadProfile& profile : profiles) {
        if (!Sends(profile))
            continue;
        requests.push_back({kCamProfileCommand, HexDigits(profile.number, 2)});
        for (const CamDownloadSegment& segment : profile.segments) {
            requests.push_back({kCamSegmentCommand, SegmentTail(segment)});
            AppendPointRequests(segment, requests);
        }
    }
    requests.push_back({kCamEndCommand, {}});
    requests.push_back({kCamStoreCommand, {}});
    return requests;
}

} // namespace comm
