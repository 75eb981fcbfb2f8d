/*
 * Gathers the drive's initial registers, variables and commands from a register text file or a
 * parameter database. Both loaders fill a RegisterSeed and return it whole or not at all, with a
 * message in error. applySeed() then hands it to the DriveState, so a failed load leaves the drive
 * unchanged. databaseForBuild() only chooses which database file suits a build.
 */
#include "RegisterSeed.h"

#include "platform/DaoException.h"
#include "platform/Database.h"
#include "res/DatabaseKey.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace drivesim {

namespace {

// Four digits at most keep the value within 16 bits, so the cast below loses nothing.
std::optional<uint16_t> hexWord(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || text.isEmpty() || text.size() > 4)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

// "MIN:MAX", "P", "R" and "S" after the value.
bool applyAttribute(const QString& word, RegisterCell& cell)
{
    // Limits are decimal and may be negative, while the address and value on the same line are
    // hexadecimal.
    static const QRegularExpression limits(QStringLiteral("^(-?\\d+):(-?\\d+)$"));
    const auto match = limits.match(word);
    if (match.hasMatch()) {
        cell.minimum = match.captured(1).toInt();
        cell.maximum = match.captured(2).toInt();
        // A reversed range such as 10:5 makes the whole line invalid.
        return cell.minimum <= cell.maximum;
    }
    if (word == QLatin1String("P"))
        cell.needPassword = true;
    else if (word == QLatin1String("R"))
        cell.readOnly = true;
    else if (word == QLatin1String("S"))
        cell.needRestart = true;
    else
        return false;
    return true;
}

// Lets the loader leave out optional tables, since selecting from a missing one is an error in
// SQLite. The name is compared without regard to case.
bool hasTable(platform::Database& database, const QString& name)
{
    const auto rows = database.OpenRecordset(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        {name});
    return rows->GetFieldValue(0).toInt() > 0;
}

std::vector<Variable> loadVariables(platform::Database& database)
{
    std::vector<Variable> variables;
    // The fields below are read by position, so their numbers must follow the order of this column
    // list.
    const auto rows =
        database.OpenRecordset(QStringLiteral("SELECT Name, [Index], ReadOnly, Min, Max FROM Variables"));
    for (; !rows->IsEOF(); rows->MoveNext()) {
        Variable variable;
        variable.name = rows->GetFieldValue(0).toString().trimmed().toStdString();
        variable.index = static_cast<uint16_t>(rows->GetFieldValue(1).toInt());
        variable.readOnly = rows->GetFieldValue(2).toBool();
        variable.minimum = rows->GetFieldValue(3).toInt();
        variable.maximum = rows->GetFieldValue(4).toInt();
        variables.push_back(variable);
    }
    return variables;
}

// An argument named in the Commands table that the Command Arguments table lacks takes no digits.
ArgumentShape loadArgument(platform::Database& database, const QString& name)
{
    ArgumentShape argument;
    const auto rows = database.OpenRecordset(
        QStringLiteral(
            "SELECT [Physical Type], [Logical Type], Min FROM [Command Arguments] WHERE ArgName = ? "
            "COLLATE NOCASE"),
        {name});
    if (!rows->IsEOF()) {
        // Four bits make one hexadecimal digit: "16" gives 4 digits and "32" gives 8. Text that is
        // no number gives 0.
        argument.digits = rows->GetFieldValue(0).toString().trimmed().toInt() / 4;
        const QString type = rows->GetFieldValue(1).toString().trimmed();
        // Either type name marks the argument as a variable, in any case of letters.
        argument.isVariable = type.compare(QLatin1String("Variables"), Qt::CaseInsensitive) == 0 ||
                              type.compare(QLatin1String("VarWrite"), Qt::CaseInsensitive) == 0;
        argument.minimum = rows->GetFieldValue(2).toInt();
    }
    return argument;
}

std::vector<CommandShape> loadCommands(platform::Database& database)
{
    std::vector<CommandShape> commands;
    const auto rows = database.OpenRecordset(
        QStringLiteral("SELECT [Op-Code], Name, Immediate, Program, Sequential, ArgNumber, Arg1, Arg2, Arg3, "
                       "Arg4, Arg5, Arg6 FROM Commands"));
    for (; !rows->IsEOF(); rows->MoveNext()) {
        CommandShape shape;
        shape.opCode = rows->GetFieldValue(0).toInt();
        shape.name = rows->GetFieldValue(1).toString().trimmed().toStdString();
        shape.immediate = rows->GetFieldValue(2).toBool();
        shape.program = rows->GetFieldValue(3).toBool();
        shape.sequential = rows->GetFieldValue(4).toBool();
        // The query has six argument columns, so a larger count would read past the last one, and
        // a negative one counts as none.
        const int count = std::clamp(rows->GetFieldValue(5).toInt(), 0, 6);
        // The arguments start at column 6: a count of 2 reads columns 6 and 7. Each one costs a
        // query of its own in loadArgument().
        for (int i = 0; i < count; ++i)
            shape.arguments.push_back(
                loadArgument(database, rows->GetFieldValue(6 + i).toString().trimmed()));
        commands.push_back(shape);
    }
    return commands;
}

} // namespace

// Turns one parameter row into an address and its cell, or into nothing when the ID or the default
// cannot be used. "Pn10A" with default "0x1F" gives address 0x10A and value 31.
std::optional<std::pair<uint16_t, RegisterCell>> cellFromParameterRow(const QString& id,
                                                                      const QString& defaultValue,
                                                                      int minimum, int maximum,
                                                                      bool needPassword, bool needRestart)
{
    const QString trimmedId = id.trimmed();
    if (!trimmedId.startsWith(QLatin1String("Pn"), Qt::CaseInsensitive))
        return std::nullopt;
    // What follows "Pn" is the register address in hexadecimal, even when it looks decimal:
    // "Pn100" is 0x100.
    const auto address = hexWord(trimmedId.mid(2));
    if (!address)
        return std::nullopt;

    const QString text = defaultValue.trimmed();
    bool ok = false;
    long long value = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    // The range covers signed and unsigned words alike. A default of -1 passes and is kept as
    // 0xFFFF by the cast below, while 65536 is refused.
    if (!ok || value < -32768 || value > 0xFFFF)
        return std::nullopt;

    RegisterCell cell;
    cell.value = static_cast<uint16_t>(value);
    cell.minimum = minimum;
    cell.maximum = maximum;
    cell.needPassword = needPassword;
    cell.needRestart = needRestart;
    return std::make_pair(*address, cell);
}

// Reads one register per line, for example "0100=0032 0:100 P": address 0x100, value 50, limits 0
// to 100, password needed. The first bad line rejects the whole file.
std::optional<RegisterSeed> loadRegisterFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read the register file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    RegisterSeed seed;
    QTextStream in(&file);
    // Blank and comment lines are counted as well, so that the number in the message matches the
    // line in an editor.
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const QStringList pair = words.first().split(u'=');
        // Exactly one "=" is allowed: "10=20=30" splits into three parts and is refused, as is a
        // line without any.
        const auto address = pair.size() == 2 ? hexWord(pair[0]) : std::nullopt;
        const auto value = pair.size() == 2 ? hexWord(pair[1]) : std::nullopt;
        RegisterCell cell;
        bool good = address && value;
        // Stops at the first word that is no attribute. Several may follow in any order, and of
        // two ranges the later one holds.
        for (int i = 1; good && i < words.size(); ++i)
            good = applyAttribute(words[i], cell);
        if (!good) {
            *error = QStringLiteral("%1:%2: expected ADDR=VALUE in hexadecimal, then MIN:MAX, P, R or S: %3")
                         .arg(path)
                         .arg(number)
                         .arg(line);
            return std::nullopt;
        }
        cell.value = *value;
        seed.cells.emplace_back(*address, cell);
    }
    return seed;
}

// Reads the build, the parameters and, where their tables exist, the variables and commands. A
// database error anywhere on the way arrives as a DaoException and becomes the message in error.
std::optional<RegisterSeed> loadDatabaseSeed(const QString& path, QString* error)
{
    RegisterSeed seed;
    try {
        platform::Database database;
        database.Open(path, false, true, QString::fromLatin1(res::kDatabaseConnect));
        // Only the first row counts; an empty table leaves the build as RegisterSeed sets it.
        const auto versions = database.OpenRecordset(QStringLiteral("SELECT Build FROM Versions"));
        if (!versions->IsEOF())
            seed.build = versions->GetFieldValue(0).toString().trimmed().toStdString();
        const auto rows = database.OpenRecordset(
            QStringLiteral("SELECT ID, DefaultsValue, Min, Max, NeedPassword, NeedRestart FROM Parameters"));
        for (; !rows->IsEOF(); rows->MoveNext()) {
            const QString id = rows->GetFieldValue(0).toString();
            const auto cell =
                cellFromParameterRow(id, rows->GetFieldValue(1).toString(), rows->GetFieldValue(2).toInt(),
                                     rows->GetFieldValue(3).toInt(), rows->GetFieldValue(4).toBool(),
                                     rows->GetFieldValue(5).toBool());
            // One unusable row gives up the whole seed rather than starting the drive with a
            // register missing unnoticed.
            if (!cell) {
                *error = QStringLiteral("%1: parameter %2 names no register or has no numeric default")
                             .arg(path, id);
                return std::nullopt;
            }
            seed.cells.push_back(*cell);
        }
        if (hasTable(database, QStringLiteral("Variables")))
            seed.variables = loadVariables(database);
        // Both tables are needed, because loadCommands() looks up each argument in the second one.
        // With either missing the command list stays empty.
        if (hasTable(database, QStringLiteral("Commands")) &&
            hasTable(database, QStringLiteral("Command Arguments")))
            seed.commands = loadCommands(database);
    } catch (const platform::DaoException& e) {
        *error = QStringLiteral("cannot seed from %1: %2").arg(path, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    return seed;
}

// Registers are handed over in the order they were read, an address that occurs twice included.
void applySeed(const RegisterSeed& seed, DriveState& state)
{
    for (const auto& [address, cell] : seed.cells)
        state.seed(address, cell);
    // An empty list means the source had no commands, as with a register file; the state then
    // keeps those it has.
    if (!seed.commands.empty())
        state.commands().replace(seed.commands);
    for (const Variable& variable : seed.variables)
        state.variables().define(variable);
}

// Picks the file by the build number: "291" takes the 291 file, "310" the 300 file, and 320 or
// more the one without a number. So does a text that is no plain number, such as "300F" or an
// empty one. The path is put together without a look at whether the file exists.
QString databaseForBuild(const QString& folder, const std::string& build)
{
    bool ok = false;
    const int number = QString::fromStdString(build).toInt(&ok);
    QString name = QStringLiteral("Quintaver.mdb");
    // The limits are tested in rising order, so the second branch sees only builds from 300 to
    // 319.
    if (ok && number < 300)
        name = QStringLiteral("Quintaver_291.mdb");
    else if (ok && number < 320)
        name = QStringLiteral("Quintaver_300.mdb");
    return QDir(folder).filePath(name);
}

} // namespace drivesim
