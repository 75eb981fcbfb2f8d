#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// One segment of a cam profile: a stretch of master positions, walked in steps of masterStep,
// with the slave position at each step. points[0] is the slave start, points[nPoints - 1] the
// slave end; the entries after the last used one are 0 once generated.
class CCamSegment
{
public:
    static constexpr int MaxPoints = 257;
    static constexpr int MinMasterStep = 1;
    static constexpr int MaxMasterStep = 65535;
    // Two consecutive points may differ by a signed 16-bit step at most.
    static constexpr int MinSlaveStep = -32768;
    static constexpr int MaxSlaveStep = 32767;

    int masterStart = 0;
    int masterEnd = 0;
    int slaveStart = 0;
    int slaveEnd = 0;
    int masterStep = 0;
    QString curveShape;
    int nPoints = 0;
    std::array<int, MaxPoints> points{};

    qint64 MasterRange() const { return qint64(masterEnd) - masterStart; }
    qint64 SlaveRange() const { return qint64(slaveEnd) - slaveStart; }

    bool operator==(const CCamSegment&) const = default;
};
