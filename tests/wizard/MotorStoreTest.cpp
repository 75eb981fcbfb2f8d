/*
 * Checks the folder tree that holds motor files, one subfolder of Motors per series, and the facts
 * read from a motor file's contents. The fixture gives each test a temporary folder with a store
 * on it; write fills it, and the listing, naming and trait functions read it from disk. Folder and
 * file names are matched in any letter case and keep the spelling they have on disk.
 */
#include "wizard/MotorStore.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wizard;

namespace {

class MotorStoreTest : public ::testing::Test
{
protected:
    // Makes the parent folders first, since QFile does not create them. A failed ASSERT_TRUE
    // leaves just this helper, not the test that called it.
    void write(const QString& name, const QByteArray& contents = "[Parameters]\r\nPn190=0x0102\r\n")
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QTemporaryDir folder;
    // Declared after folder because its initialiser uses the folder's path, and members are
    // initialised in order of declaration.
    MotorStore store{folder.path()};
};

QStringList names(const std::vector<MotorModel>& models)
{
    QStringList list;
    for (const MotorModel& model : models)
        list << model.name + " <" + model.fileName + ">";
    return list;
}

} // namespace

TEST_F(MotorStoreTest, SeriesAndModelsAreListedWithTheirOwnFileNames)
{
    write("Motors/B/x.zbm");
    write("Motors/a/y.ZBM");
    write("Motors/a/A.B.zbm");
    write("Motors/a/readme.txt");
    // Three entries must stay out of the lists: a file with nothing before the extension, a folder
    // with the extension, and a file directly in Motors, which belongs to no series.
    write("Motors/a/.zbm");
    QDir().mkpath(folder.filePath("Motors/a/sub.zbm"));
    write("Motors/notes.zbm");

    EXPECT_EQ(store.SeriesNames(), (QStringList{"a", "B"}));
    EXPECT_EQ(names(store.Models("a")), (QStringList{"A.B <A.B.zbm>", "y <y.ZBM>"}));
    EXPECT_EQ(names(store.Models("A")), names(store.Models("a"))); // the series folder in any case
    EXPECT_TRUE(store.Models("missing").empty());
    EXPECT_EQ(store.MotorFilePath("a", "A.B.zbm"), store.MotorsFolder() + "a/A.B.zbm");
}

TEST_F(MotorStoreTest, ANewMotorTakesTheNameOfAnExistingFileOfAnyCase)
{
    write("Motors/a/y.ZBM");
    EXPECT_EQ(store.NewMotorFilePath("A", "Y"), store.MotorsFolder() + "a/y.ZBM");
    EXPECT_EQ(store.NewMotorFilePath("a", "z"), store.MotorsFolder() + "a/z.zbm");
    // The part after the dot belongs to the name, so .zbm is appended and does not replace .2.
    EXPECT_EQ(store.NewMotorFilePath("C", "m.2"), store.MotorsFolder() + "C/m.2.zbm");
}

TEST_F(MotorStoreTest, TheMotorsFolderIsCreatedWhenMissing)
{
    EXPECT_TRUE(store.SeriesNames().isEmpty());
    EXPECT_TRUE(store.CreateMotorsFolder());
    EXPECT_TRUE(QFileInfo(store.MotorsFolder()).isDir());
    EXPECT_TRUE(store.CreateMotorsFolder());
    EXPECT_EQ(store.WizardFilePath(), folder.path() + "/Wizard.zbw");
}

TEST(MotorNames, NamesThatCannotNameAFileOfTheStoreAreRefused)
{
    // Separators and the dot names could lead out of the series folder; the other refused
    // characters are not allowed in Windows file names.
    const std::pair<const char*, bool> cases[] = {
        {"QRS", true},   {"QRS 200.1", true}, {"", false},     {".", false},   {"..", false},
        {"../x", false}, {"a/b", false},      {"a\\b", false}, {"a:b", false}, {"a*", false},
        {"a?", false},   {"a\"b", false},     {"a<b>", false}, {"a|b", false}, {"a\tb", false},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(IsValidMotorName(name), valid) << name;
}

TEST_F(MotorStoreTest, AutoSettingAndPn190TellKindAndEncoder)
{
    struct Case
    {
        const char* name;
        QByteArray contents;
        int kind;
        int serial;
    };
    // SerialMotor=1 outranks Pn190: the first case is linear and serial despite 0x0102. Otherwise
    // a six-character Pn190 decides, and failing that the motor is rotary, kind 1, and not serial.
    const Case cases[] = {
        {"serial linear by AutoSetting",
         "[AutoSetting]\nSerialMotor=1\nLinear=1\n[Parameters]\nPn190=0x0102\n", 2, 1},
        {"serial rotary by AutoSetting", "[AutoSetting]\nSerialMotor=1\n", 1, 1},
        {"Linear alone does not count", "[AutoSetting]\nLinear=1\n[Parameters]\nPn190=0x0102\n", 1, 0},
        {"only 1 means yes", "[autosetting]\nserialmotor=yes\n", 1, 0},
        {"rotary A quad B", "[Parameters]\nPn190=0x0102\n", 1, 0},
        {"linear Quarvel Serial", "[Parameters]\nPn190=0x0003\n", 2, 1},
        {"Pn190 not six characters", "[Parameters]\nPn190=0x003\n", 1, 0},
        {"no Pn190", "[Parameters]\n", 1, 0},
    };
    for (const Case& c : cases) {
        write("motor.zbm", c.contents);
        const MotorTraits traits = ReadMotorTraits(folder.filePath("motor.zbm"));
        EXPECT_EQ(traits.MotorKind(), c.kind) << c.name;
        EXPECT_EQ(traits.SerialEncoder(), c.serial) << c.name;
    }
    const MotorTraits missing = ReadMotorTraits(folder.filePath("none.zbm"));
    EXPECT_EQ(missing.MotorKind(), 1);
    EXPECT_EQ(missing.SerialEncoder(), 0);
}

TEST(MotorPn190, FileDigitsGoIntoTheMapValue)
{
    struct Case
    {
        const char* map;
        const char* file;
        std::optional<QString> merged;
    };
    // The file's leading digit wins unless it is 0: 0x0102 keeps the map's 1 and gives 0x1102,
    // while 0x2003 brings its own 2. A 0 in the third digit from the right does replace the map's
    // 1. A malformed map value counts as 0x0000; a malformed file value gives no result.
    const Case cases[] = {
        {"0x1000", "0x0102", "0x1102"},     {"0x1000", "0x2003", "0x2003"},
        {"0x0102", "0x0003", "0x0003"},     {"0x", "0x0102", "0x0102"},
        {"0x0x12", "0x0102", "0x0102"},     {"0x1000", "0x103", std::nullopt},
        {"0x1000", "0xZZ02", std::nullopt}, {"0x1000", "120102", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergedPn190(c.map, c.file), c.merged) << c.map << " " << c.file;
}
