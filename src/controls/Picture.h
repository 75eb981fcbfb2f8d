#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Holds one picture loaded from the program's resources and writes it to a
// file in the picture's own format. Failures are reported in a message box
// captioned "CPicture Error" and give false.
class CPicture
{
public:
    CPicture() = default;
    virtual ~CPicture() = default;

    void FreePicture();
    bool LoadFromResource(unsigned resourceId, const QString& resourceType);
    bool LoadFromBuffer(const QByteArray& data);
    // Writes exactly the bytes the picture was loaded from.
    bool SaveAsBitmap(const QString& filePath);

    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage& picture() const { return m_picture; }
    int height() const { return m_height; }
    unsigned size() const { return m_size; }
    int width() const { return m_width; }

private:
    static void report(const QString& text);

    QImage m_picture;
    QByteArray m_data;
    int m_height = 0;
    unsigned m_size = 0;
    int m_width = 0;
};
