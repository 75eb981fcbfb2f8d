// Formatting a catalogue command with its values, and sending it with a History row.
#include "SequenceFixture.h"

#include "comm/CommandSender.h"
#include "comm/HistoryDlg.h"
#include "comm/ProgramLineFormat.h"
#include "comm/VariableDirectory.h"
#include "controls/VSFlexGrid.h"
#include "support/QStringPrinter.h"

#include <map>

namespace {

using comm::CommandListRecord;

// The logical type doubles as the argument's name, so a refused value always has a non-empty name
// to report. The required flag is stored as a number, -1 for true and 0 for false.
CommandListRecord Argument(const char* physical, const char* logical, bool required = true)
{
    CommandListRecord argument;
    argument.argumentName = QString::fromLatin1(logical);
    argument.physicalType = QString::fromLatin1(physical);
    argument.logicalType = QString::fromLatin1(logical);
    argument.required = required ? -1 : 0;
    return argument;
}

// The label and the number differ on purpose: "Ten" stands for 10, so a 16-bit field must read
// 000A, which shows that the value of the item is sent and not its text or its position, 2.
CommandListRecord ListArgument(const char* physical)
{
    CommandListRecord argument = Argument(physical, "List");
    argument.items[0] = {QStringLiteral("On"), 1};
    argument.items[1] = {QStringLiteral("Off"), 0};
    argument.items[2] = {QStringLiteral("Ten"), 10};
    return argument;
}

class Variables : public comm::VariableDirectory
{
public:
    std::optional<int> VariableIndex(const QString& name) const override
    {
        // Only the name asked for is lower-cased, so a key added to the map must be lower case or
        // it can't be found. "Speed" becomes "speed" and gives 0x1F.
        const auto found = indexes.find(name.toLower());
        return found == indexes.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<QString> VariableName(int index) const override
    {
        // The map is keyed by name, so the way back from an index is a linear search. If two names
        // shared an index, the first in key order would be returned.
        for (const auto& [name, value] : indexes)
            if (value == index)
                return name;
        return std::nullopt;
    }
    // One index fits in 8 bits and the other doesn't: 0x1234 is what makes the 8-bit variable case
    // fail although the name is known.
    std::map<QString, int> indexes{{QStringLiteral("speed"), 0x1F}, {QStringLiteral("big"), 0x1234}};
};

// Builds a program line without a catalogue. Values are matched to arguments by position, so both
// lists must be in the same order. A test that needs another name or opcode overwrites them
// afterwards.
CProgramLine Line(std::initializer_list<CommandListRecord> arguments,
                  std::initializer_list<const char*> values)
{
    CProgramLine line;
    line.m_definition.name = QStringLiteral("Move");
    line.m_definition.opCode = 0x41;
    // Arguments are stored from index 1 but values from index 0, so the value of arguments[n] is
    // m_values[n - 1]. Starting both at the same index would pair each value with the wrong
    // argument.
    int i = 1;
    for (const CommandListRecord& argument : arguments)
        line.m_definition.arguments[size_t(i++)] = argument;
    line.m_definition.argumentCount = int(arguments.size());
    int v = 0;
    for (const char* value : values)
        line.m_values[size_t(v++)] = QString::fromLatin1(value);
    return line;
}

struct FormatCase
{
    const char* name;
    CProgramLine line;
    // An empty string is not a refusal: it expects an accepted line with no data, as a command
    // without arguments gives.
    const char* data; // nullptr: refused
    // One character per flag, with the first argument at the right end: a variable given for the
    // second argument yields 00000010. The default covers the cases where no flag is expected.
    const char* flags = "00000000";
};

class LineFormat : public ::testing::TestWithParam<FormatCase>
{};

TEST_P(LineFormat, GivesTheFieldsOrRefusesTheValue)
{
    const FormatCase& c = GetParam();
    Variables variables;
    const comm::LineFormatResult result = comm::FormatCommandLine(c.line, &variables);
    // A refused value leaves result.line empty, so this branch has to return before the checks
    // below dereference it. The name of the offending argument must come back with the refusal.
    if (!c.data) {
        EXPECT_FALSE(result.line);
        EXPECT_FALSE(result.argumentName.isEmpty());
        return;
    }
    ASSERT_TRUE(result.line);
    EXPECT_EQ(result.line->data, QString::fromLatin1(c.data));
    // The total counts hex characters, not bytes: 000A00000064 is 12, for a 16-bit field of four
    // digits and a 32-bit field of eight.
    EXPECT_EQ(result.line->total, int(qstrlen(c.data)));
    EXPECT_EQ(result.line->argumentFlags, QString::fromLatin1(c.flags));
}

// A number may be given as signed or unsigned in 8 and 16 bits, so 16 bits take -32768 to 65535
// and both -1 and 65535 give FFFF. The 32-bit cases stop at the signed range: 2147483648 is
// refused. A variable's index is flagged where the argument also takes numbers, but not where it
// takes variables only, as "variable_index" keeps the default flags.
INSTANTIATE_TEST_SUITE_P(
    Table, LineFormat,
    ::testing::Values(
        FormatCase{"list_and_number", Line({ListArgument("16"), Argument("32", "Number")}, {"Ten", "100"}),
                   "000A00000064"},
        FormatCase{"list_ignores_case", Line({ListArgument("8")}, {"on"}), "01"},
        FormatCase{"list_without_match", Line({ListArgument("8")}, {"Maybe"}), nullptr},
        FormatCase{"minus_one_in_16_bits", Line({Argument("16", "Number")}, {"-1"}), "FFFF"},
        FormatCase{"most_negative_16_bits", Line({Argument("16", "Number")}, {"-32768"}), "8000"},
        FormatCase{"largest_16_bits", Line({Argument("16", "Number")}, {"65535"}), "FFFF"},
        FormatCase{"wider_than_16_bits", Line({Argument("16", "Number")}, {"70000"}), nullptr},
        FormatCase{"below_16_bits", Line({Argument("16", "Number")}, {"-32769"}), nullptr},
        FormatCase{"wider_than_8_bits", Line({Argument("8", "Number")}, {"256"}), nullptr},
        FormatCase{"int32_range", Line({Argument("32", "Var&Number")}, {"-2147483648"}), "80000000"},
        FormatCase{"beyond_int32", Line({Argument("32", "Var&Number")}, {"2147483648"}), nullptr},
        FormatCase{"variable_index", Line({Argument("16", "Variables")}, {"Speed"}), "001F"},
        FormatCase{"variable_for_a_number_flags_it",
                   Line({Argument("16", "Number"), Argument("16", "Var&Number")}, {"5", "speed"}), "0005001F",
                   "00000010"},
        FormatCase{"unknown_variable", Line({Argument("16", "Variables")}, {"nothing"}), nullptr},
        FormatCase{"variable_index_too_wide", Line({Argument("8", "Variables")}, {"big"}), nullptr},
        FormatCase{"empty_optional_sends_zeros", Line({Argument("16", "Number", false)}, {""}), "0000"},
        FormatCase{"empty_required_is_refused", Line({Argument("16", "Number")}, {""}), nullptr},
        FormatCase{"no_arguments", Line({}, {}), ""}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The session's part: the History row and what cannot be sent.
class SenderHost : public comm::CommandSenderHost
{
public:
    // The history window is created together with the host, before a sender can add a row to it.
    SenderHost() { history.Create(); }
    int AddHistoryEntry(const QString& command, const QString& modeText, int opCode, const QString& parseText,
                        int /*programLine*/) override
    {
        // The result of AddEntry goes straight back to the sender, so the request is tied to a
        // real History row and not to a made-up ID.
        return history.AddEntry(command, modeText, opCode, parseText);
    }
    void ReportUnsendableValue(const QString& command, const QString& argument, const QString& value) override
    {
        // Joins the three parts into one text, such as "Move, Number = 70000", so a test can count
        // the reports and search them.
        unsendable << command + QStringLiteral(", ") + argument + QStringLiteral(" = ") + value;
    }
    const comm::VariableDirectory* Variables() const override { return &variables; }

    CHistoryDlg history;
    ::Variables variables;
    QStringList unsendable;
};

class CommandSenderTest : public SequenceFixture
{
protected:
    SenderHost senderHost;
};

TEST_F(CommandSenderTest, AHistoryRowThenTheRequestWithTheRowsIdAndTheDataFlag)
{
    comm::CommandSender sender(host.state, *engine, senderHost);
    host.state.m_bVersionAbove291 = true;
    CProgramLine line = Line({ListArgument("16")}, {"On"});
    line.m_definition.name = QStringLiteral("Servo");
    line.m_definition.opCode = 69;
    // The pair holds the tag that the queued request carries, 3, and the user mode, 2, which the
    // row shows as IMMEDIATE.
    ASSERT_TRUE(sender.FormatProgramLine(line, {3, 2}));

    CHistoryDlg& history = senderHost.history;
    const int row = history.m_nEntryIndex;
    EXPECT_EQ(row, CHistoryDlg::kFirstEntryIndex + 1);
    // The command column separates name and value with two spaces, while the parse column ends
    // each part with a comma, the last one too.
    EXPECT_EQ(history.Grid()->GetCellText(row, CHistoryDlg::COL_COMMAND), "Servo  On");
    EXPECT_EQ(history.Grid()->GetCellText(row, CHistoryDlg::COL_MODE), "IMMEDIATE");
    EXPECT_EQ(history.Grid()->GetCellText(row, CHistoryDlg::COL_OPCODE), "69");
    EXPECT_EQ(history.Grid()->GetCellText(row, CHistoryDlg::COL_PARSE), "Servo,On,");
    EXPECT_FALSE(history.Grid()->GetRowHidden(row));
    ASSERT_EQ(engine->Queue().size(), 1u);
    // Mode 2 + 8 with the data flag, the argument flag byte, then the data.
    EXPECT_TRUE(engine->Queue().front().text.startsWith(QStringLiteral("N1A")));
    // 45 is opcode 69 in hex, 00 the argument flag byte and 0001 the 16-bit value of "On". The
    // text is searched, not compared whole, because other fields stand before and after this part.
    EXPECT_TRUE(engine->Queue().front().text.contains(QStringLiteral("45000001")))
        << engine->Queue().front().text.toStdString();
    EXPECT_EQ(engine->Queue().front().tag, 3);
}

TEST_F(CommandSenderTest, AValueThatCannotBeSentIsNamedAndSendsNothing)
{
    comm::CommandSender sender(host.state, *engine, senderHost);
    const CProgramLine line = Line({Argument("16", "Number")}, {"70000"});
    // 70000 is above 65535, the largest 16-bit value. The refusal has to come before anything is
    // queued, and it reaches the host exactly once.
    EXPECT_FALSE(sender.FormatProgramLine(line, {3, 3}));
    EXPECT_TRUE(engine->Queue().empty());
    ASSERT_EQ(senderHost.unsendable.size(), 1);
    EXPECT_TRUE(senderHost.unsendable.front().contains("70000"));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << "the host tells the user";
}

TEST(CommandSenderModeText, NamesTheThreeUserModes)
{
    EXPECT_EQ(comm::CommandSender::ModeText(2), "IMMEDIATE");
    EXPECT_EQ(comm::CommandSender::ModeText(3), "SEQUENTIAL");
    EXPECT_EQ(comm::CommandSender::ModeText(4), "PROGRAM");
    // An unnamed mode gives a null string, which is stricter than an empty one.
    EXPECT_TRUE(comm::CommandSender::ModeText(6).isNull());
}

} // namespace
