#pragma once

#include "comm/ParameterValueText.h"

#include <QString>

namespace comm {

// The parameter values a transfer sends and receives: the rows of the open parameters document, in
// download order, numbered from 1 as the parameters grid numbers them.
class ParameterRows
{
public:
    virtual ~ParameterRows() = default;

    virtual int RowCount() const = 0;
    virtual QString Key(int row) const = 0; // "Pn" and three hexadecimal digits
    virtual QString Value(int row) const = 0;
    // The rules of the row's value text: hexadecimal, or decimal with the register read signed where the
    // parameter's minimum is negative.
    virtual ValueFormat Format(int row) const = 0;
    virtual bool NeedsPassword(int row) const = 0;
    // The value is the project's (typed, from the set-up wizard or the project file), and the drive has
    // neither given nor taken it since.
    virtual bool IsEdited(int row) const = 0;

    virtual void SetValue(int row, const QString& value) = 0;
    // Confirmed: the value is the drive's (the row's mark is cleared, and it is no longer the user's
    // change); otherwise marked "*".
    virtual void SetConfirmed(int row, bool confirmed) = 0;
    // A read-back keeps the user's changed value over the drive's other one: marked "*". False when a
    // read-back had kept it before (since the user changed it).
    virtual bool MarkKept(int row) = 0;
    // The drive has taken a value of its own on purpose (the auto-tuning stored it): the row is no longer
    // the project's change, and the next read gives it the drive's value. Marked "*" until then.
    virtual void DropChange(int row) = 0;
};

// The row of the register ("01BB" for Pn1BB); 0 when no row has it.
int RowOfRegister(const ParameterRows& rows, const QString& address);
// The four data digits the row's value is written as; nothing when the value cannot be sent.
std::optional<QString> RowRegisterData(const ParameterRows& rows, int row);
// The drive holds the data (four hexadecimal digits): the row shows it in its format and is confirmed.
void TakeDriveValue(ParameterRows& rows, int row, const QString& data);

} // namespace comm
