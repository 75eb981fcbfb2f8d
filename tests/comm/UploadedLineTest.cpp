// Program lines as the drive gives them back.
#include "comm/UploadedLine.h"
#include "comm/VariableDirectory.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using comm::CommandDefinition;

// Arguments are counted from 1, items from 0. The negative minimum of Move's first argument makes
// it signed. The physical type sets the width in the reply: four digits for 16, two for 8.
QList<CommandDefinition> Catalogue()
{
    CommandDefinition move;
    move.name = QStringLiteral("Move");
    move.opCode = 0x41;
    move.argumentCount = 2;
    move.arguments[1].physicalType = QStringLiteral("16");
    move.arguments[1].logicalType = QStringLiteral("Number");
    move.arguments[1].minimum = -100;
    move.arguments[2].physicalType = QStringLiteral("16");
    move.arguments[2].logicalType = QStringLiteral("Var&Number");
    CommandDefinition servo;
    servo.name = QStringLiteral("Servo");
    servo.opCode = 0x45;
    servo.argumentCount = 1;
    servo.arguments[1].physicalType = QStringLiteral("8");
    servo.arguments[1].logicalType = QStringLiteral("List");
    servo.arguments[1].items[0] = {QStringLiteral("On"), 1};
    servo.arguments[1].items[1] = {QStringLiteral("Off"), 0};
    return {move, servo};
}

class NamedVariables : public comm::VariableDirectory
{
public:
    std::optional<int> VariableIndex(const QString&) const override { return std::nullopt; }
    std::optional<QString> VariableName(int index) const override
    {
        // Index 0x10 alone has a name, so another index, such as 65534, shows the text for an
        // unknown variable.
        return index == 0x10 ? std::optional(QStringLiteral("Speed")) : std::nullopt;
    }
};

struct UploadCase
{
    const char* reply;
    const char* display; // nullptr: not readable
    int lineNumber = 0;
};

class UploadedLine : public ::testing::TestWithParam<UploadCase>
{};

TEST_P(UploadedLine, DecodesTheArgumentsByTheirCatalogueTypes)
{
    const UploadCase& c = GetParam();
    NamedVariables variables;
    const auto decoded = comm::DecodeUploadedLine(QString::fromLatin1(c.reply), Catalogue(), &variables);
    if (!c.display) {
        EXPECT_FALSE(decoded);
        return;
    }
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->display, QString::fromLatin1(c.display));
    EXPECT_EQ(decoded->lineNumber, c.lineNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, UploadedLine,
    ::testing::Values(UploadCase{"N150341FFFE0005xx\r", "Move  -2  5", 3},       // negative minimum: signed
                      UploadCase{"N150341FFFE0005A5\r", "Move  -2  5", 3},       // its right checksum
                      UploadCase{"N1D014102FFFE0010xx\r", "Move  -2  Speed", 1}, // data byte 02: argument 2
                      UploadCase{"N1D014101FFFE0010xx\r", "Move  (65534) Unknown Variable  16", 1},
                      UploadCase{"N15074501xx\r", "Servo  On", 7},
                      UploadCase{"N1507450100\r", "Servo  On", 7}, // the library's checksum "00"
                      UploadCase{"N15074507xx\r", "Servo  (7) Unknown Argument", 7},
                      UploadCase{"N150299xx\r", "(153) Unknown Command", 2},
                      UploadCase{"N150500xx\r", "(0) Unknown Command", 5}, // the end mark
                      UploadCase{"N150341FFFE", nullptr}, // too short for its second argument
                      // Two digits short: the checksum is neither the last argument's end nor a code.
                      UploadCase{"N150341FFFE00AA\r", nullptr}, UploadCase{"N1507459F\r", nullptr},
                      UploadCase{"N15074500\r", nullptr}, UploadCase{"N1D014102FFFE00A2\r", nullptr},
                      UploadCase{"N1503E8\r", nullptr},
                      // A field that is not all hexadecimal digits.
                      UploadCase{"N150341 FFE0005xx\r", nullptr}, UploadCase{"N150341+FFE0005xx\r", nullptr},
                      UploadCase{"N15034", nullptr}, UploadCase{"N1Z0341FFFE0005", nullptr},
                      UploadCase{"W10000000000", nullptr}));

TEST(UploadedLineOfAnUnsignedArgument, ShowsTheUnsignedValue)
{
    QList<CommandDefinition> catalogue = Catalogue();
    // With a minimum of 0 the same FFFE is read unsigned, 65534 instead of -2.
    catalogue[0].arguments[1].minimum = 0;
    const auto decoded = comm::DecodeUploadedLine(QStringLiteral("N150341FFFE0005xx\r"), catalogue, nullptr);
    ASSERT_TRUE(decoded);
    // The values are counted from 0, so entry 0 holds the argument that the catalogue keeps at 1.
    // In the parse text a comma closes each field, the last one included.
    EXPECT_EQ(decoded->line.m_values[0], "65534");
    EXPECT_EQ(decoded->parseText, "Move,65534,5,");
}

} // namespace
