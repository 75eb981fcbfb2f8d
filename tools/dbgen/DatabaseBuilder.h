#pragma once

#include <string>

struct sqlite3;

namespace dbgen {

// Builds one keyed database file from SQL scripts. The rows go into a temporary file beside the
// target, which replaces the target only when every script ran; a failure leaves the target as it was.
class DatabaseBuilder
{
public:
    DatabaseBuilder(std::string targetPath, std::string key);
    ~DatabaseBuilder();
    DatabaseBuilder(const DatabaseBuilder&) = delete;
    DatabaseBuilder& operator=(const DatabaseBuilder&) = delete;

    // Each step returns false and sets error() ("file:line: message" for script errors).
    bool begin();
    bool runScriptFile(const std::string& path);
    bool commit();

    const std::string& error() const { return m_error; }

private:
    bool runScript(const std::string& path, const std::string& text);
    bool execute(const char* sql);
    bool fail(const std::string& message);
    void discardTemporary();

    std::string m_targetPath;
    std::string m_tempPath;
    std::string m_key;
    std::string m_error;
    sqlite3* m_db = nullptr;
};

} // namespace dbgen
