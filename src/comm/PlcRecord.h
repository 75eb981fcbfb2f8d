#pragma once

#include <QString>

// One PLC entry of a project of the communication library, with the link values the program keeps
// beside it (decimal texts).
struct CPLCRecord
{
    QString Id;     // the library's id of the entry
    QString Name;   // up to 33 characters
    QString Config; // "[GROUP]KEY:VALUE;..."
    QString Path;   // always "."
    QString NodeNumber;
    QString NumberOfRetries;
    QString TMO;
    QString UnitAddress;
};
