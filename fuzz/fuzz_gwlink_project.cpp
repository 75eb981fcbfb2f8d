// Project files: parsing the text, the round trip of what parsed, and opening the file as a project.
#include "gwlink/ProjectFile.h"
#include "gwlink/ProjectStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Checks the project parser in two ways: text that parses must give equal entries after being
// serialized and parsed again, and a store opened on the same bytes as a file must hold the same
// entries as the direct parse. Refused input is no failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gwlink;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const project_file::ParseResult parsed = project_file::parse(text);
    if (!gwlFailed(parsed.result) &&
        project_file::parse(project_file::serialize(parsed.entries)).entries != parsed.entries)
        std::abort();

    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.gwp"));
    {
        // The file object lives only in this block, so its data is flushed and closed before the
        // store opens the path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(text);
    }
    std::unique_ptr<ProjectStore> store;
    if (!gwlFailed(ProjectStore::open(path, false, &store))) {
        const PlcEntries* entries = nullptr;
        if (gwlFailed(store->entries(&entries)) || *entries != parsed.entries)
            std::abort();
    }
    return 0;
}
