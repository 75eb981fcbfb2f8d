/*
 * Guards a chain of states: initialised, port open, axis detected, axis selected, begun. A caller
 * climbs it through initialise, openPort, detectServo, selectServo and begin, and measurement()
 * hands out the object only at the top. m_measurement keeps a reference to the DriveLink in
 * m_link, so it has to be destroyed before the link is. Refusals go through fail(), which stores
 * the code and returns false so that a caller can return it directly.
 */
#include "library/Library.h"

#include "library/DriveRegisters.h"
#include "library/ProgramPort.h"

#include <algorithm>
#include <cstring>

namespace uxquilo {

namespace {

constexpr uint16_t kMaxAxis = 15;

// The mask keeps the index inside the sixteen characters; axis 10 gives 'A'.
char nodeDigit(uint16_t axis)
{
    return "0123456789ABCDEF"[axis & 0xF];
}

// Cuts text that does not fit and always terminates it: a field of 8 takes at most 7 characters.
template <size_t N>
void copyText(char (&field)[N], const std::string& text)
{
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

} // namespace

Library::~Library()
{
    exit();
}

bool Library::fail(int error)
{
    m_lastError = error;
    return false;
}

bool Library::initialise(int32_t mode)
{
    if (mode != UX_API_MODE_SERIAL)
        return fail(UX_ERROR_BAD_ARGUMENT);
    m_initialised = true;
    m_lastError = UX_ERROR_NONE;
    return true;
}

void Library::exit()
{
    // No check of m_initialised, so a second exit, such as the destructor's, simply repeats the
    // release.
    closePort();
    m_initialised = false;
}

bool Library::openPort(uint16_t port, int32_t baud)
{
    if (!m_initialised)
        return fail(UX_ERROR_NOT_INITIALISED);
    closePort();
    std::string error;
    const auto line = programPort(port, baud, &error);
    // A number without a device and a device that does not open both end as UX_ERROR_PORT; the
    // text in error goes no further.
    if (!line || !m_port.open(line->device, line->settings, &error))
        return fail(UX_ERROR_PORT);
    return true;
}

void Library::closePort()
{
    // The measurement goes first: it refers to the link, and may need the open port to switch its
    // servo off.
    releaseServo();
    m_detectedAxis.reset();
    m_link.reset();
    m_port.close();
}

bool Library::detectServo(uint16_t axis, SERVO_INFO* info)
{
    if (!m_initialised)
        return fail(UX_ERROR_NOT_INITIALISED);
    if (!info || axis > kMaxAxis)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!m_port.isOpen())
        return fail(UX_ERROR_NOT_CONNECTED);
    // An existing measurement for the same axis keeps its link, because replacing the link would
    // leave its reference dangling. An empty m_detectedAxis, as after a failed detection, differs
    // from every axis and so also releases the measurement.
    if (m_measurement && m_detectedAxis != axis)
        releaseServo();
    if (!m_measurement)
        m_link = std::make_unique<drive::DriveLink>(m_port, nodeDigit(axis));
    // Stays empty until every reply is in, so after a failure selectServo and selected() answer
    // UX_ERROR_NOT_CONNECTED.
    m_detectedAxis.reset();
    // Whether replies carry checksums is what the drive says; until then any checksum is taken.
    m_link->setChecksums(false);
    const auto protocol = m_link->readRegister(registers::kProtocol);
    if (!protocol)
        return fail(m_link->error());
    m_link->setChecksums(*protocol == 1);
    const auto model = m_link->command(registers::kCommandModel);
    const auto version = model ? m_link->command(registers::kCommandVersion) : std::nullopt;
    if (!model || !version)
        return fail(m_link->error());
    const auto modelText = drive::textFromHexPairs(model->data);
    if (!modelText)
        return fail(UX_ERROR_BAD_REPLY);
    *info = SERVO_INFO{};
    info->axis = axis;
    copyText(info->model, *modelText);
    copyText(info->version, version->data);
    m_detectedAxis = axis;
    return true;
}

bool Library::selectServo(const SERVO_INFO* info)
{
    if (!m_initialised)
        return fail(UX_ERROR_NOT_INITIALISED);
    if (!info || info->linkKind != UX_LINK_SERIAL)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!m_detectedAxis || info->axis != *m_detectedAxis)
        return fail(UX_ERROR_NOT_CONNECTED);
    // Selecting again keeps the measurement and the conditions it holds.
    if (!m_measurement)
        m_measurement = std::make_unique<FftMeasurement>(*m_link);
    return true;
}

void Library::releaseServo()
{
    if (m_measurement)
        m_measurement->releaseServo();
    m_measurement.reset();
    m_begun = false;
}

FftMeasurement* Library::selected(uint16_t axis)
{
    if (!m_initialised) {
        fail(UX_ERROR_NOT_INITIALISED);
        return nullptr;
    }
    if (!m_measurement || m_detectedAxis != axis) {
        fail(UX_ERROR_NOT_CONNECTED);
        return nullptr;
    }
    return m_measurement.get();
}

bool Library::begin(uint16_t axis)
{
    if (!selected(axis))
        return false;
    m_begun = true;
    return true;
}

bool Library::end(uint16_t axis)
{
    FftMeasurement* measurement = selected(axis);
    if (!measurement)
        return false;
    // Cleared before the servo is released, so the measurement counts as ended even when the
    // release fails.
    m_begun = false;
    // A servo that a measurement switched on does not outlive it.
    if (!measurement->releaseServo())
        return fail(measurement->error());
    return true;
}

FftMeasurement* Library::measurement(uint16_t axis)
{
    // Connection errors come before the sequence error, since selected() has already stored its
    // own.
    FftMeasurement* measurement = selected(axis);
    if (measurement && !m_begun) {
        fail(UX_ERROR_SEQUENCE);
        return nullptr;
    }
    return measurement;
}

} // namespace uxquilo
