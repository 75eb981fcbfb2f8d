#pragma once

#include <QFile>
#include <QString>

namespace drivesim {

// One time-stamped line per request received ("RX"), reply sent ("TX") and event ("--"), written at once.
// A line's closing CR is left out; any other CR or LF in it is shown as "\r" or "\n".
class Transcript
{
public:
    Transcript() = default;
    bool open(const QString& path, QString* error);

    void received(const QByteArray& line) { write("RX", line); }
    void sent(const QByteArray& line) { write("TX", line); }
    void note(const QByteArray& text) { write("--", text); }

private:
    void write(const char* tag, const QByteArray& text);

    QFile m_file;
};

} // namespace drivesim
