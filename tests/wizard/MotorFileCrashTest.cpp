// Motor files and the wizard's results file Wizard.zbw written while the writer is killed: the file is
// always one whole version.
#include "GoldenMotorFile.h"

#include "platform/FileHelpers.h"
#include "support/KilledWriter.h"
#include "wizard/MotorFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Version 0 gets the long series name and any other version the short one, so the two files differ
// in content and length, and a mixture could be told from either. Rows outside the loop keep the
// defaults of MotorDefinition.
wizard::MotorDefinition Motor(int version)
{
    wizard::MotorDefinition motor;
    motor.series = version ? QStringLiteral("QRS") : QStringLiteral("Quarvel Series");
    for (int row = wizard::kFirstMotorDataRow; row <= wizard::kLastMotorDataRow; ++row)
        motor.values[size_t(row)] = kGoldenRotaryValues[row];
    return motor;
}

// Disabled so that a normal run skips it; WriterCase names it as the writer to be killed.
TEST(MotorFileWriter, DISABLED_MotorFile)
{
    killed_writer::RunWriter(
        [](const QString& path, int version) { return wizard::WriteMotorFile(path, Motor(version)); });
}

// The wizard copies the chosen motor's file over Wizard.zbw.
TEST(MotorFileWriter, DISABLED_WizardFile)
{
    killed_writer::RunWriter([](const QString& path, int version) {
        const QString source = path + QStringLiteral(".motor%1").arg(version);
        // Each version has its own source file, written once; an existing one is taken as
        // complete.
        return (QFile::exists(source) || wizard::WriteMotorFile(source, Motor(version))) &&
               platform::CopyReplace(source, path);
    });
}

struct WriterCase
{
    const char* writerTest;
    const char* fileName;
};

class MotorFileCrash : public ::testing::TestWithParam<WriterCase>
{};

TEST_P(MotorFileCrash, KilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills(GetParam().writerTest, GetParam().fileName,
                                         killed_writer::kKillsInCi);
}

TEST_P(MotorFileCrash, DISABLED_HundredKilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills(GetParam().writerTest, GetParam().fileName,
                                         killed_writer::kKillsInLongRun);
}

// The strings must match the suite and test names above, DISABLED_ included, since the compiler
// cannot check them.
INSTANTIATE_TEST_SUITE_P(Files, MotorFileCrash,
                         ::testing::Values(WriterCase{"MotorFileWriter.DISABLED_MotorFile", "QRS-01.ZBM"},
                                           WriterCase{"MotorFileWriter.DISABLED_WizardFile", "Wizard.zbw"}));

} // namespace
