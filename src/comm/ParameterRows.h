#pragma once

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
    virtual bool IsHex(int row) const = 0;
    virtual bool NeedsPassword(int row) const = 0;
    // The user changed the value since the drive last gave or took it.
    virtual bool IsEdited(int row) const = 0;

    virtual void SetValue(int row, const QString& value) = 0;
    // Confirmed: the value is the drive's (the row's mark is cleared, and it is no longer the user's
    // change); otherwise marked "*".
    virtual void SetConfirmed(int row, bool confirmed) = 0;
    // A read-back keeps the user's changed value over the drive's other one: marked "*". False when a
    // read-back had kept it before (since the user changed it).
    virtual bool MarkKept(int row) = 0;
};

} // namespace comm
