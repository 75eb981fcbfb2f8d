/*
 * Checks the import of one whole number per text line, first for a single line through
 * cam::ArrayLineValue, then for whole files through cam::ImportArrayFile. The line cases are plain
 * literals; the file tests write their input into a temporary folder, import it with a row limit
 * and compare the values, the numbers of the unreadable lines and the error text. An unreadable
 * line still takes a place in the values, so a value's position keeps matching its line.
 */
#include "cam/CamArrayImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LineCase
{
    const char* line;
    int value;
    bool readable;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << '"' << c.line << '"';
}

class ArrayLineTest : public testing::TestWithParam<LineCase>
{};

TEST_P(ArrayLineTest, TakesTheTextAfterTheLastComma)
{
    // Starts as the opposite of the expected flag, so a call that never sets it fails the test.
    bool readable = !GetParam().readable;
    EXPECT_EQ(cam::ArrayLineValue(GetParam().line, readable), GetParam().value);
    EXPECT_EQ(readable, GetParam().readable);
}

// Readable and value are separate results: "1,12abc" gives the leading 12 yet counts as
// unreadable, while "1,99999999999" does not fit an int and gives 0. The smallest int is written
// as -2147483647 - 1 because 2147483648 is no int literal.
INSTANTIATE_TEST_SUITE_P(Lines, ArrayLineTest,
                         testing::Values(LineCase{"1,250", 250, true}, LineCase{"250", 250, true},
                                         LineCase{"a,b,300", 300, true}, LineCase{"xyz", 0, false},
                                         LineCase{"3, -250 ", -250, true}, LineCase{"7,+12", 12, true},
                                         LineCase{",250", 0, false}, // a comma first does not count
                                         LineCase{"1,,250", 250, true}, LineCase{"250,", 0, false},
                                         LineCase{"", 0, false}, LineCase{"1,12abc", 12, false},
                                         LineCase{"1,99999999999", 0, false},
                                         LineCase{"1,-2147483648", -2147483647 - 1, true}));

class ArrayImportTest : public testing::Test
{
protected:
    QString writeFile(const QByteArray& text, const QString& name = "Array.csv") const
    {
        // Opened without the Text flag, so the line endings in the literal reach the disk
        // unchanged. The QFile closes when it goes out of scope, which flushes the text before a
        // caller imports it.
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ArrayImportTest, ReadsOneValueALineAndNamesTheLinesThatAreNotNumbers)
{
    // Mixes both line endings; the fourth line has no digits, and lines are counted from 1, hence
    // the 4 below.
    const QString path = writeFile("1,250\r\n250\na,b,300\r\nxyz\n");
    const cam::ArrayImport import = cam::ImportArrayFile(path, 5);
    EXPECT_TRUE(import.opened);
    EXPECT_EQ(import.values, (std::vector<int>{250, 250, 300, 0}));
    EXPECT_EQ(import.unreadLines, std::vector<int>{4});
    EXPECT_EQ(cam::UnreadLinesMessage(path, import.unreadLines),
              "These lines of " + path +
                  " are not whole numbers and were read as far as they go (0 when they "
                  "hold none): 4");
    EXPECT_TRUE(cam::UnreadLinesMessage(path, {}).isEmpty());
}

TEST_F(ArrayImportTest, LinesBeyondTheRowsAreIgnored)
{
    // The limit of 3 stops before the fourth line, which would otherwise be listed as unread.
    const QString path = writeFile("1\n2\n3\nnot read\n");
    const cam::ArrayImport import = cam::ImportArrayFile(path, 3);
    EXPECT_EQ(import.values, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(import.unreadLines.empty());
}

TEST_F(ArrayImportTest, AnOverlongLineIsSkippedAndTheNextOnesRead)
{
    // The 100000 digits must use up exactly one row. Were the line read in pieces, its remainder
    // would appear as further rows and push the 6 down. The last line also has no line ending.
    const QString path = writeFile("5\n" + QByteArray(100000, '7') + "\n6");
    const cam::ArrayImport import = cam::ImportArrayFile(path, 10);
    EXPECT_EQ(import.values, (std::vector<int>{5, 0, 6}));
    EXPECT_EQ(import.unreadLines, std::vector<int>{2});
}

TEST_F(ArrayImportTest, AReadOnlyFileIsRead)
{
    const QString path = writeFile("1,10\n2,20\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The limit is far above the two lines, and the values are not padded up to it.
    const cam::ArrayImport import = cam::ImportArrayFile(path, 257);
    EXPECT_TRUE(import.opened);
    EXPECT_EQ(import.values, (std::vector<int>{10, 20}));
}

TEST_F(ArrayImportTest, AFileThatCannotBeOpenedIsReportedWithItsCause)
{
    const QString missing = folder.filePath("missing.csv");
    const cam::ArrayImport import = cam::ImportArrayFile(missing, 5);
    EXPECT_FALSE(import.opened);
    EXPECT_TRUE(import.values.empty());
    EXPECT_EQ(import.error, "Can't open file " + missing + ", error = 2\n");

    // A folder exists but cannot be read as a file, so the number in the message differs from that
    // of the missing file: 21 instead of 2.
    const cam::ArrayImport folderImport = cam::ImportArrayFile(folder.path(), 5);
    EXPECT_FALSE(folderImport.opened);
    EXPECT_EQ(folderImport.error, "Can't open file " + folder.path() + ", error = 21\n");
}

} // namespace
