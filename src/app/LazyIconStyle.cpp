#include "app/LazyIconStyle.h"

#include <QApplication>
#include <QPointer>

LazyIconEngine::LazyIconEngine(std::function<QIcon()> make)
    : m_make(std::move(make))
{}

const QIcon& LazyIconEngine::icon()
{
    if (!m_icon)
        m_icon = m_make();
    return *m_icon;
}

void LazyIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize LazyIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QPixmap LazyIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QPixmap LazyIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // The size asked for is in device pixels.
    return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
}

QList<QSize> LazyIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

bool LazyIconEngine::isNull()
{
    return icon().isNull();
}

QIconEngine* LazyIconEngine::clone() const
{
    auto* copy = new LazyIconEngine(m_make);
    copy->m_icon = m_icon;
    return copy;
}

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
    return QIcon(new LazyIconEngine([style, icon, copied, watched] {
        if (!style)
            return QIcon();
        return style->QProxyStyle::standardIcon(icon, copied ? &*copied : nullptr, watched.data());
    }));
}
