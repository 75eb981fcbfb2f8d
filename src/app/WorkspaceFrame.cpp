#include "app/WorkspaceFrame.h"

#include "fw/WindowTag.h"

CWorkspaceFrame::CWorkspaceFrame(QWidget* parent)
    : QWidget(parent)
{}

bool CWorkspaceFrame::Create(const QString& title, const QRect& rect, QWidget* parent)
{
    if (!parent)
        return false;
    setParent(parent, Qt::Tool);
    setWindowTitle(title);
    setGeometry(rect);
    fw::SetWindowTag(this, QStringLiteral("PROJ"));
    return true;
}
