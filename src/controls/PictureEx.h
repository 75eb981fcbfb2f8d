#pragma once

#include <QFrame>
#include <QImage>
#include <QTimer>

#include <vector>

// Shows a picture of the program's resources and plays a GIF of two or more
// images as an animation. Frames change on a timer of the user-interface
// thread; each stays for its delay (100 ms when it has none or one below 5
// hundredths). The control takes the picture's size.
class CPictureEx : public QFrame
{
    Q_OBJECT

public:
    explicit CPictureEx(QWidget* parent = nullptr);
    ~CPictureEx() override;

    bool Load(int resourceId, const QString& resourceType);
    bool Load(const QByteArray& data);
    // Shows a still picture, or starts (or resumes) the animation; false when nothing is loaded.
    bool Draw();
    void Stop();
    void UnLoad();
    bool IsAnimatedGIF() const;
    bool IsPlaying() const { return m_playing; }

    int frameCount() const { return int(m_frames.size()); }
    int frameDelayMs(int frame) const;
    int currentFrame() const { return m_currentFrame; }
    QSize pictureSize() const { return m_pictureSize; }
    // A laid-out picture is as large as the loaded picture.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Frame
    {
        QImage image;
        int delayMs = 100;
    };

    bool loadGif(const QByteArray& data);
    bool SetupMemoryPicture(const QSize& size);
    void showFrame(int index);
    void nextFrame();

    QSize m_pictureSize;
    QColor m_background;
    int m_currentFrame = 0;
    bool m_isGif = false;
    bool m_playing = false;
    bool m_memoryReady = false;
    QImage m_memory;
    QImage m_still;
    std::vector<Frame> m_frames;
    QTimer m_frameTimer;
};
