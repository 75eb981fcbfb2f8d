#pragma once

#include "drive/DriveLink.h"
#include "drive/SerialPort.h"
#include "library/FftMeasurement.h"
#include "uxquilo.h"

#include <memory>
#include <optional>

namespace uxquilo {

// The library's one context: initialisation, the serial port, the servo detected and selected on an
// axis and its measurement. Every call that fails leaves its reason in lastError().
class Library
{
public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool initialise(int32_t mode);
    void exit(); // releases the servo and the port

    bool openPort(uint16_t port, int32_t baud);
    // Whatever number is given, the port the library holds is closed.
    void closePort();

    bool detectServo(uint16_t axis, SERVO_INFO* info);
    bool selectServo(const SERVO_INFO* info);
    void releaseServo();

    bool begin(uint16_t axis);
    bool end(uint16_t axis);
    // The measurement of the selected axis inside Begin and End; nothing (and the error) otherwise.
    FftMeasurement* measurement(uint16_t axis);

    bool fail(int error);
    int lastError() const { return m_lastError; }

private:
    FftMeasurement* selected(uint16_t axis);

    bool m_initialised = false;
    drive::SerialPort m_port;
    std::unique_ptr<drive::DriveLink> m_link;
    std::optional<uint16_t> m_detectedAxis;
    std::unique_ptr<FftMeasurement> m_measurement;
    bool m_begun = false;
    int m_lastError = UX_ERROR_NONE;
};

} // namespace uxquilo
