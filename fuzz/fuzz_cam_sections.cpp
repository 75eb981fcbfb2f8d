// Cam sections of a project file: reading the profiles, running the segment rules on them, and
// writing them back, which must read again as the same profiles.
#include "cam/CamProfileEditor.h"
#include "cam/CamSections.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Feeds the input through the cam section reader and checks each profile it yields: the point
// counts must add up, the segment operations must keep them so on a copy, and writing the profiles
// to an in-memory INI file and reading them back must give equal contents in the same order. A
// broken rule aborts, while a refused write just ends the run.
bool consistent(const CCamProfile& profile)
{
    int total = 0;
    for (const auto& segment : profile.segments) {
        if (segment->nPoints < 1 || segment->nPoints > CCamSegment::MaxPoints)
            return false;
        total += segment->nPoints;
    }
    return total == profile.pointTotal && profile.segments.size() <= std::size_t(CCamProfile::MaxSegments);
}

void editCopy(const CCamProfile& profile)
{
    CCamProfile copy;
    // The segments are cloned, so the edits leave the profile used by the later write and
    // comparison untouched.
    for (const auto& segment : profile.segments)
        copy.AppendSegment(std::make_unique<CCamSegment>(*segment));
    // Index 0 is passed even when the profile has no segments, and the results are ignored: the
    // totals must hold whatever each call answers.
    cam::ProfileEditor editor(copy);
    (void)editor.ChainFollowing(0);
    (void)editor.SetNextSlaveStart(0, 0);
    (void)editor.DeleteSegment(0, true);
    if (!consistent(copy))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.vuz"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const cam::CamSectionsContent content = cam::ReadCamSections(platform::IniFile(path));
    for (const auto& profile : content.profiles) {
        if (!consistent(*profile))
            std::abort();
        editCopy(*profile);
    }

    platform::IniFile written;
    if (!cam::WriteCamSections(written, content.profiles))
        return 0;
    const cam::CamSectionsContent again = cam::ReadCamSections(written);
    // Text the writer produced must read without a single problem, even if the input itself had
    // some.
    if (!again.problems.isEmpty() || again.profiles.size() != content.profiles.size())
        std::abort();
    for (std::size_t i = 0; i < again.profiles.size(); ++i) {
        if (!again.profiles[i]->HasSameContents(*content.profiles[i]))
            std::abort();
    }
    return 0;
}
