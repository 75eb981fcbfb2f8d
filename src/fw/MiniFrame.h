#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>

class QToolButton;

namespace fw {

class MiniFrameCaption;

// A small window with a caption that floats inside another widget (the MDI client area) as its
// child: it is moved by its caption, sized at its border, comes to the top when used and stays
// inside its parent when the parent changes size. It is not an MDI child: it never becomes the
// active document.
//
// It holds one client widget. A hosted window (Host) keeps its own showing and hiding: the frame
// shows and hides with it, and the caption's close button closes the window. Otherwise closing
// the frame hides it.
class MiniFrame : public QFrame
{
    Q_OBJECT
public:
    explicit MiniFrame(QWidget* parent = nullptr);
    ~MiniFrame() override;

    // Puts the client into the frame below the caption (the frame takes it as a child).
    void SetClient(QWidget* client);
    QWidget* Client() const { return m_client; }
    // Takes a window made elsewhere (a modeless dialog) as the client; the frame follows its
    // visibility and its title. Returns false without a window.
    bool Host(QWidget* window);
    bool IsHosting() const { return m_bHosting; }

    // Where the frame was last put (by the user or by code); the frame shows the part of it that
    // fits into the parent and returns to it when the parent grows again.
    QRect PlacedGeometry() const { return m_placed; }
    // The size the frame needs to show a client of the given size.
    QSize FrameSizeFor(const QSize& clientSize) const;
    // Keeps the frame above the MDI documents beside it, as a window owned by the main frame stays
    // above its document windows: whenever one of them comes to the top, the frame follows.
    void SetStaysAboveDocuments(bool on);
    bool StaysAboveDocuments() const { return m_bAboveDocuments; }

    // The caption's height in pixels.
    int CaptionHeight() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class MiniFrameCaption;

    // Moves the frame by the caption drag; the position stays inside the parent.
    void DragTo(const QPoint& topLeft);
    void KeepInside();
    void RecordPlacement();
    void FollowClient(bool visible);
    QPoint FirstPlace() const;
    Qt::Edges EdgesAt(const QPoint& pos) const;
    void ResizeBy(const QPoint& globalPos);
    void OnFocusChanged(QWidget* now);
    void WatchSiblings();

    MiniFrameCaption* m_caption = nullptr;
    QPointer<QWidget> m_client;
    QPointer<QWidget> m_watchedParent;
    bool m_bHosting = false;
    bool m_bPlaced = false;    // a geometry was set before the first show
    bool m_bAdjusting = false; // the frame itself is fitting into the parent
    bool m_bAboveDocuments = false;
    QRect m_placed;
    Qt::Edges m_resizeEdges;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
};

// Puts a window into a new mini frame that floats inside client. The window becomes the frame's
// hosted client, the frame a child of client (owned by it). Returns the frame; nullptr without a
// window or a client.
MiniFrame* FloatInside(QWidget* window, QWidget* client);
// The mini frame that hosts the window; nullptr when it floats in none.
MiniFrame* HostingFrame(const QWidget* window);
// The widget that carries the window's position: its hosting mini frame, or the window itself.
QWidget* PlacedWidget(QWidget* window);

} // namespace fw
