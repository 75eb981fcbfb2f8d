// The long soak of parameter, program and cam transfers against the simulated drive with injected
// faults: 1,000 transfers by default (QUINTAVER_SOAK_TRANSFERS), the seed from QUINTAVER_SOAK_SEED.
// Prints the counts; fails when a value was wrong, project data was lost, a progress window or a
// disabled main window was left behind, or the program stopped answering. Not part of CI.
#include "e2e/TransferSoak.h"

namespace {

TEST_F(TransferSoak, ThousandTransfersWithFaults)
{
    bool set = false;
    const int transfers = qEnvironmentVariableIntValue("QUINTAVER_SOAK_TRANSFERS", &set);
    const SoakCounts counts = run(set && transfers > 0 ? transfers : 1000);
    EXPECT_EQ(counts.wrongValues, 0);
    EXPECT_EQ(counts.silentFailures, 0);
    EXPECT_EQ(counts.lostProjectData, 0);
    EXPECT_EQ(counts.unresponsive, 0);
    EXPECT_EQ(counts.hung, 0);
    EXPECT_EQ(counts.windowsLeftOpen, 0);
    EXPECT_EQ(counts.mainWindowDisabled, 0);
}

} // namespace
