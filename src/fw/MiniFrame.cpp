/*
 * Implements a small framed window that floats inside a parent widget and can host another window
 * as its client. Showing, hiding, closing and titles are kept in step between frame and hosted
 * window through an event filter and the frame's own events, with isHidden checks that end the
 * back and forth. Moves and resizes are recorded in m_placed, the wanted place, while KeepInside
 * fits the actual geometry to the parent. The caption handles dragging, and the bare border around
 * the contents handles resizing.
 */
#include "fw/MiniFrame.h"

#include "fw/FitInside.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fw {

namespace {

constexpr int kBorder = 4; // the grip at each side, in pixels

// A cross in the caption's text colour, so that it shows on the caption.
QIcon closeIcon(int size, const QColor& colour)
{
    QPixmap cross(size, size);
    // A new pixmap has undefined contents, so it must be cleared before the cross is drawn.
    cross.fill(Qt::transparent);
    QPainter painter(&cross);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5));
    // For a size of 16 the inset is 4, and the strokes run between 4 and 12.
    const qreal inset = size / 4.0;
    painter.drawLine(QPointF(inset, inset), QPointF(size - inset, size - inset));
    painter.drawLine(QPointF(size - inset, inset), QPointF(inset, size - inset));
    return QIcon(cross);
}

} // namespace

// The caption: the title, the close button and the handle that moves the frame.
class MiniFrameCaption : public QWidget
{
public:
    explicit MiniFrameCaption(MiniFrame* frame)
        : QWidget(frame)
        , m_frame(frame)
        , m_close(new QToolButton(this))
    {
        m_close->setAutoRaise(true);
        // Clicking the button leaves the keyboard focus where it is.
        m_close->setFocusPolicy(Qt::NoFocus);
        // A font height of 16 gives an icon of 14 and a button of 18; with the margins of 1 above
        // and below that takes 20 of the 22 pixels CaptionHeight gives for the same font.
        const int button = fontMetrics().height();
        m_close->setIcon(closeIcon(button - 2, palette().color(QPalette::HighlightedText)));
        m_close->setIconSize(QSize(button - 2, button - 2));
        m_close->setFixedSize(button + 2, button + 2);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 1, 1, 1);
        layout->addStretch(1);
        layout->addWidget(m_close);
        // Goes through MiniFrame::closeEvent, so a hosted window gets to decide.
        connect(m_close, &QToolButton::clicked, frame, [frame] { frame->close(); });
    }

    void SetTitle(const QString& title)
    {
        m_title = title;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
        // Leaves out the close button, so that a long title is elided before it.
        const QRect text = rect().adjusted(4, 0, -(m_close->width() + 4), 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_title, Qt::ElideRight, text.width()));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        m_frame->raise();
        // Mixes global and parent coordinates on purpose, as the difference stays constant during
        // a drag. Pressed at (500, 300) with the frame at (100, 50) the offset is (400, 250); the
        // mouse at (510, 300) then asks for (110, 50).
        m_dragOffset = event->globalPosition().toPoint() - m_frame->pos();
        m_dragging = true;
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragging)
            m_frame->DragTo(event->globalPosition().toPoint() - m_dragOffset);
    }

    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }

private:
    MiniFrame* m_frame;
    QToolButton* m_close;
    QString m_title;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

MiniFrame::MiniFrame(QWidget* parent)
    : QFrame(parent)
    , m_caption(new MiniFrameCaption(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // Without tracking, moves would arrive only while a button is held, and the cursor could not
    // change over the border.
    setMouseTracking(true);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // At least kBorder pixels stay free of child widgets, so that the frame itself gets the mouse
    // there; EdgesAt relies on this.
    const int margin = qMax(kBorder, frameWidth());
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    m_caption->setFixedHeight(CaptionHeight());
    layout->addWidget(m_caption);
    m_watchedParent = parent;
    if (parent)
        parent->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

MiniFrame::~MiniFrame() = default;

int MiniFrame::CaptionHeight() const
{
    return fontMetrics().height() + 6;
}

QSize MiniFrame::FrameSizeFor(const QSize& clientSize) const
{
    // The layout lies inside the widget's own margins, so both sets count. If they add up to 6 a
    // side and the caption is 22 high, a client of 200 by 100 needs 212 by 134.
    const QMargins margins = layout()->contentsMargins() + contentsMargins();
    return {clientSize.width() + margins.left() + margins.right(),
            clientSize.height() + CaptionHeight() + margins.top() + margins.bottom()};
}

void MiniFrame::SetClient(QWidget* client)
{
    if (m_client == client)
        return;
    // Only the current client is watched by way of this method, so the filter moves along with it.
    if (m_client)
        m_client->removeEventFilter(this);
    m_client = client;
    if (!client)
        return;
    client->setParent(this);
    layout()->addWidget(client);
    client->installEventFilter(this);
    m_caption->SetTitle(m_bHosting ? client->windowTitle() : windowTitle());
}

bool MiniFrame::Host(QWidget* window)
{
    if (!window)
        return false;
    // Read before setParent, which hides the window and would lose the answer.
    const bool wasHidden = window->isHidden();
    // Must be set before SetClient, which reads it to choose between the client's title and the
    // frame's.
    m_bHosting = true;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->setSizeGripEnabled(false); // its grip would size the main window
    window->setParent(this, Qt::Widget);
    // The frame's layout places it: a dialog must not centre itself when it is shown.
    window->setAttribute(Qt::WA_Moved);
    SetClient(window);
    setWindowTitle(window->windowTitle());
    // The filter is in place by now, so show also brings up the frame through FollowClient. The
    // explicit hide keeps a window that was never shown from appearing along with the frame.
    if (!wasHidden)
        window->show();
    else
        window->hide();
    return true;
}

void MiniFrame::SetStaysAboveDocuments(bool on)
{
    m_bAboveDocuments = on;
    WatchSiblings();
    if (on && isVisible())
        raise();
}

// Listens to the siblings, because a document that comes to the top gets the ZOrderChange event
// itself. Runs again when the parent gains a child or the frame gets a new parent.
void MiniFrame::WatchSiblings()
{
    if (!m_bAboveDocuments || !m_watchedParent)
        return;
    for (QObject* sibling : m_watchedParent->children()) {
        if (sibling != this)
            sibling->installEventFilter(this); // installed once, however often this runs
    }
}

// Only observes: the events go on to their receivers unless the base class stops them. Just MDI
// subwindows make the frame raise itself, so two floating frames do not keep raising over each
// other.
bool MiniFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedParent && event->type() == QEvent::Resize) {
        KeepInside();
    } else if (watched == m_watchedParent && event->type() == QEvent::ChildAdded) {
        WatchSiblings();
    } else if (event->type() == QEvent::ZOrderChange && m_bAboveDocuments && watched != this &&
               qobject_cast<QMdiSubWindow*>(watched) && watched->parent() == parentWidget()) {
        raise(); // a document came to the top
    } else if (watched == m_client && m_bHosting) {
        // These events tell of the client's own show and hide, not of an ancestor being shown or
        // hidden.
        switch (event->type()) {
        case QEvent::ShowToParent:
            FollowClient(true);
            break;
        case QEvent::HideToParent:
            FollowClient(false);
            break;
        case QEvent::WindowTitleChange:
            setWindowTitle(m_client->windowTitle());
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void MiniFrame::FollowClient(bool visible)
{
    if (!visible) {
        hide();
        return;
    }
    // Ends the round trip when the frame's showEvent shows the client and that event comes back
    // here.
    if (!isHidden())
        return;
    // Qt sets these attributes once a widget has been sized or moved, so a size or place given
    // earlier is kept and FirstPlace serves only a frame without one.
    if (!testAttribute(Qt::WA_Resized))
        resize(sizeHint());
    if (!testAttribute(Qt::WA_Moved) && parentWidget())
        move(FirstPlace());
    show();
    raise();
}

// Where the frame goes when it first shows: the middle of its parent, unless that covers another frame
// floating there; then beside one of those or in a corner, where it covers none, or else where it covers
// the least of them.
QPoint MiniFrame::FirstPlace() const
{
    // Needs a parent; FollowClient checks for one before calling.
    const QRect area(QPoint(), parentWidget()->size());
    QList<QRect> others;
    for (const QObject* sibling : parentWidget()->children()) {
        const auto* frame = qobject_cast<const MiniFrame*>(sibling);
        if (frame && frame != this && frame->isVisible())
            others << frame->geometry();
    }
    const QSize own = size();
    // The centre comes first: 200 by 100 in an area of 800 by 600 goes to (300, 250). A frame
    // larger than the area starts at 0.
    QList<QPoint> candidates{
        {qMax(0, (area.width() - own.width()) / 2), qMax(0, (area.height() - own.height()) / 2)}};
    // Right, left, below and above each other frame. QRect::right is the last pixel inside, hence
    // the + 1: a frame at x 300 and 200 wide has right 499, and its neighbour starts at 500.
    for (const QRect& other : others)
        candidates << QPoint(other.right() + 1, other.top())
                   << QPoint(other.left() - own.width(), other.top())
                   << QPoint(other.left(), other.bottom() + 1)
                   << QPoint(other.left(), other.top() - own.height());
    candidates << area.topLeft() << QPoint(area.right() + 1 - own.width(), 0)
               << QPoint(0, area.bottom() + 1 - own.height())
               << QPoint(area.right() + 1 - own.width(), area.bottom() + 1 - own.height());
    const auto covered = [&others](const QRect& placed) {
        qint64 pixels = 0;
        for (const QRect& other : others) {
            // Frames that do not meet give an empty rectangle and add 0; a spot under two frames
            // counts twice.
            const QRect both = other.intersected(placed);
            pixels += qint64(both.width()) * both.height();
        }
        return pixels;
    };
    QPoint best = candidates.front();
    qint64 least = -1;
    for (const QPoint& at : candidates) {
        // Fitted before it is measured, so the overlap is that of the place which would be
        // returned.
        const QRect placed = FitInside(QRect(at, own), area.size(), own);
        const qint64 pixels = covered(placed);
        // Only a strictly smaller overlap wins, so on a tie the earlier candidate stays, and the
        // centre is kept whenever it covers nothing.
        if (least < 0 || pixels < least) {
            least = pixels;
            best = placed.topLeft();
        }
    }
    return best;
}

void MiniFrame::closeEvent(QCloseEvent* event)
{
    if (m_bHosting && m_client) {
        // The window decides: a dialog's close reaches its cancel and hides it, and the frame with it.
        event->ignore();
        m_client->close();
        return;
    }
    QFrame::closeEvent(event);
}

void MiniFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange)
        m_caption->SetTitle(windowTitle());
    else if (event->type() == QEvent::ParentChange) {
        // The filter follows the frame to its new parent. Former siblings may still report here,
        // but eventFilter ignores their z-order because their parent no longer matches.
        if (m_watchedParent)
            m_watchedParent->removeEventFilter(this);
        m_watchedParent = parentWidget();
        if (m_watchedParent)
            m_watchedParent->installEventFilter(this);
        WatchSiblings();
    }
    QFrame::changeEvent(event);
}

bool MiniFrame::event(QEvent* event)
{
    // A frame hidden by code hides its hosted window too, so that showing the window shows both.
    if (event->type() == QEvent::HideToParent && m_bHosting && m_client && !m_client->isHidden())
        m_client->hide();
    return QFrame::event(event);
}

void MiniFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Covers a frame shown directly by code; a show that began with the client finds it shown
    // already.
    if (m_bHosting && m_client && m_client->isHidden())
        m_client->show();
    // KeepInside does nothing while the frame is hidden, so a parent resized in the meantime is
    // caught up with here.
    KeepInside();
}

void MiniFrame::moveEvent(QMoveEvent* event)
{
    QFrame::moveEvent(event);
    RecordPlacement();
}

void MiniFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    RecordPlacement();
}

// Keeps the place the user or the program asked for, apart from corrections by KeepInside. A frame
// that has to give way when the parent shrinks can so return to its old place when the parent
// grows again.
void MiniFrame::RecordPlacement()
{
    if (m_bAdjusting)
        return;
    m_placed = geometry();
    if (isVisible())
        KeepInside();
}

void MiniFrame::KeepInside()
{
    QWidget* parent = parentWidget();
    if (!parent || !isVisible() || m_bAdjusting)
        return;
    // Starts from the wanted place and not the current one; before any placement is recorded the
    // current geometry has to do.
    const QRect target = FitInside(m_placed.isValid() ? m_placed : geometry(), parent->size(),
                                   minimumSizeHint().expandedTo(minimumSize()));
    if (target == geometry())
        return;
    // setGeometry on a visible frame calls moveEvent and resizeEvent before it returns. The flag
    // keeps them from recording the correction as the wanted place or entering here again.
    m_bAdjusting = true;
    setGeometry(target);
    m_bAdjusting = false;
}

void MiniFrame::DragTo(const QPoint& topLeft)
{
    QRect moved = geometry();
    moved.moveTopLeft(topLeft);
    // Passes the full size where KeepInside passes the minimum, and uses only the corner of the
    // result, so a drag never changes the size.
    if (QWidget* parent = parentWidget())
        moved = FitInside(moved, parent->size(), moved.size());
    move(moved.topLeft());
}

// At a width of 200, x from 0 to 3 is the left edge and 196 to 199 the right. A corner gives two
// edges, and an empty result means the inside.
Qt::Edges MiniFrame::EdgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    if (pos.x() < kBorder)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - kBorder)
        edges |= Qt::RightEdge;
    if (pos.y() < kBorder)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - kBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

void MiniFrame::mousePressEvent(QMouseEvent* event)
{
    raise();
    // Any other button clears the edges, so only a left press on the border starts a resize.
    m_resizeEdges = event->button() == Qt::LeftButton ? EdgesAt(event->position().toPoint()) : Qt::Edges();
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
    if (!m_resizeEdges)
        QFrame::mousePressEvent(event);
}

void MiniFrame::mouseMoveEvent(QMouseEvent* event)
{
    // The button is checked as well, so a release that did not arrive here does not leave the
    // frame resizing.
    if (m_resizeEdges && (event->buttons() & Qt::LeftButton)) {
        ResizeBy(event->globalPosition().toPoint());
        return;
    }
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    if ((edges & Qt::LeftEdge && edges & Qt::TopEdge) || (edges & Qt::RightEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((edges & Qt::RightEdge && edges & Qt::TopEdge) ||
             (edges & Qt::LeftEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QFrame::mouseMoveEvent(event);
}

void MiniFrame::mouseReleaseEvent(QMouseEvent* event)
{
    m_resizeEdges = {};
    QFrame::mouseReleaseEvent(event);
}

// Works from the geometry at the press, so rounding and limits do not add up over many moves, and
// the edge opposite the pulled one stays put.
void MiniFrame::ResizeBy(const QPoint& globalPos)
{
    const QPoint delta = globalPos - m_pressGlobal;
    const QSize minimum = minimumSizeHint().expandedTo(minimumSize());
    QRect sized = m_pressGeometry;
    // Stops at the minimum width: with left 100, right 299 and a minimum of 80, a pull of 150 to
    // the right gives the smaller of 250 and 220, which leaves exactly 80 pixels.
    if (m_resizeEdges & Qt::LeftEdge)
        sized.setLeft(qMin(sized.left() + delta.x(), sized.right() - minimum.width() + 1));
    if (m_resizeEdges & Qt::RightEdge)
        sized.setRight(qMax(sized.right() + delta.x(), sized.left() + minimum.width() - 1));
    if (m_resizeEdges & Qt::TopEdge)
        sized.setTop(qMin(sized.top() + delta.y(), sized.bottom() - minimum.height() + 1));
    if (m_resizeEdges & Qt::BottomEdge)
        sized.setBottom(qMax(sized.bottom() + delta.y(), sized.top() + minimum.height() - 1));
    // Cuts off what lies beyond the parent instead of shifting the frame, so the edges that are
    // not pulled do not move.
    if (QWidget* parent = parentWidget())
        sized = sized.intersected(parent->rect());
    setGeometry(sized);
}

void MiniFrame::OnFocusChanged(QWidget* now)
{
    // now is null when the focus leaves the application, and the order then stays as it is.
    if (now && isAncestorOf(now))
        raise();
}

MiniFrame* FloatInside(QWidget* window, QWidget* client)
{
    if (!window || !client)
        return nullptr;
    auto* frame = new MiniFrame(client); // owned by the client area
    // Hidden explicitly, so that the frame appears only with its window: Host shows it through
    // FollowClient if the window was showing before.
    frame->hide();
    frame->Host(window);
    return frame;
}

MiniFrame* HostingFrame(const QWidget* window)
{
    auto* frame = window ? qobject_cast<MiniFrame*>(window->parentWidget()) : nullptr;
    // A MiniFrame as parent is not enough, since the caption is its child too; the window must be
    // the hosted client.
    return frame && frame->IsHosting() && frame->Client() == window ? frame : nullptr;
}

// Gives the widget whose geometry places the window on screen: the frame for a hosted window,
// otherwise the window itself, and null for null.
QWidget* PlacedWidget(QWidget* window)
{
    MiniFrame* frame = HostingFrame(window);
    return frame ? static_cast<QWidget*>(frame) : window;
}

} // namespace fw
