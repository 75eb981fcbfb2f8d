/*
 * Checks how a client size is divided between the windows of two screens, and how layout kinds are
 * turned into text and back. Each test walks a table of literal expected values, so a change in
 * rounding or window order fails in a case that can be recognised. The tests share no state.
 */
#include "app/ScreenLayout.h"
#include "GeometryPrinter.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenLayoutTest, ProjectScreenSplitsTheClientRightOfTheWorkspace)
{
    // With 1000 x 600, 800 remain right of the 200 wide workspace: the program gets half (400),
    // cam and history a quarter each (200), and the parameters all 800 below them. Truncation can
    // leave a strip uncovered: at 1003 the history ends at 1001 while the parameters reach 1003.
    const struct
    {
        QSize client;
        QRect workspace, program, parameters, cam, history;
    } cases[] = {
        {{1000, 600},
         {0, 0, 200, 600},
         {200, 0, 400, 300},
         {200, 300, 800, 300},
         {600, 0, 200, 300},
         {800, 0, 200, 300}},
        // Odd sizes truncate: (1003 - 200) / 2 = 401, / 4 = 200, 601 / 2 = 300.
        {{1003, 601},
         {0, 0, 200, 601},
         {200, 0, 401, 300},
         {200, 300, 803, 300},
         {601, 0, 200, 300},
         {801, 0, 200, 300}},
        // A client as wide as the workspace leaves the others no width.
        {{200, 400},
         {0, 0, 200, 400},
         {200, 0, 0, 200},
         {200, 200, 0, 200},
         {200, 0, 0, 200},
         {200, 0, 0, 200}},
        // Narrower still: no negative widths.
        {{150, 100}, {0, 0, 200, 100}, {200, 0, 0, 50}, {200, 50, 0, 50}, {200, 0, 0, 50}, {200, 0, 0, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.client));
        const ProjectScreenRects rects = ProjectScreenLayout(c.client);
        EXPECT_EQ(rects.workspace, c.workspace);
        EXPECT_EQ(rects.program, c.program);
        EXPECT_EQ(rects.parameters, c.parameters);
        EXPECT_EQ(rects.cam, c.cam);
        EXPECT_EQ(rects.history, c.history);
    }
}

// Cam and History windows that want more than their quarter take it from the program, which keeps a
// quarter; the parameters row stays.
TEST(ScreenLayoutTest, ProjectScreenWidensTheCamAndHistoryFromTheProgram)
{
    // Here a quarter is 200, and the program can give 200 of its 400. Widths of 500 and 300 lack
    // 300 and 100, so the 200 are shared 3 to 1: 150 and 50, giving 350 and 250. A wish below the
    // quarter, such as 150 or 0, does not shrink the window.
    const struct
    {
        int camWidth, historyWidth;
        QRect program, cam, history;
    } cases[] = {
        {150, 200, {200, 0, 400, 300}, {600, 0, 200, 300}, {800, 0, 200, 300}},
        {150, 260, {200, 0, 340, 300}, {540, 0, 200, 300}, {740, 0, 260, 300}},
        {250, 260, {200, 0, 290, 300}, {490, 0, 250, 300}, {740, 0, 260, 300}},
        // Both want more than the program can give: shared in proportion to what each lacks.
        {400, 400, {200, 0, 200, 300}, {400, 0, 300, 300}, {700, 0, 300, 300}},
        {500, 300, {200, 0, 200, 300}, {400, 0, 350, 300}, {750, 0, 250, 300}},
        {1000, 0, {200, 0, 200, 300}, {400, 0, 400, 300}, {800, 0, 200, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camWidth << ", " << c.historyWidth);
        const ProjectScreenRects rects = ProjectScreenLayout({1000, 600}, c.camWidth, c.historyWidth);
        EXPECT_EQ(rects.workspace, QRect(0, 0, 200, 600));
        EXPECT_EQ(rects.parameters, QRect(200, 300, 800, 300));
        EXPECT_EQ(rects.program, c.program);
        EXPECT_EQ(rects.cam, c.cam);
        EXPECT_EQ(rects.history, c.history);
    }
}

TEST(ScreenLayoutTest, ProgramEditScreenGivesTheProgramTheRest)
{
    // The workspace keeps its 200 even in a client only 100 wide; the program's width then stops
    // at 0 instead of becoming -100.
    const struct
    {
        QSize client;
        QRect workspace, program;
    } cases[] = {
        {{1000, 600}, {0, 0, 200, 600}, {200, 0, 800, 600}},
        {{201, 1}, {0, 0, 200, 1}, {200, 0, 1, 1}},
        {{100, 50}, {0, 0, 200, 50}, {200, 0, 0, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.client));
        const ProgramEditScreenRects rects = ProgramEditScreenLayout(c.client);
        EXPECT_EQ(rects.workspace, c.workspace);
        EXPECT_EQ(rects.program, c.program);
    }
}

TEST(ScreenLayoutTest, ScreenPosNamesTheLayoutKindExactly)
{
    // Kinds outside 0 to 3 are written as UNDEFPOS, so 7 and -1 would read back as 0.
    const struct
    {
        int kind;
        const char* text;
    } written[] = {{0, "UNDEFPOS"}, {1, "PROJECTPOS"}, {2, "EDITPOS"},
                   {3, "USERPOS"},  {7, "UNDEFPOS"},   {-1, "UNDEFPOS"}};
    for (const auto& c : written)
        EXPECT_EQ(ScreenPosText(c.kind), c.text) << c.kind;

    // Matching is exact: different case, a trailing blank or an empty text gives 0, the same
    // result as UNDEFPOS.
    const struct
    {
        const char* text;
        int kind;
    } read[] = {{"PROJECTPOS", 1}, {"EDITPOS", 2}, {"USERPOS", 3}, {"UNDEFPOS", 0},
                {"userpos", 0},    {"EditPos", 0}, {"", 0},        {"USERPOS ", 0}};
    for (const auto& c : read)
        EXPECT_EQ(ScreenPosKind(c.text), c.kind) << c.text;
}

} // namespace
