#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// The arrangements of the project's windows in the MDI client area and how a project file names them.
enum LayoutKind : int {
    kUndefinedLayout = 0,
    kProjectScreen = 1,
    kProgramEditScreen = 2,
    kUserScreen = 3,
};

// The workspace's width in the tiled layouts.
inline constexpr int kWorkspaceWidth = 200;

// Project Screen: the workspace at the left over the full height; right of it the program (left
// half of the upper row), cam and History (a quarter each) above the parameters (the lower row).
// A cam or History window that wants more than its quarter to show its columns (camWidth,
// historyWidth) takes it from the program, which keeps a quarter; when both want more than that
// leaves, each gets its share in proportion to what it lacks.
struct ProjectScreenRects
{
    QRect workspace;
    QRect program;
    QRect parameters;
    QRect cam;
    QRect history;
};
ProjectScreenRects ProjectScreenLayout(const QSize& client, int camWidth = 0, int historyWidth = 0);

// Program Edit Screen: the workspace at the left and the program filling the rest.
struct ProgramEditScreenRects
{
    QRect workspace;
    QRect program;
};
ProgramEditScreenRects ProgramEditScreenLayout(const QSize& client);

// [GENERAL] ScreenPos: "PROJECTPOS", "EDITPOS", "USERPOS", or "UNDEFPOS" for any other kind.
QString ScreenPosText(int kind);
// The kind a ScreenPos value names; exact, case-sensitive; 0 for anything else.
int ScreenPosKind(const QString& text);
