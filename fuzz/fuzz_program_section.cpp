// The [Program] section of a project file: every key's value read into a program line against a
// catalogue, and the lines written back, which must read again as the same lines.
#include "platform/IniFile.h"
#include "program/ProgramDoc.h"

#include <QStringList>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QList<comm::CommandDefinition> Catalogue()
{
    QList<comm::CommandDefinition> catalogue(3);
    catalogue[0].name = QStringLiteral("MoveAbsolute");
    catalogue[0].opCode = 65;
    catalogue[0].argumentCount = 3;
    catalogue[1].name = QStringLiteral("Servo");
    catalogue[1].opCode = 69;
    catalogue[1].argumentCount = 1;
    catalogue[2].name = QStringLiteral("Home");
    catalogue[2].opCode = 130;
    return catalogue;
}

bool SameLine(const CProgramLine& a, const CProgramLine& b)
{
    return a.m_strName == b.m_strName && a.m_nArgumentCount == b.m_nArgumentCount && a.m_values == b.m_values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QList<comm::CommandDefinition> catalogue = Catalogue();
    const QStringList values =
        QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'));
    CProgramDoc document;
    for (const QString& value : values) {
        CProgramLine line;
        if (!CProgramDoc::ParseProgramLine(value.left(511), catalogue, line))
            continue;
        for (const QString& argument : line.m_values) {
            if (argument.size() > CProgramLine::kValueLength)
                std::abort();
        }
        document.m_lines.append(line);
    }
    // Written as "n=name,value,..." and read back through the INI reader.
    platform::IniFile written;
    written.setSectionLines(QStringLiteral("Program"), document.ProgramSectionLines());
    for (int i = 0; i < document.m_lines.size(); ++i) {
        const QString value = written.stringValue(QStringLiteral("Program"), QString::number(i + 1));
        CProgramLine again;
        const CProgramLine& line = document.m_lines[i];
        // A value the INI file trims or cuts (blanks at its ends, separators) need not come back alike.
        if (value.isEmpty() || value != value.trimmed())
            continue;
        if (!CProgramDoc::ParseProgramLine(value, catalogue, again))
            std::abort();
        // Values of letters, digits and signs come back as they were.
        const bool simple = std::all_of(line.m_values.begin(), line.m_values.end(), [](const QString& v) {
            return std::all_of(v.begin(), v.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'-'; });
        });
        if (simple && line.m_nArgumentCount > 0 && !SameLine(line, again))
            std::abort();
    }
    return 0;
}
