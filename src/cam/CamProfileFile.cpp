/*
 * Carries one profile to and from a file of its own, leaving the segment text to SegmentLines and
 * ReadSegments. Reading goes through loading, finding the section and parsing, and the first step
 * that fails sets the error and returns without a profile.
 */
#include "cam/CamProfileFile.h"

#include "cam/CamSegmentKeys.h"
#include "fw/Translation.h"
#include "platform/IniFile.h"

namespace cam {

namespace {

const QString ProfileSection = QStringLiteral("Profile");

QString withPath(const char* text, const QString& path)
{
    // Translated before the path goes in, so that the lookup sees the fixed text.
    return fw::TranslateText(QString::fromLatin1(text)).replace(QStringLiteral("%s"), path);
}

} // namespace

bool WriteProfileFile(const QString& path, const CCamProfile& profile, QString& error)
{
    platform::IniFile file;
    if (!file.setSectionLines(ProfileSection, SegmentLines(profile)) || !file.saveAs(path)) {
        error = withPath("Can't create file %s.", path);
        return false;
    }
    return true;
}

ProfileFileContent ReadProfileFile(const QString& path)
{
    ProfileFileContent content;
    platform::IniFile file;
    if (!file.load(path)) {
        content.error =
            withPath(file.tooLarge() ? "Can't open file %s.\nIt is larger than the program can read."
                                     : "Can't open file %s.",
                     path);
        return content;
    }
    if (!file.sectionNames().contains(ProfileSection, Qt::CaseInsensitive)) {
        content.error = withPath("%s is not a cam profile file: it has no [Profile] section.", path);
        return content;
    }
    auto profile = std::make_unique<CCamProfile>();
    // Segments read before a refused one are already in this local profile, which is dropped on
    // the error return. A section with no first segment gives an empty but valid profile.
    const SegmentsRead read = ReadSegments(file, ProfileSection, *profile);
    if (!read.refused.isEmpty()) {
        content.error =
            withPath("The cam profile file %s is not valid and was not loaded:", path) + u'\n' + read.refused;
        return content;
    }
    if (!read.unread.isEmpty())
        content.notice = withPath("Only the first 16 segments of %s were read:", path) + u'\n' + read.unread;
    // Set last, so a non-null profile means the read succeeded, even if there is a notice.
    content.profile = std::move(profile);
    return content;
}

} // namespace cam
