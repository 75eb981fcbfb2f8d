#pragma once

#include <QObject>
#include <QPixmap>

#include <optional>

class QMdiArea;
class QPaintEvent;
class QPainter;

// The MDI client's background: the default fill with the bitmap (resource 316) centred on it,
// painted under the area's windows. Every size change paints it again so the bitmap stays in the
// middle.
class CMDIClientWnd : public QObject
{
    Q_OBJECT
public:
    explicit CMDIClientWnd(QObject* parent = nullptr);

    // Takes over the background of the frame's MDI area; false without one.
    bool SubclassWindow(QMdiArea* area);
    // Loads the background bitmap again; false when the resource is missing.
    bool LoadBitmap(int id);
    const QPixmap& bitmap() const;
    QMdiArea* area() const { return m_pArea; }

    // Paints the background of a client of the given size (bitmaps larger than the client
    // are centred with negative offsets and clipped).
    void OnEraseBkgnd(QPainter& painter, const QSize& client) const;
    // Where the bitmap's top-left corner goes in a client of the given size.
    QPoint BitmapOrigin(const QSize& client) const;
    void OnSize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintBackground(const QPaintEvent& event) const;

    QMdiArea* m_pArea = nullptr;
    mutable std::optional<QPixmap> m_bitmap;
};
