#pragma once

#include "res/LazyIconEngine.h"

#include <QProxyStyle>

// The application's style, whose extension-button icons of menu bars and tool bars are read when they
// are first shown. The style reads them without naming their format, which makes the image reader
// load every image plug-in; each bar asks for its icon when it is built, whether its extension button
// is ever shown or not.
class LazyIconStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps the application's style, once.
    static void Install();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    explicit LazyIconStyle(QStyle* base);
};
