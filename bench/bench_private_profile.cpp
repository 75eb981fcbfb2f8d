/*
 * Times three ways through a file of 700 parameters: reading by key from an IniFile object,
 * reading by key with GetPrivateProfileString, and writing the section in one call. Each benchmark
 * makes its own ProjectFile before the loop, and parameterKey builds the keys for both writing and
 * reading, so they match.
 */
#include "platform/IniFile.h"
#include "platform/PrivateProfile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ParameterCount = 700;

QString parameterKey(int i)
{
    // Hexadecimal and all upper case: 0 gives PN000, 699 gives PN2BB.
    return QStringLiteral("Pn%1").arg(i, 3, 16, QChar(u'0')).toUpper();
}

// A project-sized file: a few small sections and one parameter per line.
struct ProjectFile
{
    ProjectFile()
    {
        path = dir.filePath("project.vuz");
        platform::IniFile file(path);
        file.setValue("Versions", "Build", "300");
        file.setValue("ProjectInfo", "Name", "Axis");
        for (int i = 0; i < ParameterCount; ++i)
            file.setValue("Parameters", parameterKey(i), QString::number(i));
        file.save();
    }
    // Deletes the file with the folder, so the struct must outlive every use of path.
    QTemporaryDir dir;
    QString path;
};

void BM_IniFileReadsEveryParameter(benchmark::State& state)
{
    const ProjectFile project;
    for (auto _ : state) {
        // Made anew in each iteration, so constructing it from the file is timed along with the
        // lookups.
        const platform::IniFile file(project.path);
        for (int i = 0; i < ParameterCount; ++i)
            benchmark::DoNotOptimize(file.stringValue("Parameters", parameterKey(i)));
    }
}
BENCHMARK(BM_IniFileReadsEveryParameter)->Unit(benchmark::kMillisecond);

void BM_GetPrivateProfileStringReadsEveryParameter(benchmark::State& state)
{
    const ProjectFile project;
    for (auto _ : state) {
        for (int i = 0; i < ParameterCount; ++i)
            benchmark::DoNotOptimize(
                GetPrivateProfileString("Parameters", parameterKey(i), "", 64, project.path));
    }
}
BENCHMARK(BM_GetPrivateProfileStringReadsEveryParameter)->Unit(benchmark::kMillisecond);

void BM_WritePrivateProfileSectionOfAllParameters(benchmark::State& state)
{
    const ProjectFile project;
    QStringList lines;
    // Each value is one above the stored one, so the first iteration changes every parameter;
    // later ones write the same lines again.
    for (int i = 0; i < ParameterCount; ++i)
        lines.append(parameterKey(i) + u'=' + QString::number(i + 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(WritePrivateProfileSection("Parameters", lines, project.path));
}
BENCHMARK(BM_WritePrivateProfileSectionOfAllParameters)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
