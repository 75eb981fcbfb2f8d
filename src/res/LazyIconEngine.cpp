/*
 * Puts off making an icon until a call needs its pixels or sizes, then forwards the call to it.
 * Drawing and size queries go through icon(), which runs the maker once and keeps the result;
 * isNull() and clone() leave an unmade icon unmade.
 */
#include "res/LazyIconEngine.h"

namespace res {

LazyIconEngine::LazyIconEngine(std::function<QIcon()> make)
    : m_make(std::move(make))
{}

const QIcon& LazyIconEngine::icon()
{
    // An icon that comes out null is kept too, so the maker is not run again.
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
    // False until the icon is made; from then on the made icon answers.
    return m_icon && m_icon->isNull();
}

QIconEngine* LazyIconEngine::clone() const
{
    auto* copy = new LazyIconEngine(m_make);
    // A made icon is shared with the copy; an unmade one is made by each engine for itself.
    copy->m_icon = m_icon;
    return copy;
}

} // namespace res
