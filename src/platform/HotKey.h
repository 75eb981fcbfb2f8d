#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace platform {

// The global F9 key. Registered, it is a key grab on the X11 display, so F9 reaches the program
// from any application; where the display server offers no such grab (or refuses it) it falls
// back to an application-wide key filter. Without registration the key filter serves F9 inside
// the program. Either way pressed() is emitted once per key press; the key goes on unchanged.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    enum class Mode { None, X11Grab, ApplicationFilter };

    explicit GlobalHotKey(QObject* parent = nullptr);
    ~GlobalHotKey() override;

    // Grabs F9 globally where the display server allows it, else filters the application's keys.
    // Logs which. Returns the hot-key id (non-zero).
    int Register();
    // Filters the application's keys only (no global grab asked for).
    void UseKeyFilter();
    // Releases the grab or the filter; harmless when nothing is registered.
    void Unregister();
    Mode mode() const { return m_mode; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool grabX11();
    void ungrabX11();
    void installKeyFilter();

    Mode m_mode = Mode::None;
    unsigned m_keyCode = 0;
    const QEvent* m_lastKeyEvent = nullptr; // the F9 press being delivered, until the next loop turn
};

// Caps Lock, Num Lock and Scroll Lock as the platform reports them.
struct LockKeyState
{
    bool caps = false;
    bool num = false;
    bool scroll = false;
};
// False when the platform does not report the state of these keys.
bool ReadLockKeyState(LockKeyState& state);

} // namespace platform
