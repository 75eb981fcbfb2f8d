/*
 * Converts between the project's cam sections and a list of profiles. Reading takes the number
 * list first, then opens the section of each accepted entry; a bad entry or profile adds a problem
 * and the loop goes on with the next. Writing makes the list and the sections from the same
 * profiles, so that each section can be found again through the list.
 */
#include "cam/CamSections.h"

#include "cam/CamSegmentKeys.h"
#include "fw/Translation.h"
#include "platform/IniFile.h"
#include "platform/TextHelpers.h"

#include <set>

namespace cam {

namespace {

const QString EcamSection = QStringLiteral("ECAM");
const QString ProfilesKey = QStringLiteral("Profiles");
const QString DownloadKey = QStringLiteral("Download");

QString profileSection(const QString& number)
{
    // Takes the number as text because reading uses the entry as it is spelled: an entry "007"
    // gives profile 7 but is looked up in [Profile_007], while writing uses [Profile_7].
    return QStringLiteral("Profile_") + number;
}

// The profile of the section, or none when one of its segments is refused: the segments after it
// would start where nothing ends, and those before it are not the profile the file describes.
std::unique_ptr<CCamProfile> readProfile(const platform::IniFile& ini, const QString& token, int number,
                                         QStringList& problems)
{
    // The type has no key, so it keeps its default of 0.
    auto profile = std::make_unique<CCamProfile>();
    profile->number = number;
    const QString section = profileSection(token);
    const QString download = ini.stringValue(section, DownloadKey, QStringLiteral("TRUE"));
    profile->download = download.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) != 0;
    const SegmentsRead read = ReadSegments(ini, section, *profile);
    if (!read.refused.isEmpty()) {
        problems << fw::TranslateText(QStringLiteral("%1, so profile %2 was not loaded"))
                        .arg(read.refused)
                        .arg(number);
        return nullptr;
    }
    // Unread segments are a problem to report but, unlike a refused one, do not cost the profile.
    if (!read.unread.isEmpty())
        problems << read.unread;
    return profile;
}

} // namespace

CamSectionsContent ReadCamSections(const platform::IniFile& ini)
{
    CamSectionsContent content;
    std::set<int> numbers;
    const QStringList tokens = ini.stringValue(EcamSection, ProfilesKey).split(u',');
    for (const QString& entry : tokens) {
        const QString token = entry.trimmed();
        // The comma after the last number leaves an empty entry: "3,12," splits into "3", "12" and
        // "".
        if (token.isEmpty())
            continue;
        const std::optional<int> number = WholeNumber(token);
        if (!number || *number < CCamProfile::MinNumber || *number > CCamProfile::MaxNumber) {
            content.problems << ProblemText(
                EcamSection, ProfilesKey,
                fw::TranslateText(QStringLiteral("\"%1\" is not a profile number from 1 to 256")).arg(token));
            continue;
        }
        // Compared by value, so "7" and "07" count as the same profile. The number is recorded
        // before its section is read, so a repeat is left out even when the first one was refused.
        if (!numbers.insert(*number).second) {
            content.problems << ProblemText(
                EcamSection, ProfilesKey,
                fw::TranslateText(QStringLiteral("profile %1 is listed twice")).arg(token));
            continue;
        }
        if (auto profile = readProfile(ini, token, *number, content.problems))
            content.profiles.push_back(std::move(profile));
    }
    return content;
}

bool WriteCamSections(platform::IniFile& ini, const std::vector<std::unique_ptr<CCamProfile>>& profiles)
{
    QString list;
    for (const auto& profile : profiles)
        list += QString::number(profile->number) + u',';
    bool written = ini.setValue(EcamSection, ProfilesKey, list);
    for (const auto& profile : profiles) {
        const QStringList lines =
            QStringList{DownloadKey + u'=' + BoolText(profile->download)} + SegmentLines(*profile);
        // The call stands before && written so that the remaining sections are still set after one
        // has failed.
        written = ini.setSectionLines(profileSection(QString::number(profile->number)), lines) && written;
    }
    return written;
}

} // namespace cam
