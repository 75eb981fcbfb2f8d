/*
 * Turns F9 into the pressed() signal by one of two routes, with m_mode recording which is active.
 * Register() tries the X11 grab, whose events arrive in nativeEventFilter(), and falls back to the
 * application filter served by eventFilter(). Both ways of registering call Unregister() first, so
 * the two routes are not active together and a press is not signalled twice.
 */
#include "platform/HotKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTimer>

#include "platform/HotKeyX11.h"

Q_LOGGING_CATEGORY(lcHotKey, "quintaver.hotkey")

namespace platform {
namespace {

constexpr int kHotKeyId = 0xC001; // an atom-sized id, never 0

} // namespace

GlobalHotKey::GlobalHotKey(QObject* parent)
    : QObject(parent)
{}

GlobalHotKey::~GlobalHotKey()
{
    Unregister();
}

int GlobalHotKey::Register()
{
    Unregister();
    if (grabX11()) {
        m_mode = Mode::X11Grab;
        qCInfo(lcHotKey) << "F9: global key grab on the X11 display";
    } else {
        installKeyFilter();
        qCInfo(lcHotKey) << "F9: no global grab on this display server; application-wide key filter";
    }
    return kHotKeyId;
}

void GlobalHotKey::UseKeyFilter()
{
    Unregister();
    installKeyFilter();
    qCInfo(lcHotKey) << "F9: application-wide key filter";
}

void GlobalHotKey::Unregister()
{
    if (m_mode == Mode::X11Grab)
        ungrabX11();
    if (m_mode == Mode::ApplicationFilter) {
        // The application object may already be gone when this runs from the destructor.
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }
    m_mode = Mode::None;
}

void GlobalHotKey::installKeyFilter()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
        // Set only once a filter is installed, so Unregister() undoes just what was done.
        m_mode = Mode::ApplicationFilter;
    }
}

bool GlobalHotKey::eventFilter(QObject* watched, QEvent* event)
{
    // Key events reach the window first, then the focus widget and its parents: the widgets'
    // share one event object, which counts once.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && event != m_lastKeyEvent) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F9 && !key->isAutoRepeat()) {
            m_lastKeyEvent = event;
            // A later event may be allocated at the same address, so the remembered pointer is
            // cleared on the next event loop turn. It is only compared, not dereferenced.
            QTimer::singleShot(0, this, [this] { m_lastKeyEvent = nullptr; });
            emit pressed();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool GlobalHotKey::grabX11()
{
    if (!x11::GrabKeyF9(m_keyCode))
        return false;
    // A granted grab implies an application object, because the X11 connection was obtained
    // through it.
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void GlobalHotKey::ungrabX11()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    x11::UngrabKey(m_keyCode);
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // The event type is tested before IsKeyPress(), which reads the message as an xcb event.
    // Returning false below lets Qt handle the event as usual.
    if (m_mode == Mode::X11Grab && eventType == "xcb_generic_event_t" && x11::IsKeyPress(message, m_keyCode))
        emit pressed();
    return false;
}

bool ReadLockKeyState(LockKeyState& state)
{
    // On failure the fields of state keep the values they had.
    return x11::ReadLockKeys(state.caps, state.num, state.scroll);
}

} // namespace platform
