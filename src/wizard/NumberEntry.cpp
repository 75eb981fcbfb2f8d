/*
 * Turns typed and stored texts into integers and carries them between dialog edits and members.
 * Typed text is parsed strictly against a range, while map text falls back to 0.
 */
#include "wizard/NumberEntry.h"

#include "fw/DataExchange.h"
#include "fw/Dialog.h"
#include "platform/TextHelpers.h"
#include "wizard/WizardHost.h"

namespace wizard {

namespace {
constexpr int kRatioLimit = 100;
} // namespace

std::optional<int> WholeNumberOf(const QString& text, int minimum, int maximum)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // The limit is tested after each digit, so a long entry stops before the 64-bit value can
    // overflow. Leading zeros are accepted: "007" gives 7.
    qint64 value = 0;
    for (const QChar c : digits) {
        // The explicit range keeps out other Unicode digits, which digitValue() would convert.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + c.digitValue();
        if (value > maximum)
            return std::nullopt;
    }
    if (value < minimum)
        return std::nullopt;
    return int(value);
}

int MapNumberOf(const QString& text)
{
    return IsInt32Text(text) ? text.simplified().remove(QLatin1Char(' ')).toInt() : 0;
}

QString RangeMessage(WizardHost& host, int minimum, int maximum)
{
    return TranslateText(host, QStringLiteral("Please enter an integer between %1 and %2."))
        .arg(minimum)
        .arg(maximum);
}

void ExchangeNumber(fw::DataExchange& dx, fw::Dialog& dialog, WizardHost& host, int id, int& value,
                    int minimum, int maximum)
{
    // Once one field has failed, later ones are skipped and keep their members.
    if (dx.failed() || !dialog.GetDlgItem(id))
        return;
    if (!dx.m_bSaveAndValidate) {
        dialog.SetDlgItemInt(id, value);
        return;
    }
    const std::optional<int> entered = WholeNumberOf(dialog.GetDlgItemText(id), minimum, maximum);
    if (!entered) {
        dx.Fail(id, RangeMessage(host, minimum, maximum));
        return;
    }
    value = *entered;
}

bool IsRatioInLimit(qint64 numerator, qint64 denominator)
{
    if (denominator <= 0)
        return false;
    // Multiplying avoids the rounding of a division. A numerator of 0 or less fails the first
    // test.
    return numerator * kRatioLimit >= denominator && numerator <= denominator * kRatioLimit;
}

} // namespace wizard
