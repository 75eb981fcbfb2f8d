/*
 * Holds a drive program as a list of lines and moves it to and from the numbered keys of one ini
 * section. Opening reads the keys 1, 2, 3 and so on, matches each text to the command catalogue,
 * and stops at the first key without a value; only after that does it tell the user what was
 * shortened, unknown or not reached. Saving numbers the lines afresh from 1. Since a line's place
 * in the list is its number, an entry must not be dropped while loading.
 */
#include "program/ProgramDoc.h"

#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/IniFile.h"
#include "platform/PrivateProfile.h"
#include "program/ProgramHost.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Program");
// Keys are read with a buffer of this size, so a value is cut at one less.
constexpr int kValueBuffer = 512;
// A message names at most this many line numbers.
constexpr qsizetype kNamedLines = 20;

// The line numbers for a message, the first ones only when there are many.
QString namedLines(const QStringList& keys)
{
    const QString named = keys.mid(0, kNamedLines).join(QStringLiteral(", "));
    return keys.size() > kNamedLines ? named + QStringLiteral(", ...") : named;
}

} // namespace

CProgramDoc::CProgramDoc(QObject* parent)
    : fw::Document(parent)
{}

void CProgramDoc::DeleteContents()
{
    m_lines.clear();
    fw::Document::DeleteContents();
}

// Splits the text at commas if it has one anywhere, otherwise at blanks, so "ABC 1 2" and
// "ABC,1,2" read alike. Two delimiters in a row give an empty field, a single one at the end gives
// none. The line is reset even when the result is false, and cut is written only on success, so
// the caller must preset it.
bool CProgramDoc::ParseProgramLine(const QString& value, const QList<comm::CommandDefinition>& catalogue,
                                   CProgramLine& line, bool* cut)
{
    line.Reset();
    qsizetype start = 0;
    while (start < value.size() && value[start].isSpace())
        ++start;
    const QString text = value.mid(start);
    const QChar delimiter = text.contains(u',') ? u',' : u' ';
    const qsizetype first = text.indexOf(delimiter);
    const QString name = first < 0 ? text : text.left(first);
    QStringList fields;
    for (QString rest = first < 0 ? QString() : text.mid(first + 1); !rest.isEmpty();) {
        const qsizetype next = rest.indexOf(delimiter);
        fields << (next < 0 ? rest : rest.left(next));
        rest = next < 0 ? QString() : rest.mid(next + 1);
    }
    for (const comm::CommandDefinition& command : catalogue) {
        // The name must match exactly, letter case included, and the first entry that does is
        // taken.
        if (command.name != name)
            continue;
        line.m_strName = command.name;
        line.m_nOpCode = std::int16_t(command.opCode);
        line.m_nArgumentCount = std::uint8_t(qBound(0, command.argumentCount, comm::kMaxArguments));
        line.m_definition = command;
        // Fields beyond the command's arguments are not part of the line.
        bool shortened = false;
        // With fewer fields than arguments, the remaining values stay as Reset left them.
        for (int i = 0; i < line.m_nArgumentCount && i < fields.size(); ++i) {
            shortened = shortened || fields[i].size() > CProgramLine::kValueLength;
            line.m_values[size_t(i)] = fields[i].left(CProgramLine::kValueLength);
        }
        if (cut)
            *cut = shortened;
        return true;
    }
    return false;
}

bool CProgramDoc::OnOpenDocument(const QString& path)
{
    if (!fw::Document::OnOpenDocument(path))
        return false;
    m_lines.clear();
    const program::ProgramApp* application = program::FindProgramApp();
    const QList<comm::CommandDefinition> none;
    // Without a catalogue the list is empty, and every line read is kept as one of no command.
    const QList<comm::CommandDefinition>& catalogue =
        application && application->CommandCatalogue() ? *application->CommandCatalogue() : none;
    QStringList cutLines;
    QStringList unknownLines;
    const platform::IniFile file(path);
    // A line is large (it holds its catalogue entry): one allocation for all of them.
    m_lines.reserve(file.keys(kSection).size());
    int key = 1;
    for (;; ++key) {
        // A missing key and an empty value look the same here, and either ends the program.
        const QString value = file.profileString(kSection, QString::number(key), {}, kValueBuffer);
        if (value.isEmpty())
            break;
        CProgramLine line;
        bool cut = false;
        if (!ParseProgramLine(value, catalogue, line, &cut)) {
            // The line keeps its place and its text, as a line of no command: the lines after it keep
            // their numbers (jumps name them), a save writes it back, and a download refuses it.
            unknownLines << QString::number(key);
            line = CProgramLine::OfNoCommand(value.trimmed());
        }
        if (cut)
            cutLines << QString::number(key);
        m_lines.append(std::move(line));
    }
    if (!cutLines.isEmpty())
        fw::interaction().messageBox(
            fw::TranslateText(QStringLiteral("These program lines have arguments longer than 31 characters; "
                                             "they were shortened:")) +
                QLatin1Char(' ') + namedLines(cutLines),
            {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
    if (!unknownLines.isEmpty())
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral(
                                         "These program lines name no known command. They keep their place, "
                                         "and the program cannot be downloaded until they are written "
                                         "again:")) +
                                         QLatin1Char(' ') + namedLines(unknownLines),
                                     {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
    // The key is now the number at which reading stopped: with the keys 1, 2, 4 and 5 it is 3, and
    // 4 and 5 are reported.
    const QStringList unreadLines = linesAfter(file, key);
    if (!unreadLines.isEmpty())
        tellLeftOut("These program lines come after a missing or empty line and were not loaded:",
                    unreadLines);
    return true;
}

// The numbered lines of the section beyond the one where reading stopped that hold a value, in order.
QStringList CProgramDoc::linesAfter(const platform::IniFile& file, int stop)
{
    QList<int> numbers;
    for (const QString& name : file.keys(kSection)) {
        bool numeric = false;
        const int number = name.toInt(&numeric);
        if (numeric && number > stop && !file.profileString(kSection, name, {}, kValueBuffer).isEmpty())
            numbers << number;
    }
    // The file may hold the keys in any order; sorting them as numbers puts 9 before 10, which
    // sorting as text would not.
    std::sort(numbers.begin(), numbers.end());
    QStringList lines;
    for (int number : numbers)
        lines << QString::number(number);
    return lines;
}

void CProgramDoc::tellLeftOut(const char* what, const QStringList& lines)
{
    fw::interaction().messageBox(fw::TranslateText(QString::fromLatin1(what)) + QLatin1Char(' ') +
                                     namedLines(lines) + QLatin1Char('\n') +
                                     fw::TranslateText(QStringLiteral("Saving the project leaves them out.")),
                                 {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

// Values are joined with commas even if the line was read with blanks, as in "1=ABC,5,3"; an empty
// value in the middle leaves two commas together and so keeps its place.
QStringList CProgramDoc::ProgramSectionLines() const
{
    QStringList entries;
    int key = 1;
    for (const CProgramLine& line : m_lines) {
        QString value = line.m_strName;
        for (int i = 0; i < line.m_nArgumentCount && i < CProgramLine::kValueCount; ++i)
            value += QLatin1Char(',') + line.m_values[size_t(i)];
        entries << QString::number(key++) + QLatin1Char('=') + value;
    }
    return entries;
}

bool CProgramDoc::OnSaveDocument(const QString& path)
{
    // The section is handed over as a whole, not key by key, so that the higher keys of a formerly
    // longer program do not stay behind.
    if (!WritePrivateProfileSection(kSection, ProgramSectionLines(), path)) {
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("Error - Cannot save Program")));
        return false;
    }
    return true;
}
