// Every window of the client area stays within reach: opened from a project saved on a larger screen,
// after the main window shrinks, shown by View > Program, with a user screen that places nothing, and a
// maximised window saved with the rectangle its restore goes to. The title stays the program's.
#include "LayoutFixture.h"

#include "app/ScreenLayout.h"
#include "app/WorkspaceFrame.h"
#include "fw/CommandRouter.h"
#include "fw/MiniFrame.h"
#include "fw/WindowTag.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"

namespace {

class FrameReach : public LayoutFixture
{
public:
    using LayoutFixture::frame;

    bool run(int command)
    {
        frame().commandRouter().UpdateAllCommands();
        return frame().commandRouter().Execute(command);
    }

protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        fw::interaction().reset();
    }

    // Project.VUZ with the layout sections given, opened through File > Open.
    void openProject(const QByteArray& layout)
    {
        folder->writeFile("Project.VUZ", "[Versions]\r\nBuild=320\r\n" + layout);
        chooseFile(projectPath());
        ASSERT_TRUE(run(res::ID_FILE_OPEN));
        ASSERT_TRUE(frame().m_pProgramFrame && frame().m_pParametersFrame && frame().m_pCamFrame);
    }
    QString projectPath() const { return folder->filePath("Project.VUZ"); }

    // The windows of the client area that are shown, by tag.
    QList<TaggedWindow> shownWindows()
    {
        QList<TaggedWindow> shown;
        for (QWidget* child : client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QWidget* window = child;
            if (auto* floating = qobject_cast<fw::MiniFrame*>(child); floating && floating->IsHosting())
                window = floating->Client();
            const QString tag = fw::GetWindowTag(window);
            if (!tag.isEmpty() && child->isVisible())
                shown.append({tag, window});
        }
        return shown;
    }
};

// A [USERSCREEN] value: the placement of a window shown (1) or hidden (0) at the rectangle.
QByteArray placement(int showCommand, const QRect& rect)
{
    return QStringLiteral("44,0,%1,-1,-1,-1,-1,%2,%3,%4,%5")
        .arg(showCommand)
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height())
        .toLatin1();
}

struct ReachCase
{
    const char* name;
    QByteArray layout;             // the project's layout sections
    void (*act)(FrameReach& test); // what the user does after the project is open
    bool tiled;                    // the windows lie side by side, the workspace among them
    QSize client{1000, 600};       // the client area's size when the project is opened
};

void PrintTo(const ReachCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameReachCases : public FrameReach, public ::testing::WithParamInterface<ReachCase>
{};

const QByteArray kSavedOnALargerScreen =
    "[GENERAL]\r\nScreenPos=USERPOS\r\n[USERSCREEN]\r\nPROJ=" + placement(1, {0, 0, 200, 900}) +
    "\r\nPROG=" + placement(1, {1300, 700, 500, 300}) + "\r\nPAR=" + placement(1, {200, 450, 1400, 450}) +
    "\r\nCam=" + placement(0, {0, 0, 300, 200}) + "\r\nHISTORY=" + placement(1, {1500, 0, 400, 400}) + "\r\n";

const ReachCase kReachCases[] = {
    {"SavedOnALargerScreen", kSavedOnALargerScreen, nullptr, false},
    {"MainWindowShrunk",
     "[GENERAL]\r\nScreenPos=PROJECTPOS\r\n",
     [](FrameReach& test) {
         test.frame().resize(1000, 650);
         QApplication::processEvents();
     },
     false,
     {1400, 900}},
    {"ViewParametersShowsAHiddenFrameSavedOffScreen",
     "[GENERAL]\r\nScreenPos=USERPOS\r\n[USERSCREEN]\r\nPROJ=" + placement(1, {0, 0, 200, 500}) +
         "\r\nPROG=" + placement(1, {200, 0, 700, 500}) + "\r\nPAR=" + placement(0, {1400, 800, 500, 300}) +
         "\r\n",
     [](FrameReach& test) {
         ASSERT_FALSE(test.frame().m_pParametersFrame->isVisible());
         ASSERT_TRUE(test.run(res::ID_VIEW_PARAMETERS));
         ASSERT_TRUE(test.frame().m_pParametersFrame->isVisible());
     },
     false},
    {"UserScreenWithoutUsableEntries",
     "[GENERAL]\r\nScreenPos=USERPOS\r\n[USERSCREEN]\r\nPROJ=0\r\nPROG=44,0,1\r\nPAR=0\r\nCam=0\r\n", nullptr,
     true},
};

TEST_P(FrameReachCases, EveryShownWindowLiesInsideTheClientArea)
{
    const ReachCase& c = GetParam();
    setClientSize(c.client);
    openProject(c.layout);
    if (c.act)
        c.act(*this);
    const QRect area = client()->rect();
    const QList<TaggedWindow> shown = shownWindows();
    QStringList tags;
    for (const TaggedWindow& window : shown) {
        tags << window.tag;
        EXPECT_TRUE(area.contains(placedRect(window.window)))
            << window.tag.toStdString() << " at " << testing::PrintToString(placedRect(window.window))
            << " in " << testing::PrintToString(area);
    }
    EXPECT_TRUE(tags.contains("PROG")) << tags.join(' ').toStdString();
    if (!c.tiled)
        return;
    // Side by side: the workspace shows and no window covers another.
    EXPECT_TRUE(tags.contains("PROJ")) << tags.join(' ').toStdString();
    for (const TaggedWindow& one : shown) {
        for (const TaggedWindow& other : shown) {
            if (one.window != other.window) {
                EXPECT_FALSE(placedRect(one.window).intersects(placedRect(other.window)))
                    << one.tag.toStdString() << " over " << other.tag.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FrameReachCases, ::testing::ValuesIn(kReachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

// The program window put somewhere, maximised, and the user screen saved with the project: the file keeps
// where it was put, and after the project is opened again its restore goes there.
TEST_F(FrameReach, AMaximisedWindowIsSavedWithTheRectangleItsRestoreGoesTo)
{
    setClientSize({1000, 600});
    openProject("[GENERAL]\r\nScreenPos=PROJECTPOS\r\n");
    const QRect normal(250, 40, 500, 300);
    fw::ChildFrame& program = *frame().m_pProgramFrame;
    program.setGeometry(normal);
    program.showMaximized();
    ASSERT_TRUE(run(res::ID_WINDOW_SAVE_USER_SCREEN));
    ASSERT_TRUE(run(res::ID_WINDOW_USER_SCREEN));
    ASSERT_TRUE(run(res::ID_FILE_SAVE_PROJECT));
    EXPECT_EQ(GetPrivateProfileString("USERSCREEN", "PROG", "", 512, projectPath()),
              QString::fromLatin1(placement(3, normal)));

    ASSERT_TRUE(run(res::ID_FILE_CLOSE_PROJECT));
    chooseFile(projectPath());
    ASSERT_TRUE(run(res::ID_FILE_OPEN));
    ASSERT_TRUE(frame().m_pProgramFrame);
    EXPECT_TRUE(frame().m_pProgramFrame->isMaximized());
    frame().m_pProgramFrame->showNormal();
    EXPECT_EQ(frame().m_pProgramFrame->geometry(), normal);
}

// View > Chart shows the chart maximised: the main window's title keeps the project's name alone, also
// when the project is saved under another name meanwhile and the chart is hidden again.
TEST_F(FrameReach, AMaximisedWindowLeavesTheTitleToTheProject)
{
    openProject({});
    const QString title = "Quintaver - " + projectPath();
    ASSERT_EQ(frame().windowTitle(), title);
    ASSERT_TRUE(run(res::ID_VIEW_CHART));
    ASSERT_TRUE(frame().m_pChartFrame->isMaximized());
    EXPECT_EQ(frame().windowTitle(), title);

    const QString renamed = folder->filePath("Renamed.VUZ");
    chooseFile(renamed);
    ASSERT_TRUE(run(res::ID_FILE_SAVE_PROJECT_AS));
    EXPECT_EQ(frame().windowTitle(), "Quintaver - " + renamed);
    ASSERT_TRUE(run(res::ID_VIEW_CHART));
    ASSERT_FALSE(frame().m_pChartFrame->isVisible());
    EXPECT_EQ(frame().windowTitle(), "Quintaver - " + renamed);
}

} // namespace
