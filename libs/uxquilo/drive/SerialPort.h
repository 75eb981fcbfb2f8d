#pragma once

#include "drive/LineTransport.h"

#include <chrono>
#include <optional>
#include <string>

namespace uxquilo::drive {

// Frame and flow settings of the line.
struct LineSettings
{
    enum class Parity { None, Even, Odd };
    enum class Flow { None, XonXoff, RtsCts };

    int baud = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
    Flow flow = Flow::None;

    int bitsPerCharacter() const { return 1 + dataBits + (parity == Parity::None ? 0 : 1) + stopBits; }
};

// Request and reply lines over a serial device (plain POSIX terminal calls, blocking with time-outs).
class SerialPort : public LineTransport
{
public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False with a reason when the device cannot be opened or does not take the settings.
    bool open(const std::string& device, const LineSettings& settings, std::string* error);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const LineSettings& settings() const { return m_settings; }

    bool sendLine(const std::string& text) override;
    std::optional<std::string> readLine(std::chrono::milliseconds timeout) override;
    std::chrono::microseconds wireTime(size_t characters) const override;

private:
    int m_fd = -1;
    LineSettings m_settings;
    std::string m_pending; // received bytes after the last complete line
};

} // namespace uxquilo::drive
