#pragma once

#include <QWidget>

// The floating workspace window with the project and command trees; an empty window for now.
// Created hidden inside the MDI client and only shown or hidden afterwards.
class CWorkspaceFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CWorkspaceFrame(QWidget* parent = nullptr);

    // Makes the window with its title and rectangle; false when it cannot.
    bool Create(const QString& title, const QRect& rect, QWidget* parent);
};
