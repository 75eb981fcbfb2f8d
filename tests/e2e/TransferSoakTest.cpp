// A short soak of parameter, program and cam transfers with injected faults (bench/soak_transfers runs
// the long one).
#include "TransferSoak.h"

namespace {

// Five transfers a test, so that each stays well within its time limit on a slow machine.
class TransferSoakRound : public TransferSoak, public ::testing::WithParamInterface<int>
{};

TEST_P(TransferSoakRound, TransfersWithFaultsWriteNothingWrongAndLoseNothing)
{
    const SoakCounts counts = run(5, 80);
    EXPECT_EQ(counts.transfers, 5);
    EXPECT_EQ(counts.wrongValues, 0);
    EXPECT_EQ(counts.silentFailures, 0);
    EXPECT_EQ(counts.lostProjectData, 0);
    EXPECT_EQ(counts.unresponsive, 0);
    EXPECT_EQ(counts.hung, 0);
    EXPECT_EQ(counts.windowsLeftOpen, 0);
    EXPECT_EQ(counts.mainWindowDisabled, 0);
}

INSTANTIATE_TEST_SUITE_P(Rounds, TransferSoakRound, ::testing::Range(1, 11));

} // namespace
