#pragma once

#include <QString>

#include <vector>

// The coded choice lists of the trace set-up grids ("#" code ";" name items joined by "|") and the
// names they show for a code.
namespace trace {

QString ChannelVariableList(); // "#0;Target Speed|#1;Smoothed Target Speed|..."
QString SlopeList();           // "#00;No trigger|#01;Rising edge|#10;Falling edge|#11;Data Change"
// Channel 1, channel 2 and the two I/O signals; both I/O items carry the code "11".
QString SourceList(const QString& y1Name, const QString& y2Name, const QString& io1Name,
                   const QString& io2Name);
QString SamplingTimeList(); // an empty item, then 250 to 1000 us in steps of 125
QString ScaleList();        // "|1|2|5|10|25|50|100|500|1000"
QString ColorList();        // "White|Red|Green|Blue|Yellow|Purple|Aqua"

// The name of an item of a coded list: the text after "#" code ";" up to the next "|". Empty when
// the list holds no item with that code.
QString NameOfCode(const QString& list, const QString& code);

// A colour name (any letter case) as a COLORREF value (0x00BBGGRR); unknown names give white.
unsigned ColorNameToColor(const QString& name);

// One record of the I/O selection table.
struct IoSelection
{
    QString settingValue; // code
    QString object;       // name
};

struct IoChoiceLists
{
    QString io1;
    QString io2;
};

// The I/O-1 list takes codes that begin with "00" and do not end in "A1", and codes ending in "A0";
// the I/O-2 list those that begin with "00" and do not end in "A0", and codes ending in "A1".
IoChoiceLists BuildIoChoiceLists(const std::vector<IoSelection>& records);

} // namespace trace
