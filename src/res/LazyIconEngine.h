#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>
#include <optional>

namespace res {

// An icon that is made when it is first drawn or its pixmaps are asked for. Until then it is taken
// to be there (not null), so that a layout can size it without making it.
class LazyIconEngine final : public QIconEngine
{
public:
    explicit LazyIconEngine(std::function<QIcon()> make);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine* clone() const override;

private:
    const QIcon& icon();

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

} // namespace res
