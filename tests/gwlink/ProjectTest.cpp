// Projects through the library calls: entries, claims, and files shared by running instances.
#include "GwlinkTestSupport.h"

#include "gwlink/ProjectFile.h"

#include "platform/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

// A well-formed configuration with several sections, used by add() when a test does not care about
// the contents.
constexpr const char* DirectConfig =
    "[DEV]GATE:FALSE;REMOTE:TRUE;CPU:CPU1;DEV:COMPOWAYFDEVICE;[NET]NET:CompowayF;"
    "TMO:2000;FRAME:512;[DRVR]PORT:COM1,9600,Even,7,1;";

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the file in place and not through the library, as another program would. The bytes
// are flushed when file is destroyed at the end of the function. ASSERT_TRUE returns only from
// this helper, not from the test calling it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Each test gets its own temporary folder, and the sessions within a test meet in the files there.
// Sessions are locals of the test body, so they end before the folder is removed.
class ProjectTest : public ::testing::Test
{
protected:
    std::string path(const char* name = "QTDIRECT.gwp") const
    {
        return m_folder.filePath(name).toStdString();
    }

    // A failed open is recorded but does not stop the test; the mode decides whether a missing
    // file is created.
    std::uint16_t open(GwlSession* session, const char* name = "QTDIRECT.gwp",
                       unsigned mode = GWL_OPEN_ALWAYS)
    {
        std::uint16_t project = 0;
        EXPECT_EQ(resultText(gwlOpenProject(session, nullptr, path(name).c_str(), mode, &project)),
                  resultText(GWL_OK));
        return project;
    }

    // Returns the id that the library gave the new entry; the calls that change or read an entry
    // take this id.
    static std::string add(GwlSession* session, std::uint16_t project, const char* name,
                           const char* config = DirectConfig)
    {
        char id[GWL_ID_SIZE] = {};
        EXPECT_EQ(resultText(gwlAddPlc(session, project, name, config, ".", id, sizeof id)),
                  resultText(GWL_OK))
            << name;
        return id;
    }

    // Looks the name up first because gwlReadPlc takes an id. A null buffer with size 0 leaves out
    // the name and the path. The text for a missing entry is no valid configuration, so it cannot
    // be mistaken for one.
    static std::string config(GwlSession* session, std::uint16_t project, const char* name)
    {
        char id[GWL_ID_SIZE] = {};
        char config[GWL_CONFIG_SIZE] = {};
        if (gwlFailed(gwlFindPlc(session, project, id, name, sizeof id)))
            return "<missing>";
        EXPECT_EQ(gwlReadPlc(session, project, id, nullptr, 0, config, sizeof config, nullptr, 0), GWL_OK);
        return config;
    }

    // Returns the names in the order in which the library lists them, which the tests compare as
    // well.
    static QStringList names(GwlSession* session, std::uint16_t project)
    {
        QStringList found;
        EXPECT_EQ(gwlEnumPlcs(
                      session, project,
                      [](const char*, const char* name, const char*, const char*, void* user) {
                          static_cast<QStringList*>(user)->append(QString::fromLatin1(name));
                          // Returning 1 lets the enumeration go on to the next entry.
                          return 1;
                      },
                      &found),
                  GWL_OK);
        return found;
    }

    static std::uint16_t status(GwlSession* session, std::uint16_t project, const char* name)
    {
        // Starts at a value the tests do not expect, because 0 is a real answer: the entry exists
        // and no one has claimed it.
        std::uint16_t status = 0xFFFF;
        EXPECT_EQ(gwlGetPlcStatus(session, project, name, &status), GWL_OK) << name;
        return status;
    }

    QTemporaryDir m_folder;
};

TEST_F(ProjectTest, SessionReportsItsVersionAndRefusesOtherThreads)
{
    std::uint32_t version = 0;
    EXPECT_EQ(gwlGetVersion(&version), GWL_OK);
    // A lower bound, so a library with a higher version number passes too.
    EXPECT_GE(version, 0x20003u);

    TestSession session;
    const std::uint16_t project = open(session.get());
    std::uint32_t count = 99;
    EXPECT_EQ(gwlGetPlcCount(nullptr, project, &count), gwlError(GWL_CLASS_CALL, GWL_CALL_BAD_SESSION));
    // One above the only number handed out, so the session does not know it.
    EXPECT_EQ(gwlGetPlcCount(session.get(), std::uint16_t(project + 1), &count),
              gwlError(GWL_CLASS_CALL, GWL_CALL_BAD_PROJECT));
    GwlResult fromOtherThread = GWL_OK;
    // The temporary thread is joined within the statement, so its result is written before it is
    // read below.
    std::thread([&] { fromOtherThread = gwlGetPlcCount(session.get(), project, &count); }).join();
    EXPECT_EQ(fromOtherThread, gwlError(GWL_CLASS_CALL, GWL_CALL_WRONG_THREAD));
}

TEST_F(ProjectTest, OpenModes)
{
    TestSession session;
    std::uint16_t project = 0;
    EXPECT_EQ(gwlOpenProject(session.get(), nullptr, path().c_str(), GWL_OPEN_EXISTING, &project),
              gwlError(GWL_CLASS_PROJECT, GWL_PROJECT_NOT_FOUND));
    // GWL_OPEN_EXISTING must not leave a new file behind when it fails.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path())));
    EXPECT_EQ(gwlOpenProject(session.get(), nullptr, path().c_str(), 3, &project),
              gwlError(GWL_CLASS_CALL, GWL_CALL_BAD_ARGUMENT));

    ASSERT_EQ(gwlOpenProject(session.get(), nullptr, path().c_str(), GWL_OPEN_ALWAYS, &project), GWL_OK);
    EXPECT_NE(project, 0);
    std::uint32_t count = 99;
    EXPECT_EQ(gwlGetPlcCount(session.get(), project, &count), GWL_OK);
    EXPECT_EQ(count, 0u);
    // The new project is written to disk at once, as a signature line without entries.
    EXPECT_EQ(fileBytes(QString::fromStdString(path())), "GWLINK PROJECT 1\n");

    // GWL_OPEN_ALWAYS creates a missing file but not a missing folder.
    const std::string inMissingFolder = m_folder.filePath("missing/QTREMOTE.gwp").toStdString();
    EXPECT_EQ(gwlOpenProject(session.get(), nullptr, inMissingFolder.c_str(), GWL_OPEN_ALWAYS, &project),
              gwlError(GWL_CLASS_PROJECT, GWL_PROJECT_WRITE_FAILED));
}

TEST_F(ProjectTest, EntriesRoundTripThroughTheFile)
{
    TestSession first;
    const std::uint16_t project = open(first.get());
    EXPECT_EQ(add(first.get(), project, "DIRECT"), "1");
    EXPECT_EQ(add(first.get(), project, "DIRECT1"), "2");
    EXPECT_EQ(add(first.get(), project, "Default", "[ADDRESS]DA1:1;[NET]NET:SPMA;"), "3");

    char changed[GWL_CONFIG_SIZE] = {};
    std::strcpy(changed, DirectConfig);
    // Edits the configuration inside the buffer, so it needs the full buffer size and not the
    // length of the text.
    ASSERT_EQ(gwlSetConfigValue(changed, sizeof changed, "CompoWayF", "NodeNumber", "3"), GWL_OK);
    EXPECT_EQ(gwlChangePlc(first.get(), project, "2", nullptr, changed, nullptr), GWL_OK);
    // Renames entry 3. The empty configuration means no change, so its old one must still be there
    // when it is read back under the new name.
    EXPECT_EQ(gwlChangePlc(first.get(), project, "3", "Gateway", "", nullptr), GWL_OK);
    // Deleted by a name in other case than it was added with; names are matched without regard to
    // case.
    EXPECT_EQ(gwlDeletePlc(first.get(), project, "direct"), GWL_OK);
    // Ended before the second session opens the project, so whatever that one finds has come from
    // the file.
    first.end();

    TestSession second;
    const std::uint16_t reopened = open(second.get(), "QTDIRECT.gwp", GWL_OPEN_EXISTING);
    EXPECT_EQ(names(second.get(), reopened), (QStringList{"DIRECT1", "Gateway"}));
    EXPECT_EQ(config(second.get(), reopened, "DIRECT1"), changed);
    EXPECT_EQ(config(second.get(), reopened, "gateway"), "[ADDRESS]DA1:1;[NET]NET:SPMA;");

    char name[GWL_NAME_SIZE] = {};
    char entryPath[GWL_PATH_SIZE] = {};
    EXPECT_EQ(
        gwlReadPlc(second.get(), reopened, "3", name, sizeof name, nullptr, 0, entryPath, sizeof entryPath),
        GWL_OK);
    EXPECT_STREQ(name, "Gateway");
    EXPECT_STREQ(entryPath, ".");
    // Gateway needs 8 bytes with its NUL, so a buffer of 4 is refused and not filled with a
    // cut-off name.
    EXPECT_EQ(gwlReadPlc(second.get(), reopened, "3", name, 4, nullptr, 0, nullptr, 0),
              gwlError(GWL_CLASS_CALL, GWL_CALL_BUFFER_TOO_SMALL));
    // Entry 1 was deleted above. The others keep their ids, so 1 must not lead to a neighbour.
    EXPECT_EQ(gwlReadPlc(second.get(), reopened, "1", name, sizeof name, nullptr, 0, nullptr, 0),
              gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_NOT_FOUND));
}

TEST_F(ProjectTest, EmptyConfigurationChangesNothingAndSaysSo)
{
    TestSession session;
    const std::uint16_t project = open(session.get());
    add(session.get(), project, "Default");
    const QByteArray before = fileBytes(QString::fromStdString(path()));
    const char empty[GWL_CONFIG_SIZE] = {};
    // A null name and path also mean no change. The call has its own result for this, apart from
    // GWL_OK, and the file must stay the same byte for byte.
    EXPECT_EQ(gwlChangePlc(session.get(), project, "1", nullptr, empty, nullptr), GWL_UNCHANGED);
    EXPECT_EQ(fileBytes(QString::fromStdString(path())), before);
}

// name labels the case in the test output; the next three fields are the arguments of gwlAddPlc.
struct AddCase
{
    const char* name;
    std::string entryName;
    std::string config;
    std::string entryPath;
    GwlResult result;
};

// WithParamInterface is used because ProjectTest already derives from Test; TestWithParam would
// bring in a second Test base.
class ProjectAdd : public ProjectTest, public ::testing::WithParamInterface<AddCase>
{};

TEST_P(ProjectAdd, RefusedEntriesLeaveTheFileAlone)
{
    const AddCase& c = GetParam();
    TestSession session;
    const std::uint16_t project = open(session.get());
    // Gives the duplicate name case something to collide with, and the refused cases a file with
    // an entry that must survive.
    add(session.get(), project, "Default");
    const QByteArray before = fileBytes(QString::fromStdString(path()));
    char id[GWL_ID_SIZE] = "x";
    EXPECT_EQ(resultText(gwlAddPlc(session.get(), project, c.entryName.c_str(), c.config.c_str(),
                                   c.entryPath.c_str(), id, sizeof id)),
              resultText(c.result));
    // The cases at the permitted limits succeed and change the file, so only refusals are
    // compared.
    if (c.result != GWL_OK) {
        EXPECT_EQ(fileBytes(QString::fromStdString(path())), before);
    }
}

// The limits are tried from both sides. A name may have 33 characters but not 34. The prefix [A]B:
// has 5 characters, so 4090 more make an accepted 4095 and 4091 more a refused 4096. DEFAULT
// collides with Default because case does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectAdd,
    ::testing::Values(
        AddCase{"NameOf33", std::string(33, 'N'), "", ".", GWL_OK},
        AddCase{"LongestConfig", "Long", "[A]B:" + std::string(4090, 'v'), ".", GWL_OK},
        AddCase{"NameOf34", std::string(34, 'N'), "", ".", gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_BAD_NAME)},
        AddCase{"EmptyName", "", "", ".", gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_BAD_NAME)},
        AddCase{"NameWithLineBreak", "A\nB", "", ".", gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_BAD_NAME)},
        AddCase{"ExistingNameOtherCase", "DEFAULT", "", ".", gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_EXISTS)},
        AddCase{"ConfigTooLong", "Long", "[A]B:" + std::string(4091, 'v'), ".",
                gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_TOO_LONG)},
        AddCase{"MalformedConfig", "Bad", "[NET", ".", gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED)},
        AddCase{"PathTooLong", "Far", "", std::string(255, 'p'),
                gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_BAD_PATH)}),
    [](const auto& info) { return std::string(info.param.name); });

// Two running instances on one direct project: each claims its own entry.
TEST_F(ProjectTest, TwoSessionsClaimSeparateEntries)
{
    // Both sessions live in this one process, so a claim has to tell sessions apart and not just
    // processes.
    TestSession first;
    TestSession second;
    const std::uint16_t a = open(first.get());
    add(first.get(), a, "DIRECT");
    add(first.get(), a, "DIRECT1");

    const std::uint16_t b = open(second.get());
    // The same entry seen from both sides: claimed for the session that did not add it, own for
    // the one that did.
    EXPECT_EQ(status(second.get(), b, "DIRECT1"), GWL_STATUS_CLAIMED);
    EXPECT_EQ(status(first.get(), a, "DIRECT1"), GWL_STATUS_OWN);
    EXPECT_EQ(gwlDeletePlc(second.get(), b, "DIRECT1"), gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_CLAIMED));
    // Id 2 is DIRECT1, the second entry added. Renaming is refused like deleting, so a claim
    // covers changes of any kind tried here.
    EXPECT_EQ(gwlChangePlc(second.get(), b, "2", "DIRECT9", nullptr, nullptr),
              gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_CLAIMED));
    // Asked before the entry exists: an unknown name is an error and not a status of 0.
    std::uint16_t notThereYet = 0;
    EXPECT_EQ(gwlGetPlcStatus(second.get(), b, "DIRECT2", &notThereYet),
              gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_NOT_FOUND));
    add(second.get(), b, "DIRECT2");

    // Each sees the other's entry; the template stays changeable by both.
    EXPECT_EQ(names(first.get(), a), (QStringList{"DIRECT", "DIRECT1", "DIRECT2"}));
    EXPECT_EQ(status(first.get(), a, "DIRECT2"), GWL_STATUS_CLAIMED);
    // The first session added entry 1 as well, yet the second may change it: DIRECT is not held by
    // a claim as DIRECT1 is. The first then reads the new text without reopening the project.
    EXPECT_EQ(gwlChangePlc(second.get(), b, "1", nullptr, "[NET]TMO:500;", nullptr), GWL_OK);
    EXPECT_EQ(config(first.get(), a, "DIRECT"), "[NET]TMO:500;");

    // The first instance ends: its entry is free, the second's stays claimed.
    EXPECT_EQ(gwlDeletePlc(first.get(), a, "DIRECT1"), GWL_OK);
    first.end();
    EXPECT_EQ(names(second.get(), b), (QStringList{"DIRECT", "DIRECT2"}));
    // The entry outlives the session that added it, with no claim on it, and the second session
    // can delete it.
    EXPECT_EQ(status(second.get(), b, "DIRECT"), 0);
    EXPECT_EQ(gwlDeletePlc(second.get(), b, "DIRECT"), GWL_OK);
    EXPECT_EQ(status(second.get(), b, "DIRECT2"), GWL_STATUS_OWN);
}

TEST_F(ProjectTest, RenamedOwnEntryKeepsItsClaim)
{
    TestSession first;
    TestSession second;
    const std::uint16_t a = open(first.get());
    const std::uint16_t b = open(second.get());
    add(first.get(), a, "X");
    // The claim must follow the entry from X to Y. A claim left behind under X would stop the
    // second session from adding an entry of that name below.
    EXPECT_EQ(gwlChangePlc(first.get(), a, "1", "Y", nullptr, nullptr), GWL_OK);
    EXPECT_EQ(status(second.get(), b, "Y"), GWL_STATUS_CLAIMED);
    EXPECT_EQ(status(first.get(), a, "Y"), GWL_STATUS_OWN);
    // The old name is free again, and the new entry X belongs to the second session while Y stays
    // with the first.
    add(second.get(), b, "X");
    EXPECT_EQ(status(first.get(), a, "X"), GWL_STATUS_CLAIMED);
}

TEST_F(ProjectTest, ClosingTheProjectReleasesItsClaims)
{
    TestSession first;
    TestSession second;
    std::uint16_t a = open(first.get());
    const std::uint16_t b = open(second.get());
    add(first.get(), a, "DIRECT1");
    EXPECT_EQ(status(second.get(), b, "DIRECT1"), GWL_STATUS_CLAIMED);
    EXPECT_EQ(gwlCloseProject(first.get(), a), GWL_OK);
    // The session is still running here, so it is closing the project that gives up the claim; the
    // entry itself remains.
    EXPECT_EQ(status(second.get(), b, "DIRECT1"), 0);
    // The number is invalid after the first close, so a second close fails.
    EXPECT_EQ(gwlCloseProject(first.get(), a), gwlError(GWL_CLASS_CALL, GWL_CALL_BAD_PROJECT));
    // QDir::Hidden is needed because entryList otherwise leaves hidden files out and could miss a
    // claim that remained.
    EXPECT_TRUE(QDir(m_folder.path()).entryList({"*.claim"}, QDir::Hidden | QDir::Files).isEmpty());
}

// While a session has the project open, the program's in-use test sees it open, also after the
// file was replaced by a write.
TEST_F(ProjectTest, OpenProjectIsInUseForOtherInstances)
{
    const QString file = QString::fromStdString(path("QTREMOTE0.gwp"));
    TestSession session;
    const std::uint16_t project = open(session.get(), "QTREMOTE0.gwp");
    EXPECT_TRUE(IsFileInUse(file, false));
    // Adding an entry replaces the file. A hold on the former file would say nothing about the one
    // now under this path, so the session has to hold the new one too.
    add(session.get(), project, "Default");
    EXPECT_TRUE(IsFileInUse(file, false));
    EXPECT_EQ(gwlCloseProject(session.get(), project), GWL_OK);
    // Shows that the earlier answers came from the open project and not from the file merely
    // existing.
    EXPECT_FALSE(IsFileInUse(file, false));
}

TEST_F(ProjectTest, FileDamagedByAnotherProgramIsRefusedAndKept)
{
    TestSession session;
    const std::uint16_t project = open(session.get());
    add(session.get(), project, "Default");
    const QByteArray damaged = "GWLINK PROJECT 1\n[PLC]\nId=1\nName=Default\nConfig=[NET\n";
    // The damage is done while the project is open, so the next calls notice it only if they read
    // the file again and do not answer from memory. The fault is the section bracket that is not
    // closed.
    writeBytes(QString::fromStdString(path()), damaged);

    std::uint32_t count = 99;
    EXPECT_EQ(gwlGetPlcCount(session.get(), project, &count),
              gwlError(GWL_CLASS_PROJECT, GWL_PROJECT_CORRUPT));
    // The count is set to 0 on failure too; the 99 from above shows that the call wrote it.
    EXPECT_EQ(count, 0u);
    char id[GWL_ID_SIZE];
    EXPECT_EQ(gwlAddPlc(session.get(), project, "Other", "", ".", id, sizeof id),
              gwlError(GWL_CLASS_PROJECT, GWL_PROJECT_CORRUPT));
    // An entry added to a file that cannot be read would replace what is left of it, so the add
    // must fail without writing.
    EXPECT_EQ(fileBytes(QString::fromStdString(path())), damaged);

    std::uint16_t again = 0;
    // GWL_OPEN_ALWAYS creates a project only where there is none; it must not put an empty one in
    // place of a damaged file.
    EXPECT_EQ(gwlOpenProject(session.get(), nullptr, path().c_str(), GWL_OPEN_ALWAYS, &again),
              gwlError(GWL_CLASS_PROJECT, GWL_PROJECT_CORRUPT));
}

// Writers in two sessions at once lose none of each other's entries.
TEST_F(ProjectTest, ConcurrentWritersLoseNothing)
{
    constexpr int PerWriter = 40;
    const std::string file = path();
    // Each writer starts its own session, because a session refuses calls from another thread. The
    // lambda returns nothing, as the ASSERT macros require, and a failed one ends just that
    // writer.
    auto writeEntries = [&file](const char* prefix) {
        TestSession session;
        std::uint16_t project = 0;
        ASSERT_EQ(gwlOpenProject(session.get(), nullptr, file.c_str(), GWL_OPEN_ALWAYS, &project), GWL_OK);
        for (int i = 0; i < PerWriter; ++i) {
            char id[GWL_ID_SIZE];
            // The prefix keeps the names apart, A0 to A39 and B0 to B39, so no add fails because a
            // name exists.
            const std::string name = prefix + std::to_string(i);
            ASSERT_EQ(gwlAddPlc(session.get(), project, name.c_str(), "", ".", id, sizeof id), GWL_OK);
        }
    };
    std::thread other(writeEntries, "B");
    // The second writer runs on the test's own thread, at the same time as the first.
    writeEntries("A");
    other.join();

    TestSession reader;
    const std::uint16_t project = open(reader.get());
    const QStringList found = names(reader.get(), project);
    // 40 entries from each writer make 80. If a writer saved entries it had read before the
    // other's last write, some would be gone.
    EXPECT_EQ(found.size(), 2 * PerWriter);
    EXPECT_TRUE(found.contains("A0") && found.contains("B39"));
}

// A reader of the file sees the old or the new project, never a part of one.
TEST_F(ProjectTest, ReadersNeverSeeAPartialFile)
{
    const QString file = QString::fromStdString(path());
    TestSession session;
    // Opened before the reader starts, so a whole project is already there for its first read.
    const std::uint16_t project = open(session.get());
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    std::atomic<int> damaged{0};
    std::thread reader([&] {
        while (writing) {
            QFile copy(file);
            // Failing to open the file is not counted as damage; the reader just tries again.
            if (!copy.open(QIODevice::ReadOnly))
                continue;
            // The parser refuses a damaged text as a whole, so a file cut off within a line or
            // field shows up as a failed result.
            if (gwlFailed(gwlink::project_file::parse(copy.readAll()).result))
                ++damaged;
            ++reads;
        }
    });
    // Long configurations make each write bigger: after 60 entries the file holds over 180 KB,
    // which gives the reader more chance to meet a write in progress.
    const std::string longConfig = "[DEV]DEV:" + std::string(3000, 'x') + ";";
    for (int i = 0; i < 60; ++i) {
        const std::string name = "Entry" + std::to_string(i);
        add(session.get(), project, name.c_str(), longConfig.c_str());
    }
    // The reader leaves its loop on this flag. It must be joined before the locals it refers to go
    // out of scope, and before the counts are compared.
    writing = false;
    reader.join();
    // Without one completed read, a damage count of 0 would prove nothing.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(damaged, 0);
    QStringList leftOver = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden);
    // The project, its lock file and the claims may be there while the session is open. Anything
    // else would be left over from the writes.
    leftOver.removeIf([](const QString& name) {
        return name == "QTDIRECT.gwp" || name == ".QTDIRECT.gwp.lock" || name.endsWith(".claim");
    });
    EXPECT_TRUE(leftOver.isEmpty()) << leftOver.join(' ').toStdString();
}

// A second process claims an entry and then dies without a word.
TEST_F(ProjectTest, ClaimOfAnInstanceThatDiedIsReleased)
{
    QProcess instance;
    // Starts from the current environment, so the child keeps the settings this process runs with
    // and gains just the two variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("GWLINK_TEST_PROJECT", QString::fromStdString(path()));
    environment.insert("GWLINK_TEST_ENTRY", "DIRECT1");
    instance.setProcessEnvironment(environment);
    // Starts this same test program again, limited by the filter to the one disabled test that
    // plays the other instance.
    instance.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=ProjectInstance.DISABLED_ClaimAndWait"});
    QByteArray output;
    // Waits up to 300 times 100 ms, about 30 seconds, and stops as soon as the line is seen. The
    // output is collected because the line may arrive in pieces or after the test framework's own
    // lines.
    for (int i = 0; i < 300 && !output.contains("claimed DIRECT1"); ++i) {
        instance.waitForReadyRead(100);
        output += instance.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("claimed DIRECT1")) << output.toStdString();

    TestSession session;
    const std::uint16_t project = open(session.get());
    EXPECT_EQ(status(session.get(), project, "DIRECT1"), GWL_STATUS_CLAIMED);
    EXPECT_EQ(gwlDeletePlc(session.get(), project, "DIRECT1"), gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_CLAIMED));

    // kill() gives the process no chance to end its session, so the claim has to be recognised as
    // dead without its owner's help.
    instance.kill();
    // The claim counts as held while the process lives, so its end is awaited before the status is
    // asked.
    ASSERT_TRUE(instance.waitForFinished(10000));
    EXPECT_EQ(status(session.get(), project, "DIRECT1"), 0);
    EXPECT_EQ(gwlDeletePlc(session.get(), project, "DIRECT1"), GWL_OK);
    // The dead instance's claim file must be gone too, not merely ignored.
    EXPECT_TRUE(QDir(m_folder.path()).entryList({"*.claim"}, QDir::Hidden | QDir::Files).isEmpty());
}

// Run by ClaimOfAnInstanceThatDiedIsReleased in a process of its own.
TEST(ProjectInstance, DISABLED_ClaimAndWait)
{
    const QByteArray file = qgetenv("GWLINK_TEST_PROJECT");
    const QByteArray entry = qgetenv("GWLINK_TEST_ENTRY");
    // Without the variables there is no parent waiting, as when someone runs all disabled tests,
    // so the test skips itself.
    if (file.isEmpty() || entry.isEmpty())
        GTEST_SKIP() << "runs only as the other instance";
    GwlSession* session = nullptr;
    std::uint16_t project = 0;
    char id[GWL_ID_SIZE];
    ASSERT_EQ(gwlStartSession(&session), GWL_OK);
    ASSERT_EQ(gwlOpenProject(session, nullptr, file.constData(), GWL_OPEN_ALWAYS, &project), GWL_OK);
    ASSERT_EQ(gwlAddPlc(session, project, entry.constData(), "", ".", id, sizeof id), GWL_OK);
    // The parent waits for this very text, so it is printed only once the entry has been added and
    // claimed.
    std::printf("claimed %s\n", entry.constData());
    // Output to a pipe is buffered; without the flush the line could stay here while the parent
    // waits in vain.
    std::fflush(stdout);
    // The limit also ends the process by itself if the parent fails before it gets to the kill.
    QThread::sleep(30); // until killed
    gwlEndSession(session);
}

} // namespace
