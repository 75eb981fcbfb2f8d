// Cam profile files and the project's cam sections written while the writer is killed: the file is
// always one whole version.
#include "CamTestData.h"

#include "cam/CamDoc.h"
#include "cam/CamProfileFile.h"
#include "fw/Interaction.h"
#include "support/KilledWriter.h"

#include <gtest/gtest.h>

namespace {

// A profile of many long segments; the versions end on different slave positions.
std::unique_ptr<CCamProfile> Profile(int number, int version)
{
    auto profile = std::make_unique<CCamProfile>();
    profile->number = number;
    for (int segment = 0; segment < 8; ++segment) {
        const int start = segment * 2000;
        profile->AppendSegment(camtest::generated(QStringLiteral("sin(-90 to 90)"), start, start + 2000,
                                                  segment * 100, segment * 100 + 100 + version * 50, 10));
    }
    return profile;
}

TEST(CamFileWriter, DISABLED_ProfileFile)
{
    killed_writer::RunWriter([](const QString& path, int version) {
        QString error;
        return cam::WriteProfileFile(path, *Profile(1, version), error);
    });
}

// The cam sections of a project, as a project save writes them.
TEST(CamFileWriter, DISABLED_ProjectSections)
{
    fw::interaction().setScripted(true);
    killed_writer::RunWriter([](const QString& path, int version) {
        CCamDoc document;
        for (int number = 1; number <= 2; ++number)
            document.AddProfile(number, 0, Profile(number, version));
        return document.OnSaveDocument(path);
    });
}

struct WriterCase
{
    const char* writerTest;
    const char* fileName;
};

class CamFileCrash : public ::testing::TestWithParam<WriterCase>
{};

TEST_P(CamFileCrash, KilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills(GetParam().writerTest, GetParam().fileName,
                                         killed_writer::kKillsInCi);
}

TEST_P(CamFileCrash, DISABLED_HundredKilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills(GetParam().writerTest, GetParam().fileName,
                                         killed_writer::kKillsInLongRun);
}

INSTANTIATE_TEST_SUITE_P(Files, CamFileCrash,
                         ::testing::Values(WriterCase{"CamFileWriter.DISABLED_ProfileFile", "profile.cam"},
                                           WriterCase{"CamFileWriter.DISABLED_ProjectSections",
                                                      "Project.VUZ"}));

} // namespace
