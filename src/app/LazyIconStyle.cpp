#include "app/LazyIconStyle.h"

#include <QApplication>
#include <QPointer>

LazyIconStyle::LazyIconStyle(QStyle* base)
    : QProxyStyle(base)
{}

void LazyIconStyle::Install()
{
    if (qobject_cast<LazyIconStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new LazyIconStyle(QApplication::style()));
}

QIcon LazyIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The caller's option and widget may be gone when the icon is made: the option is copied (its
    // direction picks the arrow), the widget is watched.
    const std::optional<QStyleOption> copied = option ? std::optional<QStyleOption>(*option) : std::nullopt;
    const QPointer<const QWidget> watched(widget);
    const QPointer<const LazyIconStyle> style(this);
    return QIcon(new res::LazyIconEngine([style, icon, copied, watched] {
        if (!style)
            return QIcon();
        return style->QProxyStyle::standardIcon(icon, copied ? &*copied : nullptr, watched.data());
    }));
}
