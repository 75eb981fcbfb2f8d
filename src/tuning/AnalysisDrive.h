#pragma once

namespace tuning {

// The drive as the main frame found it when Tools > Mechanical Analysis opened: the analysis window
// connects to a usable drive at once, to one with an alarm only when Start is clicked (once the alarm
// is cleared), and to none of the others; it tells the user which it is.
enum class AnalysisDrive {
    Usable,
    OffLine,     // the program was off-line
    Alarm,       // the drive had an alarm
    LinearMotor, // a linear motor is set
    Unsupported, // the drive's identification is longer than the analysis knows
};

} // namespace tuning
