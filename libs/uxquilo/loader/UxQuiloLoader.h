#pragma once

#include "uxquilo.h"

#include <QString>
#include <QStringList>

namespace uxquilo {

// The library's entry points, bound by name.
struct UxQuiloApi
{
#define UXQUILO_POINTER_MEMBER(name, params) name##_fn name = nullptr;
    UXQUILO_ENTRY_POINTS(UXQUILO_POINTER_MEMBER)
#undef UXQUILO_POINTER_MEMBER
};

// Loads the tuning library by name and binds every entry point. When the library or any entry point
// is missing nothing is bound: api() is null and errorString() says why ("library unavailable: ...").
// Unloads the library when destroyed.
class UxQuiloLoader
{
public:
    explicit UxQuiloLoader(const QString& name = QStringLiteral(UXQUILO_LIBRARY_NAME));
    ~UxQuiloLoader();
    UxQuiloLoader(const UxQuiloLoader&) = delete;
    UxQuiloLoader& operator=(const UxQuiloLoader&) = delete;

    bool isAvailable() const { return m_handle != nullptr; }
    const UxQuiloApi* api() const { return isAvailable() ? &m_api : nullptr; }
    QString errorString() const { return m_error; }

    // Where a name is looked for: a path as it is; otherwise the program's own folder, then the
    // system's library search.
    static QStringList candidates(const QString& name);

private:
    bool bind();

    void* m_handle = nullptr;
    UxQuiloApi m_api;
    QString m_error;
};

} // namespace uxquilo
