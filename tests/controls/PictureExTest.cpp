/*
 * Exercises GIF parsing, loading, playback and layout of the picture control with files from the
 * Qt resources. Helpers find the graphic control extensions in a two-frame GIF and patch them in
 * memory, so a test can choose its own delays. Playback runs on timers, so the playing test turns
 * local event loops until the frame changes and compares the time passed with the delay.
 */
#include "controls/PictureEx.h"

#include "controls/PictureExGif.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A resource that cannot be opened gives an empty array, which Load() refuses, so a missing file
// shows up as a failed load.
QByteArray testFile(const char* name)
{
    QFile file(QStringLiteral(":/picturetest/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two-frame test GIF: frame 1 red with delay 20, frame 2 blue with delay 3.
QByteArray twoFrames()
{
    return testFile("two_frames.gif");
}

// Offset of the extension numbered from 0. Each search resumes one byte after the last hit; with
// too few extensions indexOf() gives -1 and a further search would begin at the start again, so
// which must stay below their number.
qsizetype controlExtension(const QByteArray& gif, int which)
{
    qsizetype at = -1;
    for (int i = 0; i <= which; ++i)
        at = gif.indexOf(QByteArray("\x21\xF9\x04", 3), at + 1);
    return at;
}

// The delay is a 16-bit number, low byte first, behind the introducer, label, size and flags of
// the extension. A delay of 300, for example, is stored as 2C 01.
QByteArray withDelays(unsigned first, unsigned second)
{
    QByteArray gif = twoFrames();
    for (int i = 0; i < 2; ++i) {
        const unsigned delay = i == 0 ? first : second;
        const qsizetype at = controlExtension(gif, i);
        gif[at + 4] = char(delay & 0xFF);
        gif[at + 5] = char(delay >> 8);
    }
    return gif;
}

// The middle of the 16 by 8 picture. grab() paints the widget, so this checks what is drawn and
// not just the frame number.
QColor shownColor(CPictureEx& picture)
{
    return picture.grab().toImage().pixelColor(8, 4);
}

TEST(PictureExGif, DelaysBelowFiveOrMissingGiveOneHundredMs)
{
    struct Case
    {
        unsigned first, second;
        int firstMs, secondMs;
    };
    // Delays count hundredths of a second: 20 gives 200 ms and 5 gives 50 ms, while 0, 3 and 4 all
    // give 100 ms.
    const Case cases[] = {{20, 3, 200, 100}, {0, 4, 100, 100}, {5, 100, 50, 1000}};
    for (const Case& c : cases) {
        CPictureEx picture;
        ASSERT_TRUE(picture.Load(withDelays(c.first, c.second)));
        EXPECT_EQ(picture.frameDelayMs(0), c.firstMs) << c.first;
        EXPECT_EQ(picture.frameDelayMs(1), c.secondMs) << c.second;
    }
    // A frame without a graphic control extension does not rest for ever.
    QByteArray gif = twoFrames();
    // The extension is eight bytes long: introducer, label, size, four data bytes and the
    // terminator. Taking out all of them leaves the image block intact.
    gif.remove(controlExtension(gif, 1), 8);
    const GifStructure structure = GifStructure::parse(gif);
    ASSERT_EQ(structure.frames.size(), 2u);
    EXPECT_EQ(structure.frames[1].delay, GifStructure::kNoDelay);
    CPictureEx picture;
    ASSERT_TRUE(picture.Load(gif));
    EXPECT_EQ(picture.frameDelayMs(1), 100);
}

TEST(PictureExGif, BlocksBetweenControlExtensionAndImageKeepTheFrame)
{
    QByteArray gif = twoFrames();
    // Skipping the eight bytes of the extension puts the comment between it and its image. The
    // delay of 3 must still reach frame 1.
    const qsizetype image = controlExtension(gif, 1) + 8;
    gif.insert(image, QByteArray("\x21\xFE\x05hello\x00", 9)); // a comment
    const GifStructure structure = GifStructure::parse(gif);
    ASSERT_EQ(structure.frames.size(), 2u);
    EXPECT_EQ(structure.frames[1].delay, 3u);
    EXPECT_EQ(structure.frames[0].width, 16u);
    EXPECT_EQ(structure.frames[0].height, 8u);
    CPictureEx picture;
    ASSERT_TRUE(picture.Load(gif));
    EXPECT_TRUE(picture.IsAnimatedGIF());
}

TEST(PictureExLoad, StillPicturesDrawOnceAndBadDataIsRefused)
{
    struct Case
    {
        QByteArray data;
        bool loads;
        bool animated;
        QSize size;
    };
    QByteArray badVersion = twoFrames();
    badVersion.replace(3, 3, "90a");
    // One complete image is enough to load: the GIF cut at 80 bytes loads as a still picture, the
    // one cut at 40 bytes is refused.
    const Case cases[] = {
        {testFile("still.bmp"), true, false, {100, 50}},
        {testFile("one_frame.gif"), true, false, {16, 8}},
        {twoFrames(), true, true, {16, 8}},
        {badVersion, false, false, {}}, // not a GIF: loaded whole, which the decoder refuses
        {twoFrames().left(40), false, false, {16, 8}},
        {twoFrames().left(80), true, false, {16, 8}}, // the second image is cut off
        {QByteArray("GIF89a"), false, false, {}},
        {QByteArray(), false, false, {}},
    };
    for (const Case& c : cases) {
        CPictureEx picture;
        EXPECT_EQ(picture.Load(c.data), c.loads) << c.data.size();
        EXPECT_EQ(picture.IsAnimatedGIF(), c.animated) << c.data.size();
        if (c.loads) {
            EXPECT_EQ(picture.pictureSize(), c.size);
            EXPECT_EQ(picture.size(), c.size);
            EXPECT_TRUE(picture.Draw());
            EXPECT_EQ(picture.IsPlaying(), c.animated);
        } else {
            EXPECT_FALSE(picture.Draw());
        }
    }
}

// Processes events until the condition holds; gives the time since the clock started, or -1 after the
// timeout.
qint64 msUntil(const QElapsedTimer& clock, const std::function<bool()>& condition, int timeoutMs = 5000)
{
    while (!condition()) {
        // The limit counts from the start of the caller's clock, not from this call, so time
        // already on the clock shortens the wait.
        if (clock.elapsed() > timeoutMs)
            return -1;
        // A short event loop lets timers and paint events run between two looks at the condition.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return clock.elapsed();
}

TEST(PictureExPlay, TwoFrameGifPlaysStopsAndResumes)
{
    CPictureEx picture;
    ASSERT_TRUE(picture.Load(withDelays(20, 50))); // red 200 ms, blue 500 ms
    ASSERT_EQ(picture.frameCount(), 2);
    picture.Stop(); // not playing: returns at once
    EXPECT_FALSE(picture.IsPlaying());

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(picture.Draw());
    EXPECT_TRUE(picture.IsPlaying());
    EXPECT_EQ(shownColor(picture), QColor(Qt::red));
    const qint64 first = msUntil(clock, [&] { return picture.currentFrame() == 1; });
    EXPECT_GE(first, 180); // timers may fire a little early
    EXPECT_EQ(shownColor(picture), QColor(Qt::blue));

    picture.Stop();
    EXPECT_FALSE(picture.IsPlaying());
    // Stopped, it stays: meanwhile a picture started now goes through both frames, longer than the
    // rest of the blue one.
    CPictureEx started;
    ASSERT_TRUE(started.Load(withDelays(20, 50)));
    ASSERT_TRUE(started.Draw());
    bool blueShown = false;
    // Red counts only after blue has been seen. Without the flag the condition would hold at once,
    // because playing starts with frame 0.
    const auto backToRed = [&] {
        blueShown = blueShown || started.currentFrame() == 1;
        return blueShown && started.currentFrame() == 0;
    };
    ASSERT_GE(msUntil(clock, backToRed), 0);
    EXPECT_EQ(picture.currentFrame(), 1);

    clock.start();
    ASSERT_TRUE(picture.Draw()); // resumes where it stopped
    EXPECT_EQ(picture.currentFrame(), 1);
    EXPECT_EQ(shownColor(picture), QColor(Qt::blue));
    const qint64 second = msUntil(clock, [&] { return picture.currentFrame() == 0; });
    // Blue has a delay of 500 ms; the 50 ms less allow for a timer that fires early.
    EXPECT_GE(second, 450);
    EXPECT_EQ(shownColor(picture), QColor(Qt::red));

    picture.UnLoad();
    EXPECT_FALSE(picture.IsPlaying());
    EXPECT_FALSE(picture.IsAnimatedGIF());
    EXPECT_EQ(picture.pictureSize(), QSize());
    EXPECT_FALSE(picture.Draw());
}

TEST(PictureExPlay, TuningAnimationResourcePlays)
{
    CPictureEx picture;
    ASSERT_TRUE(picture.Load(res::IDR_GIF_TUNING_RUNNING, "GIF"));
    EXPECT_TRUE(picture.IsAnimatedGIF());
    EXPECT_GE(picture.frameCount(), 2);
    EXPECT_TRUE(picture.Draw());
    EXPECT_TRUE(picture.IsPlaying());
    // A load that fails also ends the animation that was playing.
    EXPECT_FALSE(picture.Load(4711, "GIF"));
    EXPECT_FALSE(picture.IsPlaying());
}

TEST(PictureExLayout, ALaidOutPictureTakesThePicturesSize)
{
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* picture = new CPictureEx(&dialog);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addStretch();
    dialog.show();
    ASSERT_TRUE(picture->Load(res::IDR_GIF_TUNING_RUNNING, "GIF"));
    picture->Draw();
    // Layout changes travel as posted events, and handling one can post another, so several passes
    // let the size settle.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    EXPECT_FALSE(picture->pictureSize().isEmpty());
    EXPECT_EQ(picture->size(), picture->pictureSize());

    picture->UnLoad();
    // An invalid size would mean no recommendation to the layout; 0 by 0 asks for no room at all.
    EXPECT_EQ(picture->sizeHint(), QSize(0, 0));
}

} // namespace
