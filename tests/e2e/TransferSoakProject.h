#pragma once

// Random program lines and cam profiles for the soak, each with what the simulated drive stores for it.
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <vector>

namespace soak {

// A program line: the catalogue command, its values and the drive's stored line (mode digit C, command
// code, data byte, argument fields).
struct ProgramLineCase
{
    int opCode = 0;
    QStringList values;
    QString stored;
};

inline QString Hex8(qint64 value)
{
    return QString::number(quint32(value), 16).toUpper().rightJustified(8, u'0');
}

inline ProgramLineCase RandomProgramLine(QRandomGenerator& random)
{
    switch (random.bounded(3)) {
    case 0: {
        const bool on = random.bounded(2) == 1;
        return {69,
                {on ? QStringLiteral("On") : QStringLiteral("Off")},
                on ? QStringLiteral("C450001") : QStringLiteral("C450000")}; // Servo
    }
    case 1: {
        const int time = int(random.bounded(100000));
        return {68, {QString::number(time)}, QStringLiteral("C4400") + Hex8(time)}; // Delay
    }
    default: {
        const int position = int(random.bounded(200001)) - 100000;
        const int speed = 1 + int(random.bounded(1000));
        const int acceleration = 1 + int(random.bounded(1000));
        return {65,
                {QString::number(position), QString::number(speed), QString::number(acceleration)},
                QStringLiteral("C4100") + Hex8(position) + Hex8(speed) + Hex8(acceleration)}; // MoveAbsolute
    }
    }
}

// lines lines, the last an EndProgram.
inline std::vector<ProgramLineCase> RandomProgram(QRandomGenerator& random, int lines)
{
    std::vector<ProgramLineCase> program;
    for (int i = 1; i < lines; ++i)
        program.push_back(RandomProgramLine(random));
    program.push_back({66, {}, QStringLiteral("C4200")});
    return program;
}

// A straight segment from where the one before ended.
struct CamSegmentCase
{
    int masterRange = 0;
    int masterStep = 0;
    int slaveRange = 0;
};

struct CamProfileCase
{
    int number = 0;
    std::vector<CamSegmentCase> segments;
};

// One to three profiles numbered 1 to 8 of one to three segments, 256 point steps at most in all.
inline std::vector<CamProfileCase> RandomCamProfiles(QRandomGenerator& random)
{
    std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<CamProfileCase> profiles(1 + random.bounded(3));
    for (CamProfileCase& profile : profiles) {
        profile.number = numbers.at(random.bounded(quint32(numbers.size())));
        std::erase(numbers, profile.number);
        profile.segments.resize(1 + random.bounded(3));
        for (CamSegmentCase& segment : profile.segments) {
            const int steps = 1 + int(random.bounded(25));
            segment.masterStep = 1 + int(random.bounded(50));
            // A range that the step does not always divide: the last step is a short one.
            segment.masterRange =
                segment.masterStep * (steps - 1) + 1 + int(random.bounded(quint32(segment.masterStep)));
            segment.slaveRange = int(random.bounded(4001)) - 2000;
        }
    }
    return profiles;
}

} // namespace soak
