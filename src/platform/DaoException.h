#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace platform {

// Error numbers the database layer reports, with the numbers and texts the
// desktop database engine used for the same conditions.
namespace dao {
constexpr int kQueryFailed = 3000;        // the engine's own message
constexpr int kInvalidArgument = 3001;    // "Too many parameters. Expected %1."
constexpr int kNoCurrentRecord = 3021;    // "No current record."
constexpr int kFileNotFound = 3024;       // "Could not find file '%1'."
constexpr int kInvalidPassword = 3031;    // "Not a valid password."
constexpr int kCannotOpenFile = 3051;     // "Could not open file '%1'."
constexpr int kTooFewParameters = 3061;   // "Too few parameters. Expected %1."
constexpr int kInvalidStatement = 3129;   // "Invalid SQL statement."
constexpr int kTextAfterStatement = 3142; // "Characters found after end of SQL statement."
constexpr int kItemNotFound = 3265;       // "Item not found in this collection."
constexpr int kUnrecognizedFormat = 3343; // "Unrecognized database format '%1'."
constexpr int kNumericOverflow = 3349;    // "Numeric field overflow."
constexpr int kObjectInvalid = 3420;      // "Object invalid or no longer set."
constexpr int kTypeConversion = 3421;     // "Data type conversion error."
} // namespace dao

// What the engine tells about one error.
struct DaoErrorInfo
{
    int code = 0;
    QString description;
    QString source;
    QString helpFile;
    std::int32_t helpContext = 0;
};

// A failure of the database layer: a 32-bit status code and, as a rule, the
// engine's error information.
class DaoException : public std::exception
{
public:
    // Status code alone, without error information.
    explicit DaoException(std::int32_t scode);
    // Error information; the status code is the error number in the control facility (0x800A0000 | code).
    explicit DaoException(DaoErrorInfo info);
    DaoException(int code, const QString& description, const QString& source = {});

    std::int32_t scode() const { return m_scode; }
    bool hasErrorInfo() const { return m_errorInfo.has_value(); }
    // Only valid when hasErrorInfo().
    const DaoErrorInfo& errorInfo() const { return *m_errorInfo; }
    // The error number, or 0 without error information.
    int code() const { return m_errorInfo ? m_errorInfo->code : 0; }
    QString description() const { return m_errorInfo ? m_errorInfo->description : QString(); }

    const char* what() const noexcept override { return m_what.c_str(); }

    static std::int32_t scodeForError(int code);

private:
    std::int32_t m_scode = 0;
    std::optional<DaoErrorInfo> m_errorInfo;
    std::string m_what;
};

} // namespace platform
