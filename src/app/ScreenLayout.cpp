/*
 * Computes the window rectangles of the two tiled layouts from the client size, and converts
 * layout kinds to and from their stored names. Both layouts give the workspace a fixed strip at
 * the left and divide the rest.
 */
#include "app/ScreenLayout.h"

#include <utility>

namespace {

// What the cam and History windows get beyond their quarters, out of the room the program can give.
std::pair<int, int> widenings(int room, int camLacks, int historyLacks)
{
    const int lacking = camLacks + historyLacks;
    if (lacking <= room)
        return {camLacks, historyLacks};
    // The product is taken in 64 bits so that it cannot overflow. History gets the remainder, so
    // both shares add up to room exactly: room 100 with 150 and 50 lacking gives 75 and 25.
    const int cam = int(qint64(room) * camLacks / lacking);
    return {cam, room - cam};
}

} // namespace

ProjectScreenRects ProjectScreenLayout(const QSize& client, int camWidth, int historyWidth)
{
    const int w = client.width();
    const int h = client.height();
    const int rest = qMax(0, w - kWorkspaceWidth); // a narrower client gives the windows no width
    const int quarter = rest / 4;
    // Example: a client 1000 wide has rest 800, quarter 200 and room 200. Wanted widths of 300 and
    // 250 lack 100 and 50, so the program shrinks from 400 to 250.
    const auto [camMore, historyMore] =
        widenings(rest / 2 - quarter, qMax(0, camWidth - quarter), qMax(0, historyWidth - quarter));
    const int program = rest / 2 - camMore - historyMore;
    const int cam = quarter + camMore;
    ProjectScreenRects rects;
    rects.workspace = QRect(0, 0, kWorkspaceWidth, h);
    rects.program = QRect(kWorkspaceWidth, 0, program, h / 2);
    // With an odd height the halves leave the bottom pixel row free.
    rects.parameters = QRect(kWorkspaceWidth, h / 2, rest, h / 2);
    rects.cam = QRect(kWorkspaceWidth + program, 0, cam, h / 2);
    rects.history = QRect(kWorkspaceWidth + program + cam, 0, quarter + historyMore, h / 2);
    return rects;
}

ProgramEditScreenRects ProgramEditScreenLayout(const QSize& client)
{
    return {QRect(0, 0, kWorkspaceWidth, client.height()),
            QRect(kWorkspaceWidth, 0, qMax(0, client.width() - kWorkspaceWidth), client.height())};
}

QString ScreenPosText(int kind)
{
    switch (kind) {
    case kProjectScreen:
        return QStringLiteral("PROJECTPOS");
    case kProgramEditScreen:
        return QStringLiteral("EDITPOS");
    case kUserScreen:
        return QStringLiteral("USERPOS");
    default:
        return QStringLiteral("UNDEFPOS");
    }
}

// Reverses ScreenPosText; "UNDEFPOS" needs no test of its own because it ends in the fallback.
int ScreenPosKind(const QString& text)
{
    if (text == QLatin1String("USERPOS"))
        return kUserScreen;
    if (text == QLatin1String("PROJECTPOS"))
        return kProjectScreen;
    if (text == QLatin1String("EDITPOS"))
        return kProgramEditScreen;
    return kUndefinedLayout;
}
