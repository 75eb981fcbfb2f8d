#pragma once

#include <QIconEngine>
#include <QProxyStyle>

#include <functional>
#include <optional>

// An icon that is made when it is first drawn or asked about.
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
