/*
 * Tests reading and writing INI files, both through the profile functions, which take a path on
 * each call, and through the file object, which keeps the contents in memory until it is saved.
 * Most tests write exact bytes into a temporary folder, make one or more calls and compare the
 * bytes or values afterwards. Together they fix the rules that a change must keep: which of
 * several equal names counts, what stays untouched in a file, and which writes are refused.
 */
#include "platform/PrivateProfile.h"
#include "platform/IniFile.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <sys/stat.h>

namespace {

class PrivateProfileTest : public ::testing::Test
{
protected:
    QString path(const QString& name = "test.ini") const { return m_dir.filePath(name); }

    // Bytes go out without newline translation, so tests control line endings and encoding
    // exactly. Truncating also keeps the inode of an existing file.
    void write(const QByteArray& bytes, const QString& name = "test.ini") const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Gives an empty array when the file cannot be opened.
    QByteArray read(const QString& name = "test.ini") const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The default value marks a key that was not found, as opposed to one that is there but empty.
    QString get(const QString& section, const QString& key, const QString& defaultValue = "DEF",
                int bufferSize = 256) const
    {
        return GetPrivateProfileString(section, key, defaultValue, bufferSize, path());
    }

    // Nothing but the temporary file's target is left in the folder after a write.
    QStringList folderEntries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

TEST_F(PrivateProfileTest, NamesIgnoreLetterCaseAndTheFirstMatchWins)
{
    write("[General]\r\nLanguage=ENG\r\nlanguage=FRA\r\n[GENERAL]\r\nLanguage=DEU\r\nDebug=1\r\n"
          "[Other]\r\nLANGUAGE=ITA\r\n");
    EXPECT_EQ(get("general", "LANGUAGE"), "ENG");
    EXPECT_EQ(get("GENERAL", "Debug"), "DEF"); // only the first [General] is read
    EXPECT_EQ(get("other", "language"), "ITA");
    // Repeated names are listed once, in the spelling of their first appearance.
    EXPECT_EQ(GetPrivateProfileSectionNames(path()), (QStringList{"General", "Other"}));
    EXPECT_EQ(GetPrivateProfileKeys("GENERAL", path()), (QStringList{"Language"}));

    // The value is replaced in the first matching line, and that line keeps the key's spelling
    // from the file.
    ASSERT_TRUE(WritePrivateProfileString("GENERAL", "LANGUAGE", "ESP", path()));
    // A new key goes to the end of the first matching section, where reads will find it; in the
    // second [GENERAL] it would stay invisible.
    ASSERT_TRUE(WritePrivateProfileString("general", "Echo", "1", path()));
    EXPECT_EQ(
        read(),
        "[General]\r\nLanguage=ESP\r\nlanguage=FRA\r\nEcho=1\r\n[GENERAL]\r\nLanguage=DEU\r\nDebug=1\r\n"
        "[Other]\r\nLANGUAGE=ITA\r\n");
}

TEST_F(PrivateProfileTest, ValuesAreTrimmedAndLoseSurroundingDoubleQuotes)
{
    write("[S]\r\n  Spaced  =   a b  \t\r\nQuoted=\"  x  \"\r\nHalf=\"x\r\nOne=\"\r\nEmpty=\r\nBare\r\n"
          "; Hidden=1\r\nEq=a=b\r\n");
    // Quotes are removed only as a pair, so a value that is one quote character or merely starts
    // with one stays as it is. The key ends at the first equals sign, which is why Eq has the
    // value a=b. A line without an equals sign is a key with an empty value.
    const std::pair<const char*, const char*> cases[] = {
        {"spaced", "a b"}, {"Quoted", "  x  "}, {"Half", "\"x"},     {"One", "\""},
        {"Empty", ""},     {"Bare", ""},        {"; Hidden", "DEF"}, {"Eq", "a=b"},
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(get("S", key), QString(value)) << key;
    // Whole-section reads trim the blanks around key and value but keep the quotes, and they leave
    // out comment lines.
    EXPECT_EQ(
        GetPrivateProfileSection("s", path()),
        (QStringList{"Spaced=a b", "Quoted=\"  x  \"", "Half=\"x", "One=\"", "Empty=", "Bare", "Eq=a=b"}));
}

TEST_F(PrivateProfileTest, ResultsAreCutToTheBuffer)
{
    // The size counts a closing NUL as in the Windows call: 4 leaves room for ABC, and 9 is the
    // smallest size that holds all eight letters. Zero and negative sizes give an empty string.
    write("[S]\r\nKey=ABCDEFGH\r\n");
    const std::pair<int, const char*> cases[] = {{-1, ""},   {0, ""},         {1, ""},
                                                 {4, "ABC"}, {9, "ABCDEFGH"}, {100, "ABCDEFGH"}};
    for (const auto& [size, value] : cases)
        EXPECT_EQ(get("S", "Key", "DEF", size), QString(value)) << size;
    // The default is cut in the same way as a stored value.
    EXPECT_EQ(get("S", "Missing", "DEFAULT", 4), "DEF");
    EXPECT_EQ(get("S", "Missing", "x  \t"), "x"); // trailing blanks of the default are dropped
}

TEST_F(PrivateProfileTest, IntegersReadTheLeadingDecimalNumber)
{
    // Reading stops at the first character that is not a digit, so 12abc gives 12 and 0x10 gives
    // 0. The default 99 is returned when no digit follows directly after the optional sign, and
    // also for 2147483648, which is one above the largest int. Quotes are removed first, so "15"
    // is a number.
    write("[S]\r\na=42\r\nb=-7\r\nc=+5\r\nd=12abc\r\ne=abc\r\nf=\r\ng=2147483647\r\nh=2147483648\r\n"
          "i=-2147483648\r\nj=\"15\"\r\nk=- 3\r\nl=0x10\r\n");
    const std::pair<const char*, int> cases[] = {
        {"a", 42}, {"b", -7},      {"c", 5},  {"d", 12}, {"e", 99}, {"f", 99},  {"g", INT_MAX},
        {"h", 99}, {"i", INT_MIN}, {"j", 15}, {"k", 99}, {"l", 0},  {"zz", 99},
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(GetPrivateProfileInt("S", key, 99, path()), value) << key;
}

TEST_F(PrivateProfileTest, KeyWritesKeepTheRestOfTheFileByteForByte)
{
    // The last line has no line ending on purpose: adding Remote must first finish that line, or
    // the two keys would run together.
    const QByteArray before = "; settings\r\n[LineSetting]\r\n  Port = 1 \r\nBaudRate=9600\r\n\r\n"
                              "[NETWORK]\r\n;mode\r\nMode=0";
    write(before);
    // The changed line is written anew as Port=3, so its indentation and the blanks around the
    // equals sign go, while the key keeps its capital letter.
    ASSERT_TRUE(WritePrivateProfileString("LineSetting", "port", "3", path()));
    // The new key is put before the blank line that ends the section, so the gap to the next
    // header is kept.
    ASSERT_TRUE(WritePrivateProfileString("LineSetting", "Parity", "N", path()));
    ASSERT_TRUE(WritePrivateProfileString("NETWORK", "Remote", "1", path()));
    ASSERT_TRUE(WritePrivateProfileString("New", "Key", "v", path()));
    EXPECT_EQ(read(), "; settings\r\n[LineSetting]\r\nPort=3\r\nBaudRate=9600\r\nParity=N\r\n\r\n"
                      "[NETWORK]\r\n;mode\r\nMode=0\r\nRemote=1\r\n[New]\r\nKey=v\r\n");
    // A temporary file left behind by one of the four saves would show up here.
    EXPECT_EQ(folderEntries(), QStringList{"test.ini"});
}

// The file is not replaced (same inode, same bytes) by a write that would give it the same contents.
TEST_F(PrivateProfileTest, WritesThatChangeNothingLeaveTheFileInPlace)
{
    const QByteArray before = "[General]\r\nLanguage=ENG\r\n[Program]\r\n1=Servo,On\r\n2=Home\r\n";
    // Gives 0 when the file is missing. A save that renames a new file over the old one changes
    // the inode even if the bytes are equal, so this tells a skipped save from a repeated one.
    const auto inode = [this] {
        struct stat info
        {};
        return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"same value", [this] { return WritePrivateProfileString("general", "LANGUAGE", "ENG", path()); }},
        {"same section",
         [this] {
             return WritePrivateProfileSection("Program", {"1=Servo,On", "2=Home"}, path());
         }},
        {"missing key deleted", [this] { return DeletePrivateProfileKey("General", "Debug", path()); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        write(before);
        const auto inodeBefore = inode();
        // A change with nothing to do still counts as a success.
        ASSERT_TRUE(change());
        EXPECT_EQ(read(), before);
        EXPECT_EQ(inode(), inodeBefore);
    }
    // A different spelling of the same value is a change.
    write("[General]\r\nLanguage = ENG\r\n");
    // Whether a write changes something is judged by the resulting bytes, not by the value: the
    // blanks around the equals sign are enough to make this a real save.
    ASSERT_TRUE(WritePrivateProfileString("General", "Language", "ENG", path()));
    EXPECT_EQ(read(), "[General]\r\nLanguage=ENG\r\n");
}

// Saving a file object that was not changed keeps what another program wrote since it was read, and
// puts the file back when it was removed.
TEST_F(PrivateProfileTest, AnUnchangedIniFileLeavesOtherProgramsWritesAlone)
{
    write("[General]\r\nLanguage=ENG\r\n");
    // The object has read ENG at this point; the next write happens behind its back.
    platform::IniFile file(path());
    write("[General]\r\nLanguage=DEU\r\n");
    // Writing the contents held in memory would bring back ENG and lose the other program's DEU.
    ASSERT_TRUE(file.save());
    EXPECT_EQ(read(), "[General]\r\nLanguage=DEU\r\n");
    EXPECT_EQ(get("General", "Language"), "DEU");

    ASSERT_TRUE(QFile::remove(path()));
    // With the file gone there is nothing to preserve, so the contents read at the start are
    // written out.
    ASSERT_TRUE(file.save());
    EXPECT_EQ(read(), "[General]\r\nLanguage=ENG\r\n");
}

TEST_F(PrivateProfileTest, LineEndingsAreReadAndKept)
{
    for (const QByteArray& ending : {QByteArray("\r\n"), QByteArray("\n")}) {
        SCOPED_TRACE(ending == "\n" ? "LF" : "CRLF");
        write("[A]" + ending + "x=1" + ending + "[B]" + ending + "y=2" + ending);
        EXPECT_EQ(get("A", "x"), "1");
        EXPECT_EQ(get("B", "y"), "2");
        // The added line takes the ending that the file already uses.
        ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", path()));
        EXPECT_EQ(read(), "[A]" + ending + "x=1" + ending + "z=3" + ending + "[B]" + ending + "y=2" + ending);
    }
    // A new file has no ending to follow and gets CRLF.
    ASSERT_TRUE(WritePrivateProfileString("General", "Language", "ENG", path("new.ini")));
    EXPECT_EQ(read("new.ini"), "[General]\r\nLanguage=ENG\r\n");
}

TEST_F(PrivateProfileTest, Latin1AndUtf8FilesReadBackTheSameCharacters)
{
    // A lone B5 byte is not valid UTF-8, so the file is read as Latin-1, where it is the micro
    // sign. The same sign is C2 B5 in the UTF-8 file below.
    write("[Motor Data]\r\nUnit=\xB5m\r\n");
    EXPECT_EQ(get("Motor Data", "Unit"), QStringView(u"\u00B5m").toString());
    ASSERT_TRUE(WritePrivateProfileString("Motor Data", "Other", "1", path()));
    // Adding a key must not convert the file, so the single byte is still there.
    EXPECT_EQ(read(), "[Motor Data]\r\nUnit=\xB5m\r\nOther=1\r\n");

    write("[Motor Data]\r\nUnit=\xC2\xB5m\r\n");
    EXPECT_EQ(get("Motor Data", "Unit"), QStringView(u"\u00B5m").toString());
    ASSERT_TRUE(WritePrivateProfileString("Motor Data", "Other", "1", path()));
    EXPECT_EQ(read(), "[Motor Data]\r\nUnit=\xC2\xB5m\r\nOther=1\r\n");

    // The byte order mark must not hide the first section header. It also settles the encoding:
    // the micro sign added next is written as two bytes, although it would fit Latin-1.
    write("\xEF\xBB\xBF[S]\r\nk=1\r\n");
    EXPECT_EQ(get("S", "k"), "1");
    ASSERT_TRUE(WritePrivateProfileString("S", "Unit", QStringView(u"\u00B5m").toString(), path()));
    EXPECT_EQ(read(), "\xEF\xBB\xBF[S]\r\nk=1\r\nUnit=\xC2\xB5m\r\n");

    // New text is written as Latin-1 while every character fits, else as UTF-8.
    ASSERT_TRUE(WritePrivateProfileString("S", "Unit", QStringView(u"\u00B5s").toString(), path("new.ini")));
    EXPECT_EQ(read("new.ini"), "[S]\r\nUnit=\xB5s\r\n");
    // The euro sign has no place in Latin-1, so the whole file changes to UTF-8 and the B5 written
    // before becomes C2 B5. With only the new line converted, the file would mix two encodings.
    ASSERT_TRUE(WritePrivateProfileString("S", "Price", QStringView(u"5\u20AC").toString(), path("new.ini")));
    EXPECT_EQ(read("new.ini"), "[S]\r\nUnit=\xC2\xB5s\r\nPrice=5\xE2\x82\xAC\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "Unit", "", 64, path("new.ini")),
              QStringView(u"\u00B5s").toString());
    EXPECT_EQ(GetPrivateProfileString("S", "Price", "", 64, path("new.ini")),
              QStringView(u"5\u20AC").toString());
}

TEST_F(PrivateProfileTest, SectionWriteReplacesOnlyThatSection)
{
    write("[A]\r\na=1\r\n;note\r\nb=2\r\n\r\n[B]\r\nc=3\r\n[a]\r\nd=4\r\n");
    // The old keys and the comment between them are replaced, while the blank line before the next
    // header stays. The second section of the same name is not touched.
    ASSERT_TRUE(WritePrivateProfileSection("a", {"x=9", "y=8"}, path()));
    EXPECT_EQ(read(), "[A]\r\nx=9\r\ny=8\r\n\r\n[B]\r\nc=3\r\n[a]\r\nd=4\r\n");
    EXPECT_EQ(GetPrivateProfileSection("A", path()), (QStringList{"x=9", "y=8"}));

    // An empty list clears the section but leaves its header, unlike deleting the section.
    ASSERT_TRUE(WritePrivateProfileSection("B", {}, path()));
    ASSERT_TRUE(WritePrivateProfileSection("C", {"k=v"}, path()));
    EXPECT_EQ(read(), "[A]\r\nx=9\r\ny=8\r\n\r\n[B]\r\n[a]\r\nd=4\r\n[C]\r\nk=v\r\n");
}

TEST_F(PrivateProfileTest, DeletingKeysAndSections)
{
    write("[A]\r\na=1\r\nb=2\r\na=3\r\n[B]\r\nc=3\r\n[a]\r\nb=5\r\n");
    // Both a=1 and a=3 go; removing only the first would bring the later one to light.
    ASSERT_TRUE(DeletePrivateProfileKey("a", "A", path()));
    EXPECT_EQ(get("A", "a"), "DEF");
    ASSERT_TRUE(DeletePrivateProfileKey("A", "missing", path()));
    // Deleting a section takes every section of that name, while deleting a key works on the first
    // one only.
    ASSERT_TRUE(DeletePrivateProfileSection("a", path()));
    EXPECT_EQ(get("a", "b"), "DEF"); // the repeated section went too
    EXPECT_EQ(read(), "[B]\r\nc=3\r\n");

    // Deleting from a missing file succeeds, as there is nothing to remove, and must not create
    // the file.
    EXPECT_TRUE(DeletePrivateProfileKey("A", "a", path("none.ini")));
    EXPECT_TRUE(DeletePrivateProfileSection("A", path("none.ini")));
    EXPECT_FALSE(QFile::exists(path("none.ini")));
}

TEST_F(PrivateProfileTest, WritesThatWouldBreakTheFileAreRefused)
{
    const QByteArray before = "[S]\r\nk=1\r\n";
    write(before);
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would read back as something else. A line break starts a new line that may be
    // a header or another key, a closing bracket ends the section name early, an equals sign moves
    // the split between key and value, and a leading bracket or semicolon turns the key into a
    // header or a comment.
    const Case cases[] = {
        {"", "k", "v"},         {"A]B", "k", "v"},    {"S\r\n[X", "k", "v"}, {"S", "", "v"},
        {"S", "a=b", "v"},      {"S", "k\n[X]", "v"}, {"S", "[k", "v"},      {"S", ";k", "v"},
        {"S", "k", "v\r\nz=1"}, {"S", "k", "v\n[X]"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, path()))
            << c.section << " " << c.key;
    }
    // The first line is fine on its own, but one bad line refuses the whole section, so nothing is
    // written halfway.
    EXPECT_FALSE(WritePrivateProfileSection("S", {"a=1", "[X]"}, path()));
    EXPECT_FALSE(WritePrivateProfileSection("S", {"a=1\r\n[X]"}, path()));
    EXPECT_EQ(read(), before);
}

TEST_F(PrivateProfileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(get("General", "Language", "ENG"), "ENG");
    // The default may be negative and is returned as given.
    EXPECT_EQ(GetPrivateProfileInt("General", "OpenBuildVer", -1, path()), -1);
    EXPECT_TRUE(GetPrivateProfileSection("General", path()).isEmpty());
    EXPECT_TRUE(GetPrivateProfileSectionNames(path()).isEmpty());
    EXPECT_TRUE(GetPrivateProfileKeys("General", path()).isEmpty());
}

TEST_F(PrivateProfileTest, DamagedFilesGiveDefaultsAndKeepTheirBytes)
{
    QByteArray garbage(64 * 1024, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(1234);
    for (char& byte : garbage)
        byte = static_cast<char>(random.bounded(256));
    // None of these holds a readable [General] section with the keys asked for. A carriage return
    // alone does not end a line, so that case is one long line without a usable header. The array
    // with the NUL byte is given its length, as it would otherwise stop at that byte.
    const std::pair<const char*, QByteArray> cases[] = {
        {"binary garbage", garbage},
        {"no sections", "Language=DEU\r\nOpenBuildVer=300\r\n"},
        {"huge line", QByteArray(3 * 1024 * 1024, 'x')},
        {"huge section name", "[" + QByteArray(1024 * 1024, 'G') + "]\r\nLanguage=DEU\r\n"},
        {"huge key line",
         "[General]\r\n" + QByteArray(1024 * 1024, 'k') + "=" + QByteArray(1024 * 1024, 'v')},
        {"unclosed section", "[General\r\nLanguage=DEU\r\n"},
        {"lone carriage returns", "[General]\rLanguage=DEU\r"},
        {"NUL bytes", QByteArray("[Gen\0eral]\r\nLanguage=DEU\r\n", 27)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        write(bytes);
        EXPECT_EQ(get("General", "Language", "ENG"), "ENG");
        EXPECT_EQ(GetPrivateProfileInt("General", "OpenBuildVer", -1, path()), -1);
        ASSERT_TRUE(WritePrivateProfileString("Added", "Key", "1", path()));
        // The new section is added behind the damaged bytes, so a user's broken file loses nothing
        // through a save.
        EXPECT_TRUE(read().startsWith(bytes));
        EXPECT_EQ(get("Added", "Key"), "1");
    }
}

TEST_F(PrivateProfileTest, AFolderInPlaceOfTheFileIsLeftAlone)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.ini"));
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", 64, path("folder.ini")), "DEF");
    // A save that renames over its target must not replace or remove a folder.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", path("folder.ini")));
    EXPECT_FALSE(WritePrivateProfileSection("S", {"k=v"}, path("folder.ini")));
    EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
    // Missing parent folders are not created; the write fails instead.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", path("no/such/folder.ini")));
}

TEST_F(PrivateProfileTest, IniFileLookupsFollowTheSameRulesAcrossChanges)
{
    // The key before the first header belongs to no section, and the repeated section and key
    // check that the index picks the same first match as a scan.
    write(
        "k=0\r\n[General]\r\nLanguage=ENG\r\nlanguage=FRA\r\n[GENERAL]\r\nDebug=1\r\n[Other]\r\nDebug=2\r\n");
    platform::IniFile file(path());
    // Called after every change with the values then expected, so an index left over from before
    // the change would give a wrong answer here.
    const auto expectValues = [&file](const char* language, const char* debugGeneral,
                                      const char* debugOther) {
        for (int pass = 0; pass < 2; ++pass) { // the first read scans, later ones use the index
            EXPECT_EQ(file.stringValue("GENERAL", "LANGUAGE", "none"), QString(language));
            EXPECT_EQ(file.stringValue("general", "Debug", "none"), QString(debugGeneral));
            EXPECT_EQ(file.stringValue("OTHER", "debug", "none"), QString(debugOther));
        }
    };
    expectValues("ENG", "none", "2");
    // The key is added to the first [General]. The Debug=1 in the second section stays hidden,
    // before and after.
    ASSERT_TRUE(file.setValue("General", "Debug", "3"));
    expectValues("ENG", "3", "2");
    // Both spellings of the key go, so the lookup finds nothing instead of FRA.
    ASSERT_TRUE(file.removeKey("general", "language"));
    expectValues("none", "3", "2");
    // Removes both sections of that name; otherwise the second one would now be the first match
    // and Debug would read 1.
    ASSERT_TRUE(file.removeSection("GENERAL"));
    expectValues("none", "none", "2");
    // The replaced lines must also reach the index, so Debug reads 4 and no longer 2.
    ASSERT_TRUE(file.setSectionLines("Other", {"Debug=4", "Echo=1"}));
    expectValues("none", "none", "4");
    EXPECT_EQ(file.keys("other"), (QStringList{"Debug", "Echo"}));
    EXPECT_EQ(file.sectionNames(), QStringList{"Other"});
}

TEST_F(PrivateProfileTest, IniFileChangesManyKeysInOneSave)
{
    platform::IniFile file(path());
    // The key names are three hex digits in capitals, so the loop ends with 299 under PN12B, and
    // 255 is stored under PN0FF.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(file.setValue("Parameters", QString("Pn%1").arg(i, 3, 16, QChar('0')).toUpper(),
                                  QString::number(i)));
    ASSERT_TRUE(file.setValue("ProjectInfo", "Name", "Axis 1"));
    // Changes stay in memory until save(), so not even an empty file exists yet.
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_TRUE(file.save());

    // A second object reads the file from disk, so the checks below do not depend on what the
    // first one still holds.
    platform::IniFile reread(path());
    EXPECT_EQ(reread.sectionNames(), (QStringList{"Parameters", "ProjectInfo"}));
    EXPECT_EQ(reread.keys("PARAMETERS").size(), 300);
    EXPECT_EQ(reread.stringValue("parameters", "PN12B"), "299");
    EXPECT_EQ(reread.intValue("Parameters", "Pn0FF", 0), 255);
    EXPECT_EQ(get("ProjectInfo", "Name"), "Axis 1");
}

} // namespace
