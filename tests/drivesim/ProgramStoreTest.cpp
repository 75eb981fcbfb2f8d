/*
 * Downloads programs into a simulated drive line by line, stores them and reads them back. Command
 * 5E with data byte 01 opens a download, lines are then sent with their number in the id field,
 * and 60 closes it. The outcome is not in the reply to 60: polling with N1100 shows B2 first and
 * then B0 for stored or B1 for failed. Until a store succeeds the earlier program stays in place.
 */
#include "DriveUnderTest.h"

#include <gtest/gtest.h>

using namespace drivesim;
using namespace drivesim::testing;

namespace {

TEST(ProgramStore, LinesAreKeptByTheirNumberAndReadBackByIt)
{
    DriveUnderTest drive;
    // A refused line leaves the download open and is not kept, so the valid lines around it still
    // make up a program of two.
    drive.expectExchanges({
        {"N12015E01", "N10015E0002"},
        {"N1C02820000", "N1102020002"},           // Home takes no argument
        {"N1C028200", "N1002820002"},             // line 2 first
        {"N1C015102000100000064", "N1001510002"}, // then line 1
        {"N1C025102000200000005", "N1002510002"}, // line 2 sent again replaces it
        {"N1C034E000003", "N1103040002"},         // no program line: RunProgram
        {"N120160", "N1001600002"},
        {"N1100", "N1100B20002"},
        {"N1100", "N1100B00002"},
        {"N1501", "N1C015102000100000064"},
        {"N1502", "N1C025102000200000005"},
        {"N1503", "N150300"}, // beyond the program: the end mark
        {"N1500", "N150000"},
    });
    EXPECT_EQ(drive.dumped("program.lines"), "2");
    EXPECT_EQ(drive.dumped("program.1"), "C5102000100000064");
    EXPECT_EQ(drive.dumped("program.2"), "C5102000200000005");
    EXPECT_EQ(drive.dumped("transfer"), "none");
}

TEST(ProgramStore, ADownloadThatCannotBeStoredKeepsTheStoredProgram)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> lines;
        const char* control;
        const char* storeState;
    };
    // The numbers must run from 1 without a gap. A download with no lines counts as complete and
    // replaces the stored program with an empty one.
    const Case cases[] = {
        {"complete", {"N1C018200", "N1C028200"}, nullptr, "B0"},
        {"gap", {"N1C018200", "N1C038200"}, nullptr, "B1"},
        {"no line 1", {"N1C028200"}, nullptr, "B1"},
        {"made to fail", {"N1C018200"}, "store fail", "B1"},
        {"empty", {}, nullptr, "B0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveUnderTest drive;
        drive.control("program add C5102000100000064");
        if (c.control) {
            EXPECT_EQ(drive.control(c.control).back(), "OK");
        }
        drive.ask("N12015E01");
        for (const char* line : c.lines)
            drive.ask(line);
        EXPECT_EQ(drive.dumped("transfer"), "program");
        // Even a store that will fail is acknowledged here and reports B2 once, so a client has to
        // poll again to learn of the failure.
        EXPECT_EQ(drive.ask("N120160"), reply("N1001600002"));
        EXPECT_EQ(drive.ask("N1100"), reply("N1100B20002"));
        EXPECT_EQ(drive.ask("N1100"), reply(std::string("N1100") + c.storeState + "0002"));
        const bool stored = std::string(c.storeState) == "B0";
        const size_t lines = stored ? c.lines.size() : 1;
        EXPECT_EQ(drive.dumped("program.lines"), std::to_string(lines));
        if (!stored) {
            EXPECT_EQ(drive.dumped("program.1"), "C5102000100000064");
        }
    }
}

TEST(ProgramStore, LinesOutsideADownloadOrBeyondTheCapacityAreRefused)
{
    DriveUnderTest small(0x00000000); // capability code 0: 100 lines
    small.expectExchanges({
        {"N1C018200", "N1101040002"}, // no download open
        {"N12015E02", "N10015E0002"}, // another sub-command opens none
        {"N1C018200", "N1101040002"},
        {"N12015E01", "N10015E0002"},
        {"N1C008200", "N11000A0002"}, // line number 0
        {"N1C648200", "N1064820002"}, // line 100
        {"N1C658200", "N11650B0002"}, // line 101: program memory full
    });
    small.control("status running on");
    EXPECT_EQ(small.ask("N12015E01"), reply("N1101154002")); // not while a program runs
}

TEST(ProgramStore, ControlCommandsSetTheStoredProgram)
{
    DriveUnderTest drive;
    // The text is the mode digit, command, data byte and arguments, without a line number; lines
    // are numbered in the order added. Code 4E is accepted here although a download refuses it.
    EXPECT_EQ(drive.control("program add 48200").back(), "OK");
    EXPECT_EQ(drive.control("program add c4e00000001").back(), "OK");
    EXPECT_EQ(drive.ask("N1501"), reply("N14018200")); // a line without the data byte
    EXPECT_EQ(drive.ask("N1502"), reply("N1C024E00000001"));
    for (const char* bad : {"program", "program add", "program add 5", "program add C51", "program add 482G",
                            "program add X8200", "program clear now"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(drive.control(bad).front().rfind("ERROR", 0), 0u);
    }
    // None of the refused commands added or removed a line.
    EXPECT_EQ(drive.dumped("program.lines"), "2");
    EXPECT_EQ(drive.control("program clear").back(), "OK");
    EXPECT_EQ(drive.ask("N1501"), reply("N150100"));
}

} // namespace
