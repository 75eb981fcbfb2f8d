#pragma once

#include <QCommandLineParser>
#include <QString>

#include <set>

namespace drivesim {

// The CompoWay/F link and the FINS gateway from the command line:
//   --cwf-node N          the drive's CompoWay/F node number (0 to 99, default 1)
//   --gateway PORT        a FINS gateway on UDP 127.0.0.1:PORT (0: a free port, see the dump's fins.port)
//   --gateway-units LIST  the unit addresses it serves, comma separated (default 128)
struct CompowayOptions
{
    int node = 1;
    bool gateway = false;
    quint16 gatewayPort = 0;
    std::set<int> gatewayUnits{128};
};

void addCompowayOptions(QCommandLineParser& parser);
// False, with the reason, when a value given is out of its range.
bool readCompowayOptions(const QCommandLineParser& parser, CompowayOptions* options, QString* error);

} // namespace drivesim
