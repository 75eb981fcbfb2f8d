/*
 * Maps command-line options to the fields of AxisParameters through one table. addAxisOptions()
 * registers the table's entries with the parser, and readAxisOptions() walks the same table once
 * the parser has processed the command line. A new option therefore needs only a new table row.
 */
#include "AxisOptions.h"

namespace drivesim {

namespace {

struct AxisOption
{
    const char* name;
    const char* description;
    // Pointer to the member that receives the value, so one loop can fill different fields.
    double AxisParameters::*field;
    bool zeroAllowed;
};

const AxisOption kOptions[] = {
    {"axis-motor-inertia", "Motor inertia, kg m^2.", &AxisParameters::motorInertia, false},
    {"axis-load-inertia", "Load inertia, kg m^2.", &AxisParameters::loadInertia, false},
    {"axis-stiffness", "Shaft stiffness, N m/rad.", &AxisParameters::stiffness, false},
    {"axis-damping", "Shaft damping, N m s/rad.", &AxisParameters::damping, true},
    {"axis-rated-torque", "Torque at 100 %, N m.", &AxisParameters::ratedTorque, false},
    {"axis-speed-loop", "Speed-loop bandwidth, Hz (0: no speed loop).", &AxisParameters::speedLoopHz, true},
    {"axis-speed-loop-integral", "Speed-loop integral time, ms.", &AxisParameters::speedLoopIntegralMs,
     false},
};

} // namespace

void addAxisOptions(QCommandLineParser& parser)
{
    for (const AxisOption& option : kOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name),
                                            QString::fromLatin1(option.description),
                                            QStringLiteral("VALUE")));
}

bool readAxisOptions(const QCommandLineParser& parser, AxisParameters* axis, QString* error)
{
    for (const AxisOption& option : kOptions) {
        const QString name = QString::fromLatin1(option.name);
        // An option that was not given leaves the caller's value in the field.
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        const double value = parser.value(name).toDouble(&ok);
        // Zero passes only where the table allows it: --axis-damping 0 is taken, --axis-stiffness
        // 0 is refused as not positive.
        if (!ok || value < 0.0 || (value == 0.0 && !option.zeroAllowed)) {
            *error = QStringLiteral("--%1 wants a %2 number")
                         .arg(name, option.zeroAllowed ? "non-negative" : "positive");
            // Fields of options earlier in the table may already have been changed here.
            return false;
        }
        axis->*option.field = value;
    }
    return true;
}

} // namespace drivesim
