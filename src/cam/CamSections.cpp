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
    return QStringLiteral("Profile_") + number;
}

std::unique_ptr<CCamProfile> readProfile(const platform::IniFile& ini, const QString& token, int number,
                                         QStringList& problems)
{
    auto profile = std::make_unique<CCamProfile>();
    profile->number = number;
    const QString section = profileSection(token);
    const QString download = ini.stringValue(section, DownloadKey, QStringLiteral("TRUE"));
    profile->download = download.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) != 0;
    ReadSegments(ini, section, *profile, problems);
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
        if (token.isEmpty())
            continue;
        const std::optional<int> number = WholeNumber(token);
        if (!number || *number < CCamProfile::MinNumber || *number > CCamProfile::MaxNumber) {
            content.problems << ProblemText(
                EcamSection, ProfilesKey,
                fw::TranslateText(QStringLiteral("\"%1\" is not a profile number from 1 to 256")).arg(token));
            continue;
        }
        if (!numbers.insert(*number).second) {
            content.problems << ProblemText(
                EcamSection, ProfilesKey,
                fw::TranslateText(QStringLiteral("profile %1 is listed twice")).arg(token));
            continue;
        }
        content.profiles.push_back(readProfile(ini, token, *number, content.problems));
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
        written = ini.setSectionLines(profileSection(QString::number(profile->number)), lines) && written;
    }
    return written;
}

} // namespace cam
