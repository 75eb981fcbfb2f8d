/*
 * Builds the "|"-joined choice texts of the trace grids and reads them back. NameOfCode turns a
 * stored code into its display name by searching such a text, so builders and lookup must keep the
 * same "#code;name" form. The I/O lists are sorted from table records by the start and end of
 * their codes, and colour names map to numeric colours through a separate table.
 */
#include "trace/TraceChoiceLists.h"

#include "trace/TraceSetup.h"

#include <QStringList>

namespace trace {

QString ChannelVariableList()
{
    return QStringLiteral("#0;Target Speed|#1;Smoothed Target Speed|#2;Acceleration|#3;Motor Speed|"
                          "#4;Position Error|#5;Torque reference");
}

QString SlopeList()
{
    return QStringLiteral("#00;No trigger|#01;Rising edge|#10;Falling edge|#11;Data Change");
}

// Both I/O items share code 11, so NameOfCode finds the first one and returns io1Name for it.
QString SourceList(const QString& y1Name, const QString& y2Name, const QString& io1Name,
                   const QString& io2Name)
{
    return QStringLiteral("#01;") + y1Name + QStringLiteral("|#10;") + y2Name + QStringLiteral("|#11;") +
           io1Name + QStringLiteral("|#11;") + io2Name;
}

QString SamplingTimeList()
{
    QString list;
    for (int us = kMinSamplingMicroseconds; us <= 1000; us += kSamplingStepMicroseconds)
        list += QStringLiteral("|%1").arg(us);
    return list;
}

QString ScaleList()
{
    return QStringLiteral("|1|2|5|10|25|50|100|500|1000");
}

QString ColorList()
{
    return QStringLiteral("White|Red|Green|Blue|Yellow|Purple|Aqua");
}

QString NameOfCode(const QString& list, const QString& code)
{
    const QString item = QLatin1Char('#') + code + QLatin1Char(';');
    qsizetype at = 0;
    while ((at = list.indexOf(item, at)) >= 0) {
        // A match counts at the start of the list or right after "|", so the same characters
        // inside a name are passed over.
        if (at == 0 || list.at(at - 1) == QLatin1Char('|'))
            break;
        at += item.size();
    }
    if (at < 0)
        return {};
    const qsizetype nameStart = at + item.size();
    const qsizetype end = list.indexOf(QLatin1Char('|'), nameStart);
    // A length of -1 makes mid() run to the end, which the last item needs because no "|" follows
    // it.
    return list.mid(nameStart, end < 0 ? -1 : end - nameStart);
}

unsigned ColorNameToColor(const QString& name)
{
    struct Entry
    {
        const char* name;
        unsigned color;
    };
    static constexpr Entry kColors[] = {
        {"BLACK", 0x000000},  {"RED", 0x0000FF},    {"GREEN", 0x00FF00}, {"BLUE", 0xFF0000},
        {"YELLOW", 0x00FFFF}, {"PURPLE", 0xFF00FF}, {"AQUA", 0xFFFF00},
    };
    const QString upper = name.toUpper();
    for (const Entry& entry : kColors) {
        if (upper == QLatin1String(entry.name))
            return entry.color;
    }
    // "White" from ColorList has no table entry and gets its value here.
    return 0xFFFFFF;
}

IoChoiceLists BuildIoChoiceLists(const std::vector<IoSelection>& records)
{
    QStringList io1;
    QStringList io2;
    for (const IoSelection& record : records) {
        const QString& code = record.settingValue;
        const bool general = code.startsWith(QLatin1String("00"), Qt::CaseInsensitive);
        const bool endsA0 = code.endsWith(QLatin1String("A0"), Qt::CaseInsensitive);
        const bool endsA1 = code.endsWith(QLatin1String("A1"), Qt::CaseInsensitive);
        const QString item = QLatin1Char('#') + code + QLatin1Char(';') + record.object;
        // Code "00A0" goes to the first list alone, "00A1" to the second alone, "0012" to both,
        // and "0112" to neither.
        if ((general && !endsA1) || endsA0)
            io1 << item;
        if ((general && !endsA0) || endsA1)
            io2 << item;
    }
    return {io1.join(QLatin1Char('|')), io2.join(QLatin1Char('|'))};
}

} // namespace trace
