#pragma once

#include <QtGlobal>

namespace platform {
class Database;
}

namespace tuning {

// What the auto-tuning windows need of the main frame beyond the drive state and the tuning sequence.
class TuningHost
{
public:
    virtual ~TuningHost() = default;

    // Shows only the auto-tuning parameters in the open parameters grid; false when there is none.
    virtual bool ShowAutoTuningParameters() = 0;
    // Run > Stop.
    virtual void StopMotion() = 0;
    // Min and Max of a parameter by register number as the catalogue keeps them (16-bit words); false
    // when the catalogue does not have it.
    virtual bool GetParameterLimits(quint16 number, quint16& minimum, quint16& maximum) = 0;
    // The parameter database (descriptions); nullptr without one.
    virtual platform::Database* ParameterDatabase() = 0;
};

} // namespace tuning
