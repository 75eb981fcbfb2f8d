/*
 * Gives each database failure a status code and a message text, whether or not error details came
 * with it.
 */
#include "platform/DaoException.h"

namespace platform {

namespace {
constexpr std::uint32_t kControlFacilityError = 0x800A0000u;
}

DaoException::DaoException(std::int32_t scode)
    : m_scode(scode)
    , m_what("database error, status code " + std::to_string(scode))
{}

// The members are set in declaration order: the code is read before info is moved from, and the
// text comes from the moved copy.
DaoException::DaoException(DaoErrorInfo info)
    : m_scode(scodeForError(info.code))
    , m_errorInfo(std::move(info))
    , m_what(m_errorInfo->description.toStdString())
{}

DaoException::DaoException(int code, const QString& description, const QString& source)
    : DaoException(DaoErrorInfo{code, description, source, {}, 0})
{}

std::int32_t DaoException::scodeForError(int code)
{
    // 3024 is 0x0BD0 and gives 0x800A0BD0; higher bits of the code are cut off.
    return static_cast<std::int32_t>(kControlFacilityError | (static_cast<std::uint32_t>(code) & 0xFFFFu));
}

} // namespace platform
