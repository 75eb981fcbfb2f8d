#pragma once

#include <QString>

#include <optional>

namespace fw {
class DataExchange;
class Dialog;
} // namespace fw

namespace wizard {

class WizardHost;

// The number a user typed into a wizard field: decimal digits with blanks around them and
// nothing else (no sign, no other text), from minimum to maximum. Anything else gives nothing;
// a text is never cut short to the number it begins with.
std::optional<int> WholeNumberOf(const QString& text, int minimum, int maximum);

// A decimal value text of the parameter map as a number; 0 when it is not a 32-bit integer.
int MapNumberOf(const QString& text);

// "Please enter an integer between %1 and %2.", translated and filled in.
QString RangeMessage(WizardHost& host, int minimum, int maximum);

// Exchanges an edit with an integer member. Saving takes the edit's text only when it is a whole
// number in the range; otherwise the range message is shown, the edit gets the focus and the
// exchange fails with the member unchanged.
void ExchangeNumber(fw::DataExchange& dx, fw::Dialog& dialog, WizardHost& host, int id, int& value,
                    int minimum, int maximum);

// True when numerator / denominator lies from 0.01 to 100; compared exactly, so 1/100 and 100/1
// pass and 1/101 does not. A denominator of 0 or less never passes.
bool IsRatioInLimit(qint64 numerator, qint64 denominator);

} // namespace wizard
