#pragma once

#include "MechanicalAxis.h"

#include <QCommandLineParser>
#include <QString>

namespace drivesim {

// The mechanical axis from the command line: --axis-motor-inertia, --axis-load-inertia,
// --axis-stiffness, --axis-damping, --axis-rated-torque, --axis-speed-loop, --axis-speed-loop-integral.
void addAxisOptions(QCommandLineParser& parser);
// False, with the reason, when a value given is not a number in its range.
bool readAxisOptions(const QCommandLineParser& parser, AxisParameters* axis, QString* error);

} // namespace drivesim
