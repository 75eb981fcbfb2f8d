/*
 * Shows a still picture or a GIF animation by composing it in an off-screen image that
 * paintEvent() copies to the widget. Load() clears the old state, uses the GIF structure to tell
 * an animation from a still, and has SetupMemoryPicture() size the widget and create the image.
 * Draw() then paints a still once or starts the frames, each of which arms the timer for the next.
 * After a failed load Draw() gives false until another load succeeds.
 */
#include "controls/PictureEx.h"

#include "controls/PictureExGif.h"
#include "res/ControlsResources.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

CPictureEx::CPictureEx(QWidget* parent)
    : QFrame(parent)
    , m_background(Qt::white)
{
    // Single shot, because showFrame() starts it again with the delay of the frame just shown.
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &CPictureEx::nextFrame);
}

CPictureEx::~CPictureEx()
{
    UnLoad();
}

bool CPictureEx::Load(int resourceId, const QString& resourceType)
{
    QByteArray data;
    if (!res::loadResource(resourceType, resourceId, data)) {
        UnLoad();
        return false;
    }
    return Load(data);
}

bool CPictureEx::Load(const QByteArray& data)
{
    UnLoad();
    const GifStructure gif = GifStructure::parse(data);
    if (gif.isGif) {
        m_isGif = true;
        m_pictureSize = QSize(gif.width, gif.height);
        if (gif.frames.empty())
            return false;
        if (gif.frames.size() >= 2)
            return loadGif(data) && SetupMemoryPicture(m_pictureSize);
    }
    // Anything else is loaded whole as one picture.
    if (!m_still.loadFromData(data))
        return false;
    // A GIF with one image also comes this way and keeps the size of its logical screen.
    if (!m_isGif)
        m_pictureSize = m_still.size();
    return SetupMemoryPicture(m_pictureSize);
}

bool CPictureEx::loadGif(const QByteArray& data)
{
    const GifStructure gif = GifStructure::parse(data);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    // Frames the decoder cannot read are left out; the delays follow the file's order.
    for (const GifStructure::Frame& info : gif.frames) {
        QImage image;
        // Images and parsed frames are matched by order alone, so reading ends at the first
        // failure; going on could pair later images with the wrong delays.
        if (!reader.read(&image))
            break;
        m_frames.push_back({image, GifStructure::frameDelayMs(info.delay)});
    }
    // One frame leaves nothing to animate, so it becomes the still that Draw() paints once.
    if (m_frames.size() == 1) {
        m_still = m_frames.front().image;
        m_frames.clear();
    }
    return !m_frames.empty() || !m_still.isNull();
}

bool CPictureEx::SetupMemoryPicture(const QSize& size)
{
    if (size.isEmpty())
        return false;
    resize(size);
    updateGeometry(); // a laid-out picture takes the picture's size
    m_memory = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_background = palette().color(QPalette::Button);
    m_memory.fill(palette().color(QPalette::Window));
    m_memoryReady = true;
    return true;
}

QSize CPictureEx::sizeHint() const
{
    return m_memoryReady ? m_pictureSize : QSize(0, 0);
}

QSize CPictureEx::minimumSizeHint() const
{
    return sizeHint();
}

bool CPictureEx::IsAnimatedGIF() const
{
    return m_isGif && m_frames.size() >= 2;
}

int CPictureEx::frameDelayMs(int frame) const
{
    return frame >= 0 && frame < frameCount() ? m_frames[size_t(frame)].delayMs : 0;
}

bool CPictureEx::Draw()
{
    if (!m_memoryReady)
        return false;
    if (!IsAnimatedGIF()) {
        if (m_still.isNull())
            return false;
        QPainter painter(&m_memory);
        // Stretches the still to m_pictureSize, which for a GIF is the logical screen and may
        // differ from the image's own size.
        painter.drawImage(QRect(QPoint(0, 0), m_pictureSize), m_still);
        painter.end();
        update();
        return true;
    }
    // A call while playing leaves the running timer alone; after Stop() the animation resumes at
    // the frame it stopped on.
    if (!m_playing) {
        m_playing = true;
        showFrame(m_currentFrame);
    }
    return true;
}

void CPictureEx::showFrame(int index)
{
    m_currentFrame = index;
    QPainter painter(&m_memory);
    // Source mode replaces the previous frame's pixels, alpha included; SourceOver then lets the
    // background show through the new frame's transparent parts.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(m_memory.rect(), m_background);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, m_frames[size_t(index)].image);
    painter.end();
    update();
    m_frameTimer.start(m_frames[size_t(index)].delayMs);
}

void CPictureEx::nextFrame()
{
    if (!m_playing || m_frames.empty())
        return;
    // Wraps to the start: with three frames, frame 2 is followed by (2 + 1) % 3 = 0.
    showFrame((m_currentFrame + 1) % frameCount());
}

void CPictureEx::Stop()
{
    m_frameTimer.stop();
    m_playing = false;
}

void CPictureEx::UnLoad()
{
    // Stops the timer before the frames it would show are cleared.
    Stop();
    m_frames.clear();
    m_still = QImage();
    m_memory = QImage();
    m_memoryReady = false;
    m_isGif = false;
    m_currentFrame = 0;
    m_pictureSize = QSize();
    m_background = Qt::white;
    updateGeometry();
}

void CPictureEx::paintEvent(QPaintEvent* event)
{
    if (m_memoryReady) {
        QPainter painter(this);
        painter.drawImage(0, 0, m_memory);
    }
    QFrame::paintEvent(event);
}
