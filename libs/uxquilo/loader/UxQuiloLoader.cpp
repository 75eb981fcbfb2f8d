/*
 * Opens the tuning library with dlopen and resolves its entry points into a table of function
 * pointers. The constructor tries the candidate paths in order until one opens, then bind() looks
 * up the names. A single missing name closes the handle again, so a non-null handle means a
 * complete table.
 */
#include "loader/UxQuiloLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace uxquilo {

namespace {

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // With no application object Qt cannot name the program's folder, so the link to the running
    // executable is resolved instead.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString lastDlError()
{
    // dlerror() clears its message when read, so it is called once and the pointer kept.
    const char* text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}

} // namespace

QStringList UxQuiloLoader::candidates(const QString& name)
{
    if (name.contains(u'/'))
        return {name};
    return {QDir(programFolder()).filePath(name), name};
}

UxQuiloLoader::UxQuiloLoader(const QString& name)
{
    QStringList reasons;
    for (const QString& candidate : candidates(name)) {
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
        m_handle = ::dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            break;
        reasons << lastDlError();
    }
    if (!m_handle) {
        m_error = QStringLiteral("library unavailable: ") + reasons.join(QStringLiteral("; "));
        return;
    }
    if (!bind()) {
        ::dlclose(m_handle);
        m_handle = nullptr;
        m_api = UxQuiloApi{};
    }
}

UxQuiloLoader::~UxQuiloLoader()
{
    if (m_handle)
        ::dlclose(m_handle);
}

bool UxQuiloLoader::bind()
{
    QStringList missing;
// A miss does not end the lookups, so the message can name every absent entry point.
#define UXQUILO_BIND(name, params)                                                                           \
    m_api.name = reinterpret_cast<name##_fn>(::dlsym(m_handle, #name));                                      \
    if (!m_api.name)                                                                                         \
        missing << QStringLiteral(#name);
    UXQUILO_ENTRY_POINTS(UXQUILO_BIND)
#undef UXQUILO_BIND
    if (missing.isEmpty())
        return true;
    m_error =
        QStringLiteral("library unavailable: missing entry points ") + missing.join(QStringLiteral(", "));
    return false;
}

} // namespace uxquilo
