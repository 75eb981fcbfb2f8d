// Values the set-up wizard takes from outside: allocation parameter texts from the parameter map
// (a project's values on a re-run) read into the input and output pages and written back, with
// edits made by the remaining bytes, and numbers typed into the pages.
#include "wizard/InputAllocation.h"
#include "wizard/NumberEntry.h"
#include "wizard/OutputAllocation.h"

#include <QString>
#include <QStringList>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool isStoredForm(const QString& text)
{
    if (text.size() != 6 || !text.startsWith(QLatin1String("0x")))
        return false;
    for (int i = 2; i < 6; ++i) {
        const QChar c = text.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

// A pin just given to a function carries no other, except a home switch sharing the pin of an
// over-travel limit.
bool pinIsExclusive(const wizard::InputAllocation& inputs, int pin)
{
    using wizard::InputAllocation;
    int users = 0;
    for (int row = InputAllocation::kFirstRow; row <= InputAllocation::kLastRow; ++row)
        users += inputs.IsChecked(row, pin) && row != InputAllocation::kHomeSwitchRow ? 1 : 0;
    return users <= 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& [minimum, maximum] : {std::pair{0, 250}, std::pair{1, INT_MAX}}) {
        const std::optional<int> number = wizard::WholeNumberOf(text, minimum, maximum);
        if (number && (*number < minimum || *number > maximum))
            abort();
    }

    const QStringList lines = text.split(QLatin1Char('\n'));
    wizard::InputAllocation inputs;
    wizard::OutputAllocation outputs;
    const QStringList inputKeys = wizard::InputAllocation::Keys();
    const QStringList outputKeys = wizard::OutputAllocation::Keys();
    for (int i = 0; i < inputKeys.size(); ++i)
        inputs.Load(inputKeys[i], lines.value(i));
    for (int i = 0; i < outputKeys.size(); ++i)
        outputs.Load(outputKeys[i], lines.value(i));

    // Bytes after the last line are clicks: row and column in one byte each.
    const QByteArray clicks = lines.isEmpty() ? QByteArray() : lines.last().toLatin1();
    for (qsizetype i = 0; i + 1 < clicks.size(); i += 2) {
        const int row = uint8_t(clicks[i]) % 19;
        const int column = uint8_t(clicks[i + 1]) % 10;
        inputs.SetChecked(row, column, !inputs.IsChecked(row, column));
        inputs.PinEdited(row, column);
        if (row != wizard::InputAllocation::kHomeSwitchRow && column < wizard::InputAllocation::kPinCount &&
            inputs.IsChecked(row, column) && !pinIsExclusive(inputs, column))
            abort();
        outputs.SetChecked(row, column % 5, !outputs.IsChecked(row, column % 5));
        outputs.OutputEdited(row, column % 5);
        inputs.SetReversed(row, !inputs.IsReversed(row));
        inputs.PolarityEdited(row);
    }
    for (const QString& key : inputKeys) {
        if (!isStoredForm(inputs.Text(key)))
            abort();
    }
    for (const QString& key : outputKeys) {
        if (!isStoredForm(outputs.Text(key)))
            abort();
    }
    return 0;
}
