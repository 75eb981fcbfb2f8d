// Pictures the controls load: the picture holder, the GIF block reader and the animated picture control
// drawn on the screen.
#include "controls/Picture.h"
#include "controls/PictureEx.h"
#include "controls/PictureExGif.h"
#include "fw/Interaction.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Gives the input bytes to three readers in turn: the GIF parser, whose frame delays must come out
// at 50 ms or more, the picture holder, which must hold a picture whenever it reports success, and
// the animated control, which is drawn and grabbed. The application object must exist before that
// control, a widget, is created.
QApplication& Application()
{
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    // Qt chooses its platform plugin while the application is constructed, so this has to be set
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Application();
    fw::interaction().setScripted(true);
    fw::interaction().reset();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const GifStructure gif = GifStructure::parse(bytes);
    for (const GifStructure::Frame& frame : gif.frames) {
        if (GifStructure::frameDelayMs(frame.delay) < 50)
            std::abort();
    }

    CPicture picture;
    if (picture.LoadFromBuffer(bytes) && picture.picture().isNull())
        std::abort();

    CPictureEx control;
    if (control.Load(bytes)) {
        (void)control.Draw();
        (void)control.grab();
        control.Stop();
    }
    control.UnLoad();
    fw::interaction().reset();
    return 0;
}
