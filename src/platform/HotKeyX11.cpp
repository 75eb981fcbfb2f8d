/*
 * Does the X11 work for the hot key over the connection Qt already has open. GrabKeyF9() looks up
 * the key code and hands it to the caller, who passes it back to IsKeyPress() and UngrabKey().
 * Without QUINTAVER_HAVE_X11 the stubs at the end report failure, which makes GlobalHotKey use its
 * application-wide filter.
 */
#include "platform/HotKeyX11.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef QUINTAVER_HAVE_X11
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::x11 {
namespace {

constexpr xcb_keysym_t kKeySymF9 = 0xffc6;
// X matches a grab's modifiers exactly, so F9 is grabbed once for each combination of Caps Lock
// and modifier 2, usually Num Lock. With only the 0 entry, F9 would not be caught while either
// lock is on.
constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

QNativeInterface::QX11Application* native()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The interface is null when Qt runs on another platform, such as Wayland.
    return application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t* connection()
{
    QNativeInterface::QX11Application* x11 = native();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem ? screens.data->root : 0;
}

xcb_keycode_t keyCodeOf(xcb_connection_t* connection, xcb_keysym_t keySym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends are included: codes 8 to 255 make 248, which still fits the request's 8-bit count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count));
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int code = 0; code < count && !found; ++code) {
        for (int i = 0; i < perCode && !found; ++i) {
            // The reply is one flat table with perCode symbols for each key code. With a lowest
            // code of 8 and 7 symbols per code, code 67 covers entries 469 to 475 and stands for
            // key code 75.
            if (symbols[code * perCode + i] == keySym)
                found = xcb_keycode_t(setup->min_keycode + code);
        }
    }
    // xcb allocates replies and errors with malloc and leaves freeing them to the caller.
    std::free(reply);
    return found;
}

void ungrab(xcb_connection_t* connection, xcb_window_t root, unsigned keyCode)
{
    for (uint16_t mask : kLockMasks)
        xcb_ungrab_key(connection, xcb_keycode_t(keyCode), root, mask);
    xcb_flush(connection);
}

} // namespace

bool GrabKeyF9(unsigned& keyCode)
{
    xcb_connection_t* link = connection();
    if (!link)
        return false;
    const xcb_window_t root = rootWindow(link);
    keyCode = keyCodeOf(link, kKeySymF9);
    if (!root || !keyCode)
        return false;
    bool granted = true;
    for (uint16_t mask : kLockMasks) {
        // The checked request and xcb_request_check() wait for the server's verdict, so a refusal
        // is seen here and not later as an error event. The asynchronous modes keep keyboard and
        // pointer events flowing while the key is down.
        auto cookie = xcb_grab_key_checked(link, 1, root, mask, xcb_keycode_t(keyCode), XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(link, cookie)) {
            granted = false; // another client holds F9
            std::free(error);
        }
    }
    if (!granted) {
        // Some combinations may have been granted before or after the refused one; all are
        // released, so no partial grab stays behind.
        ungrab(link, root, keyCode);
        return false;
    }
    // xcb buffers requests, so they are pushed out to the server explicitly.
    xcb_flush(link);
    return true;
}

void UngrabKey(unsigned keyCode)
{
    // A key code of 0 means no key was found, and X would read 0 as any key.
    if (xcb_connection_t* link = connection(); link && keyCode)
        ungrab(link, rootWindow(link), keyCode);
}

bool IsKeyPress(const void* xcbEvent, unsigned keyCode)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit marks events sent by another client and is masked off: 0x82 and 0x02 are both a
    // key press.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    return reinterpret_cast<const xcb_key_press_event_t*>(event)->detail == keyCode;
}

bool ReadLockKeys(bool& caps, bool& num, bool& scroll)
{
    xcb_connection_t* link = connection();
    if (!link)
        return false;
    xcb_get_keyboard_control_reply_t* reply =
        xcb_get_keyboard_control_reply(link, xcb_get_keyboard_control(link), nullptr);
    if (!reply)
        return false;
    // The keyboard's LEDs: Caps Lock, Num Lock and Scroll Lock are the first three.
    caps = reply->led_mask & 0x1;
    // A non-zero bit converts to true: a mask of 3 means Caps Lock and Num Lock are on and Scroll
    // Lock is off.
    num = reply->led_mask & 0x2;
    scroll = reply->led_mask & 0x4;
    std::free(reply);
    return true;
}

} // namespace platform::x11

#else

namespace platform::x11 {
bool GrabKeyF9(unsigned&)
{
    return false;
}
void UngrabKey(unsigned) {}
bool IsKeyPress(const void*, unsigned)
{
    return false;
}
// False tells the caller that the state is unknown, which differs from all three locks being off.
bool ReadLockKeys(bool&, bool&, bool&)
{
    return false;
}
} // namespace platform::x11

#endif
