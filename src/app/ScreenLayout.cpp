#include "app/ScreenLayout.h"

ProjectScreenRects ProjectScreenLayout(const QSize& client)
{
    const int w = client.width();
    const int h = client.height();
    const int rest = qMax(0, w - kWorkspaceWidth); // a narrower client gives the windows no width
    ProjectScreenRects rects;
    rects.workspace = QRect(0, 0, kWorkspaceWidth, h);
    rects.program = QRect(kWorkspaceWidth, 0, rest / 2, h / 2);
    rects.parameters = QRect(kWorkspaceWidth, h / 2, rest, h / 2);
    rects.cam = QRect(kWorkspaceWidth + rest / 2, 0, rest / 4, h / 2);
    rects.history = QRect(kWorkspaceWidth + rest / 2 + rest / 4, 0, rest / 4, h / 2);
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
