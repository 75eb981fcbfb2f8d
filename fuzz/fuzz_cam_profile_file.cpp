// Single-profile cam files: reading one, and writing what was read, which must read again as the
// same profile.
#include "cam/CamProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A file's encoding is guessed from its bytes (UTF-8 or Latin-1), so only ASCII texts are sure to
// read back as they were written.
bool asciiShapes(const CCamProfile& profile)
{
    for (const auto& segment : profile.segments) {
        for (const QChar c : segment->curveShape) {
            if (c.unicode() >= 0x80)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.QCP"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const cam::ProfileFileContent content = cam::ReadProfileFile(path);
    if (!content.profile || !asciiShapes(*content.profile))
        return 0;
    const QString copyPath = folder.filePath(QStringLiteral("copy.QCP"));
    QString error;
    if (!cam::WriteProfileFile(copyPath, *content.profile, error))
        return 0;
    const cam::ProfileFileContent again = cam::ReadProfileFile(copyPath);
    if (!again.profile || !again.profile->HasSameContents(*content.profile))
        std::abort();
    return 0;
}
