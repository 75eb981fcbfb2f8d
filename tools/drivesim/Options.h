#pragma once

#include "CompowayOptions.h"
#include "DriveState.h"
#include "MechanicalAxis.h"
#include "WireTiming.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace drivesim {

struct Options
{
    QString linkPath;
    char node = '1';
    DriveIdentity identity;
    bool versionGiven = false;
    bool buildGiven = false;
    QString databasePath;
    QString registersPath;
    QString transcriptPath;
    QString controlPath;
    WireTiming timing;
    QString portMapIni; // with a port: write the port map entry and exit
    int port = 0;
    AxisParameters axis;
    CompowayOptions compoway;
};

// Reads the command line; nothing (and a message in error) when it is not usable.
std::optional<Options> parseOptions(const QStringList& arguments, QString* error);

} // namespace drivesim
