#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QMdiArea;

namespace fw {

// Gives MDI child frames that would first show with no room for their content (only a caption,
// as a frame put into the area before its view existed) a default size: two thirds of the area,
// at least what the frame asks for. Frames that were placed before they were shown keep their size.
class DefaultFrameSize : public QObject
{
    Q_OBJECT
public:
    // Watches the area's frames; the watcher is a child of the area.
    static DefaultFrameSize* Install(QMdiArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DefaultFrameSize(QMdiArea* area);
    void Watch(QObject* child);
    void SizeFrame(QWidget* frame);

    QPointer<QWidget> m_pViewport; // the area's client widget, where the frames live
};

} // namespace fw
