/*
 * Decodes a picture from bytes and keeps both the image and those bytes, since saving writes the
 * bytes back instead of encoding the image again. Loading from a resource clears the old picture
 * first and then goes through the buffer loader. Failures are shown by report() before false is
 * returned.
 */
#include "controls/Picture.h"

#include "fw/Interaction.h"
#include "res/ControlsResources.h"

#include <QSaveFile>

void CPicture::report(const QString& text)
{
    fw::interaction().messageBox(text, QStringLiteral("CPicture Error"), fw::MB_OK | fw::MB_ICONSTOP);
}

void CPicture::FreePicture()
{
    m_picture = QImage();
    m_data.clear();
    m_height = 0;
    m_size = 0;
    m_width = 0;
}

bool CPicture::LoadFromResource(unsigned resourceId, const QString& resourceType)
{
    FreePicture();
    QByteArray data;
    if (resourceId > 0xFFFF || !res::loadResource(resourceType, int(resourceId), data)) {
        report(QStringLiteral("FindResource() Failed\t"));
        return false;
    }
    const bool loaded = LoadFromBuffer(data);
    if (!loaded)
        return false;
    m_size = unsigned(data.size());
    m_width = m_picture.width();
    m_height = m_picture.height();
    return true;
}

// Decodes into a local image, so a failed call leaves the picture held so far untouched.
bool CPicture::LoadFromBuffer(const QByteArray& data)
{
    QImage picture;
    if (data.isEmpty() || !picture.loadFromData(data)) {
        report(QStringLiteral("IPicture interface is not supported\t"));
        return false;
    }
    m_picture = picture;
    m_data = data;
    return true;
}

bool CPicture::SaveAsBitmap(const QString& filePath)
{
    if (m_picture.isNull()) {
        report(QStringLiteral("No picture to save\t"));
        return false;
    }
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        report(file.errorString().left(255));
        return false;
    }
    // QSaveFile replaces the target only in commit(), so after a short write an existing file
    // keeps its content.
    if (file.write(m_data) != m_data.size() || !file.commit()) {
        report(file.errorString().left(255));
        return false;
    }
    return true;
}
