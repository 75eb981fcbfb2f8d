// Tools > Autotuning of the whole program against the simulated drive: the options window, the warning,
// the run window with the drive tuning, and the tuned values in the parameters grid and on the drive.
#include "TuningDriveFixture.h"

#include "controls/PictureEx.h"
#include "controls/TextLabel.h"
#include "trace/ChartsView.h"
#include "trace/TraceAcquisition.h"
#include "trace/TraceEntryCheck.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using tuning::CAutotuningDlg;
using tuning::CAutotuningRunDlg;

const QStringList kTuningReads = {"W0001900000", "W0085160000", "W000F070000", "W000F0C0000", "W000F150000"};
const QStringList kRunRows = {"Pn1A4", "Pn1A5", "Pn1A9", "Pn1AA", "Pn1AB", "Pn1AC", "Pn1BB", "Pn1BD"};

// The run window's status is drawn as an error (a refusal, a failed store), not in the colour of success.
bool statusShownAsError(const CAutotuningRunDlg& run)
{
    return run.StatusLabel()->currentTextColor() == QColor(Qt::red);
}

// A cancelled tuning leaves the tuned rows on the drive as they were before it.
void expectRunRowsAsBefore(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    for (const QString& key : kRunRows) {
        const QString address = "0" + key.right(3);
        EXPECT_EQ(after.value(address), before.value(address)) << "cancelled: " << key.toStdString();
    }
}

TEST_F(TuningDrive, AutoSelectFineTuningWritesTheComputedValuesThenTheDriveTunesAndStores)
{
    // A poll is due whenever the line is free, as on a busy machine: none goes between the run's requests.
    pollingIntervalMs = 1;
    startOnLine();
    const qsizetype before = requests().size();
    chooseOptions(true);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    QMap<QString, QString> runValues;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        ASSERT_TRUE(waitFor(
            [&] {
                for (int row = 1; row <= 8; ++row)
                    if (run.Grid()->GetCellText(row, CAutotuningRunDlg::ColStatus) != "Tuned")
                        return false;
                return run.GetDlgItem(fw::IDOK)->isEnabled();
            },
            kTuningTimeout))
            << requests().mid(before).join(' ').right(400).toStdString();
        EXPECT_EQ(run.StatusLabel()->text(),
                  "Autotuning process ended successfully. Click OK to save values");
        for (int row = 1; row <= 8; ++row)
            runValues[run.Grid()->GetCellText(row, 0)] =
                run.Grid()->GetCellText(row, CAutotuningRunDlg::ColValue);
        click(dialog, fw::IDOK);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"WARNING: The motor is about to move.\n Do you want to continue ?"});

    const QStringList sent = requests().mid(before);
    const qsizetype start = sent.indexOf("N06005B01");
    ASSERT_GE(start, 0) << sent.join(' ').toStdString();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const QString& r) { return r.mid(5) == "540000"; }))
        << "the motion stops before the run window opens";
    QStringList reads;
    for (const QString& request : sent.mid(0, start))
        if (request.startsWith("W00") && kTuningReads.contains(request))
            reads << request;
    EXPECT_EQ(reads, kTuningReads);
    const qsizetype firstRead = sent.indexOf(kTuningReads.first());
    EXPECT_EQ(sent.mid(firstRead, start - firstRead).filter(QRegularExpression("^N01")), QStringList())
        << "no status poll between the run's reads and writes";
    const QStringList writes = tunedWrites(before);
    ASSERT_EQ(writes.size(), 29);
    EXPECT_LT(sent.indexOf("W01" + writes.last()), start) << "the start follows the last write";
    EXPECT_TRUE(writes.contains("01030064")) << "the inertia ratio read (100 %)";
    expectWrittenValuesEverywhere(writes, kRunRows + QStringList{"Pn103"});

    // The drive tuned the eight rows: the run window showed its values; OK stored them.
    const QMap<QString, QString> onDrive = registers();
    for (const QString& key : kRunRows)
        EXPECT_EQ(runValues.value(key).toUInt(), onDrive.value("0" + key.right(3)).toUInt(nullptr, 16))
            << key.toStdString();
    EXPECT_EQ(onDrive.value("0103"), "00C8") << "the drive found the load's inertia ratio (200 %)";
    EXPECT_TRUE(waitFor([this] { return requests().contains("N06005B06"); })) << "OK stores";
    EXPECT_TRUE(requests().contains("N06005C")) << "the progress was asked for";
    EXPECT_TRUE(waitFor([this] { return drive->transcript().join(' ').contains("N0100B4"); }))
        << "the store, reported on the next status request, ended the window";
    EXPECT_TRUE(morePolls());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
}

// The store of the fine tuning's values reads the parameters back (its window open, the main window
// enabled): Tools > Autotuning waits until the read has ended, as the tuning's requests would go under the
// read's request tag.
TEST_F(TuningDrive, AutotuningWaitsForTheParametersReadBackAfterTheStore)
{
    startOnLine();
    chooseOptions(true, "300");
    fw::interaction().answerNextMessageBox(fw::IDYES);
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return tuned(static_cast<CAutotuningRunDlg&>(dialog)); }, kTuningTimeout));
        control("delay 30"); // a read back slow enough to be seen
        click(dialog, fw::IDOK);
        closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    const auto autotuningEnabled = [this] {
        frame->commandRouter().UpdateAllCommands();
        return frame->commandRouter().action(res::ID_TOOLS_AUTOTUNING)->isEnabled();
    };
    ASSERT_TRUE(waitFor([&] { return !frame->Session().m_pProgressDlg.isNull(); }));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(autotuningEnabled());
    control("delay 0");
    ASSERT_TRUE(waitFor([&] { return frame->Session().m_pProgressDlg.isNull(); }, kTuningTimeout));
    EXPECT_TRUE(autotuningEnabled());
    EXPECT_TRUE(morePolls());
}

// A project opened from its file holds gains of its own. What the fine tuning writes, and what the drive
// tunes and stores on OK, are the drive's values: the parameters read back after the store show them, and
// no message offers the file's gains for download over them. A value of the file that the tuning does not
// touch keeps its value, marked, and is named; Save writes what the grid shows.
struct TunedOverFileCase
{
    const char* name;
    const char* userRatio; // empty: the drive selects the parameters and the computed values are written
    bool commandFilter;    // checked in the options window (writes Pn216)
};

class TuningDriveOverFile : public TuningDrive, public ::testing::WithParamInterface<TunedOverFileCase>
{};

TEST_P(TuningDriveOverFile, TheTunedValuesWinOverTheFilesGains)
{
    const TunedOverFileCase& c = GetParam();
    const QMap<QString, QString> fileValues = {{"Pn1A4", "100"},  {"Pn1A5", "101"},  {"Pn1A9", "102"},
                                               {"Pn1AA", "103"},  {"Pn1AB", "104"},  {"Pn1AC", "105"},
                                               {"Pn1BB", "1006"}, {"Pn1BD", "1007"}, {"Pn103", "150"},
                                               {"Pn216", "7"},    {"Pn201", "4000"}};
    QByteArray section = "[Parameters]\r\n";
    for (auto value = fileValues.begin(); value != fileValues.end(); ++value)
        section += (value.key() + "=" + value.value() + "\r\n").toLatin1();
    startOnLine({}, section);
    const QStringList tunedKeys = kRunRows + QStringList{"Pn103", "Pn216"};
    chooseOptions(true, QString::fromLatin1(c.userRatio), {}, c.commandFilter);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return tuned(static_cast<CAutotuningRunDlg&>(dialog)); }, kTuningTimeout));
        click(dialog, fw::IDOK);
        closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    // The read-back after the store ends with its message.
    ASSERT_TRUE(waitFor([&] { return fw::interaction().shownTexts().size() >= 2; }, kTuningTimeout));
    ASSERT_TRUE(waitFor([&] { return frame->Session().m_pProgressDlg.isNull(); }, kTuningTimeout));
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{"WARNING: The motor is about to move.\n Do you want to continue ?",
                           DriveSession::kEditsKeptText + " Pn201"}))
        << "no message offers the file's gains";

    const QMap<QString, QString> onDrive = registers();
    for (const QString& key : tunedKeys) {
        SCOPED_TRACE(key.toStdString());
        const parameters::ParameterRow& row = table->Row(table->FindRow(key));
        const uint driveValue = onDrive.value("0" + key.right(3)).toUInt(nullptr, 16);
        ASSERT_NE(fileValues.value(key).toUInt(), driveValue) << "the drive's value is not the file's";
        EXPECT_EQ(row.value.toUInt(), driveValue);
        EXPECT_TRUE(row.confirmed);
    }
    const parameters::ParameterRow& untouched = table->Row(table->FindRow("Pn201"));
    EXPECT_EQ(untouched.value, "4000");
    EXPECT_FALSE(untouched.confirmed);

    command(res::ID_FILE_SAVE_PROJECT);
    const QString path = folder->filePath("Project.VUZ");
    for (const QString& key : tunedKeys)
        EXPECT_EQ(GetPrivateProfileString("Parameters", key, "", 16, path).toUInt(),
                  onDrive.value("0" + key.right(3)).toUInt(nullptr, 16))
            << key.toStdString();
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn201", "", 16, path), "4000");
    EXPECT_TRUE(morePolls());
}

INSTANTIATE_TEST_SUITE_P(Modes, TuningDriveOverFile,
                         ::testing::Values(TunedOverFileCase{"AutoSelect", "", false},
                                           TunedOverFileCase{"UserParametersWithCommandFilter", "300", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TuningDrive, FastTuningWritesOnOkAndTheLastEchoEndsTheWindow)
{
    startOnLine();
    const qsizetype before = requests().size();
    chooseOptions(false);
    bool endedByTheWrites = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        ASSERT_TRUE(
            waitFor([&] { return static_cast<fw::Dialog&>(dialog).GetDlgItem(fw::IDOK)->isEnabled(); },
                    kTuningTimeout));
        EXPECT_TRUE(tunedWrites(before).isEmpty()) << "nothing is written before OK";
        click(dialog, fw::IDOK);
        // A second OK, by Return, while the values are written writes nothing more.
        EXPECT_FALSE(static_cast<fw::Dialog&>(dialog).GetDlgItem(fw::IDOK)->isEnabled());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &enter);
        endedByTheWrites = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    EXPECT_TRUE(endedByTheWrites);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << "no warning for the fast tuning";
    const QStringList writes = tunedWrites(before);
    ASSERT_EQ(writes.size(), 29);
    expectWrittenValuesEverywhere(writes);
    for (const QString& request : requests().mid(before))
        EXPECT_NE(request.mid(5, 2), "5B") << "the drive does not tune";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
}

// Cancel while the tuned values are written (fast tuning after OK, fine tuning with "Auto Select
// Parameters" right after the computation): no further value is written, the one in flight shows in the
// grid with the others written, the drive does not tune, and once the window has closed the user learns
// that the drive holds only part of the values.
class TuningDriveCancelWhileWriting : public TuningDrive, public ::testing::WithParamInterface<bool>
{};

TEST_P(TuningDriveCancelWhileWriting, TellsThatOnlyPartWasWritten)
{
    const bool fine = GetParam();
    startOnLine();
    const QMap<QString, QString> driveBefore = registers();
    const qsizetype before = requests().size();
    chooseOptions(fine);
    if (fine)
        fw::interaction().answerNextMessageBox(fw::IDYES);
    const QString partly =
        "The writing of the tuned values was cancelled: the drive holds only part of the tuned values.";
    bool toldWhileOpen = false;
    std::vector<comm::TunedRegister> tunedValues;
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        fw::interaction().setObserver([&](const fw::ShownMessage& shown) {
            toldWhileOpen = toldWhileOpen || (shown.text == partly && dialog.isVisible());
        });
        if (fine) {
            control("delay 300"); // echoes slow enough that Cancel comes between the writes
        } else {
            ASSERT_TRUE(waitFor([&] { return run.GetDlgItem(fw::IDOK)->isEnabled(); }, kTuningTimeout));
            control("delay 300");
            click(dialog, fw::IDOK);
        }
        ASSERT_TRUE(waitFor([&] { return tunedWrites(before).size() >= 3; }, kTuningTimeout));
        tunedValues = run.TunedValues();
        click(dialog, fw::IDCANCEL);
        closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
        control("delay 0");
    });
    command(res::ID_TOOLS_AUTOTUNING);
    fw::interaction().setObserver({});
    ASSERT_TRUE(closed);
    ASSERT_TRUE(morePolls());
    QStringList told{partly};
    if (fine)
        told.prepend("WARNING: The motor is about to move.\n Do you want to continue ?");
    EXPECT_EQ(fw::interaction().shownTexts(), told);
    EXPECT_FALSE(toldWhileOpen) << "told once the window has closed";
    const QStringList writes = tunedWrites(before);
    ASSERT_EQ(tunedValues.size(), 29u);
    ASSERT_GE(writes.size(), 3);
    ASSERT_LT(writes.size(), 29) << "Cancel stops the writes";
    expectWrittenValuesEverywhere(writes);
    const QMap<QString, QString> driveAfter = registers();
    for (const comm::TunedRegister& value : tunedValues) {
        const bool written = std::any_of(writes.begin(), writes.end(), [&](const QString& write) {
            return write.startsWith(value.address);
        });
        if (!written) {
            EXPECT_EQ(driveAfter.value(value.address), driveBefore.value(value.address))
                << "not written: " << value.address.toStdString();
        }
    }
    EXPECT_FALSE(requests().contains("N06005B01")) << "the drive is not started";
    EXPECT_EQ(driveAfter.value("tuning.starts"), "0");
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bPollPermit);
}

INSTANTIATE_TEST_SUITE_P(Modes, TuningDriveCancelWhileWriting, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fine" : "Fast"; });

// The drive refuses the cancel of a fine tuning it has not been started for (Cancel pressed while the
// tuned values are written, or while the user's parameters are read): the run has stopped all the same,
// so the window does not stay as if the tuning went on. The drive's error is shown, the drive's answer
// to the pending question ends the window, and the user learns what was written.
struct RefusedCancelBeforeStartCase
{
    const char* name;
    const char* userRatio; // empty: the drive selects the parameters and the values are written
    QStringList shown;     // the messages after the warning
};

class TuningDriveRefusedCancelBeforeStart : public TuningDrive,
                                            public ::testing::WithParamInterface<RefusedCancelBeforeStartCase>
{};

TEST_P(TuningDriveRefusedCancelBeforeStart, TheRunEndsAndTheUserIsTold)
{
    const RefusedCancelBeforeStartCase& c = GetParam();
    const bool writes = !*c.userRatio;
    startOnLine();
    const qsizetype before = requests().size();
    chooseOptions(true, QString::fromLatin1(c.userRatio));
    fw::interaction().answerNextMessageBox(fw::IDYES);
    for (qsizetype i = 0; i < c.shown.size(); ++i)
        fw::interaction().answerNextMessageBox(fw::IDOK);
    const QString lastRead = readRequest(QStringLiteral("01BD"));
    bool closed = false;
    QString status;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        // Replies slow enough that Cancel comes before the drive is started.
        control("delay 300");
        ASSERT_TRUE(
            waitFor([&] { return writes ? tunedWrites(before).size() >= 3 : requests().contains(lastRead); },
                    kTuningTimeout));
        control("error for 5B 04");
        click(dialog, fw::IDCANCEL);
        control("delay 0");
        closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
        status = run.StatusLabel()->text();
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed) << status.toStdString();
    ASSERT_TRUE(morePolls());
    const QStringList sent = requests().mid(before);
    EXPECT_EQ(sent.count("N06005B08"), 1) << "Cancel is not needed twice";
    EXPECT_GE(frame->m_infoMessages.Count(), 1) << "the drive's error is shown";
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"WARNING: The motor is about to move.\n Do you want to continue ?"} + c.shown);
    if (writes) {
        EXPECT_LT(tunedWrites(before).size(), 29) << "Cancel stops the writes";
    }
    EXPECT_FALSE(sent.contains("N06005B01")) << "the drive is not started";
    EXPECT_EQ(registers().value("tuning.starts"), "0");
    EXPECT_FALSE(frame->Session().Tuning().RunWindowOpen());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bPollPermit);
    EXPECT_TRUE(frame->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Phases, TuningDriveRefusedCancelBeforeStart,
                         ::testing::Values(
                             RefusedCancelBeforeStartCase{
                                 "WritingTheTunedValues",
                                 "",
                                 {"The writing of the tuned values was cancelled: the drive holds only "
                                  "part of the tuned values."}},
                             RefusedCancelBeforeStartCase{"ReadingTheUserParameters", "300", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drive reports a motor inertia of 0: the tuned values cannot be computed. The window says that the
// run has ended and does not look busy; Cancel ends it, nothing was written and the drive did not tune.
class TuningDriveNotComputed : public TuningDrive, public ::testing::WithParamInterface<bool>
{};

TEST_P(TuningDriveNotComputed, TheWindowSaysTheRunHasEnded)
{
    const bool fine = GetParam();
    startOnLine("0F0C=0000\n");
    const qsizetype before = requests().size();
    chooseOptions(fine);
    if (fine)
        fw::interaction().answerNextMessageBox(fw::IDYES);
    const QString notComputed = "The drive reports a rated torque or a motor inertia of 0: the tuned values "
                                "cannot be computed and nothing is written.";
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        ASSERT_TRUE(
            waitFor([&] { return fw::interaction().shownTexts().contains(notComputed); }, kTuningTimeout));
        EXPECT_EQ(run.StatusLabel()->text(), "Autotuning process has been stopped");
        EXPECT_TRUE(statusShownAsError(run));
        EXPECT_FALSE(run.Animation()->IsPlaying());
        for (const int id : {int(fw::IDOK), res::IDC_TUNING_PAUSE, res::IDC_TUNING_STOP,
                             res::IDC_TUNING_CONTINUE, res::IDC_TUNING_ONE_MOVEMENT})
            EXPECT_FALSE(run.GetDlgItem(id)->isEnabled()) << id;
        click(dialog, fw::IDCANCEL);
        closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    ASSERT_TRUE(morePolls());
    EXPECT_TRUE(tunedWrites(before).isEmpty());
    EXPECT_FALSE(requests().contains("N06005B01"));
    EXPECT_EQ(registers().value("tuning.starts"), "0");
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Modes, TuningDriveNotComputed, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fine" : "Fast"; });

TEST_F(TuningDrive, FineTuningAnsweredNoWritesNothing)
{
    startOnLine();
    const qsizetype before = requests().size();
    chooseOptions(true);
    fw::interaction().answerNextMessageBox(fw::IDNO);
    command(res::ID_TOOLS_AUTOTUNING);
    EXPECT_EQ(fw::interaction().modalRunCount(), 1) << "no run window";
    QCoreApplication::processEvents();
    EXPECT_TRUE(tunedWrites(before).isEmpty());
    for (const QString& request : requests().mid(before))
        EXPECT_NE(request.mid(5), "540000");
}

// Fine tuning with the user's parameters: the typed ratio goes to Pn103, the eight rows are read, the
// drive tunes, and the run window's OK stores or its Cancel undoes what the drive tuned.
struct UserParametersCase
{
    const char* name;
    int endButton;      // OK or Cancel, once the drive has tuned every row
    const char* ending; // the tuning command that ends it
    bool keepsTheTunedValues;
};

class TuningDriveUserParameters : public TuningDrive, public ::testing::WithParamInterface<UserParametersCase>
{};

TEST_P(TuningDriveUserParameters, TheRatioIsWrittenTheRowsReadAndTheDriveTunes)
{
    const UserParametersCase& c = GetParam();
    startOnLine();
    const qsizetype before = requests().size();
    const QMap<QString, QString> beforeTheTuning = registers();
    chooseOptions(true, "300");
    fw::interaction().answerNextMessageBox(fw::IDYES);
    QMap<QString, QString> runValues;
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        ASSERT_TRUE(waitFor([&] { return tuned(run); }, kTuningTimeout))
            << requests().mid(before).join(' ').right(400).toStdString() << " "
            << run.StatusLabel()->text().toStdString();
        for (int row = 1; row <= run.ParameterRowCount(); ++row)
            runValues[run.Grid()->GetCellText(row, 0)] =
                run.Grid()->GetCellText(row, CAutotuningRunDlg::ColValue);
        click(dialog, c.endButton);
        closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"WARNING: The motor is about to move.\n Do you want to continue ?"});

    // The ratio typed (300 % = 012Ch), then the rows in order, then the start, once.
    ASSERT_TRUE(waitFor([&] { return requests().mid(before).contains(QString::fromLatin1(c.ending)); }));
    const QStringList sent = requests().mid(before);
    QStringList registerRequests;
    for (const QString& request : sent.mid(0, sent.indexOf("N06005B01")))
        if (request.startsWith(u'W'))
            registerRequests << request;
    QStringList expected = {"W0001030000", "W010103012C"};
    for (const QString& key : kRunRows)
        expected << "W000" + key.right(3) + "0000";
    EXPECT_EQ(registerRequests, expected) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.count("N06005B01"), 1);
    EXPECT_EQ(sent.count(QString::fromLatin1(c.ending)), 1);
    EXPECT_TRUE(drive->transcript().join(' ').contains(" TX W010103012C")) << "the drive took the ratio";

    // What the drive keeps: the values tuned, or those from before the tuning.
    ASSERT_TRUE(waitFor([&] { return registers().value("tuning.cancel") == "none"; }, kTuningTimeout));
    const QMap<QString, QString> after = registers();
    for (const QString& key : kRunRows) {
        const QString address = "0" + key.right(3);
        SCOPED_TRACE(key.toStdString());
        if (c.keepsTheTunedValues) {
            EXPECT_EQ(runValues.value(key).toUInt(), after.value(address).toUInt(nullptr, 16));
        } else {
            EXPECT_EQ(after.value(address), beforeTheTuning.value(address));
        }
    }
    // A store's B4 reads the parameters back first; then the polling goes on.
    EXPECT_TRUE(morePolls());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Endings, TuningDriveUserParameters,
                         ::testing::Values(UserParametersCase{"OkStores", fw::IDOK, "N06005B06", true},
                                           UserParametersCase{"CancelUndoes", fw::IDCANCEL, "N06005B08",
                                                              false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drive refuses a request of the run before it tunes: the run window closes with a message that
// says why, nothing more of the run is sent, and the drive never starts tuning.
struct RefusedRunCase
{
    const char* name;
    const char* userRatio; // empty: the drive selects the parameters
    const char* fault;
    const char* refused; // the request the drive refused
    const char* message;
};

class TuningDriveRefused : public TuningDrive, public ::testing::WithParamInterface<RefusedRunCase>
{};

TEST_P(TuningDriveRefused, TheRunWindowClosesWithTheReasonAndPollingResumes)
{
    const RefusedRunCase& c = GetParam();
    startOnLine();
    const qsizetype before = requests().size();
    chooseOptions(true, QString::fromLatin1(c.userRatio), QString::fromLatin1(c.fault));
    fw::interaction().answerNextMessageBox(fw::IDYES);
    fw::interaction().answerNextMessageBox(fw::IDOK);
    bool closed = false;
    fw::interaction().answerNextModal(
        [&](QDialog& dialog) { closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout); });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed) << requests().mid(before).join(' ').toStdString();
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{"WARNING: The motor is about to move.\n Do you want to continue ?",
                           QString::fromLatin1(c.message)}));
    EXPECT_GE(frame->m_infoMessages.Count(), 1) << "the drive's error is shown";

    ASSERT_TRUE(morePolls());
    const QStringList sent = requests().mid(before);
    const qsizetype refused = sent.indexOf(QString::fromLatin1(c.refused));
    ASSERT_GE(refused, 0) << sent.join(' ').toStdString();
    for (const QString& request : sent.mid(refused + 1))
        EXPECT_TRUE(request.startsWith("N01"))
            << "after the refusal only the status polls: " << request.toStdString();
    EXPECT_EQ(registers().value("tuning.starts"), "0");
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bPollPermit);
    EXPECT_TRUE(frame->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TuningDriveRefused,
    ::testing::Values(RefusedRunCase{"RatioWriteBusy", "300", "error w 6", "W010103012C",
                                     "The tuned values could not be written to the drive."},
                      RefusedRunCase{"InputReadBusy", "", "error w 6", "W0001900000",
                                     "The tuning values could not be read from the drive."},
                      RefusedRunCase{"StartDuringAnAlarm", "", "alarm 231", "N06005B01",
                                     "The drive did not start the auto-tuning."}),
    [](const auto& info) { return std::string(info.param.name); });

// The connection ends while the drive tunes: the run window closes, and the user is told once why.
struct LostWhileTuningCase
{
    const char* name;
    const char* fault; // empty: the drive's process ends
    const char* reason;
};

class TuningDriveLost : public TuningDrive, public ::testing::WithParamInterface<LostWhileTuningCase>
{};

TEST_P(TuningDriveLost, TheRunWindowClosesWithOneMessage)
{
    const LostWhileTuningCase& c = GetParam();
    startOnLine();
    chooseOptions(true);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    fw::interaction().answerNextMessageBox(fw::IDOK);
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return requests().contains("N06005B01"); }, kTuningTimeout));
        if (*c.fault) {
            control(QString::fromLatin1(c.fault));
        } else {
            drive->process().kill();
            drive->process().waitForFinished(5000);
        }
        closed = waitFor([&] { return !dialog.isVisible(); }, kGiveUpDeadline);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.last().startsWith(QString::fromLatin1(c.reason))) << shown.last().toStdString();
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(frame->Session().Tuning().RunWindowOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, TuningDriveLost,
    ::testing::Values(LostWhileTuningCase{"DriveSilent", "drop 1000",
                                          "The drive does not answer. The connection was closed."},
                      LostWhileTuningCase{"DeviceGone", "", "The connection to the drive was lost."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TuningDrive, CancelAsksEverySecondUntilTheDriveHasCancelled)
{
    startOnLine();
    // Rows slow enough that Stop reaches the drive before it has tuned them all.
    control("tuning times 200 1500 1500");
    const qsizetype before = requests().size();
    chooseOptions(true);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    QMap<QString, QString> beforeTheTuning;
    bool closedByTheDrive = false;
    // The drive holds its first row until the values before the tuning are read, then its third until
    // the stop: however slowly the test runs, the stop finds the tuning in progress.
    control("tuning hold 0");
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        const auto tuningRow = [&](int row) {
            const QMap<QString, QString> now = registers();
            return now.value("tuning.phase") == "tuning" && now.value("tuning.rows").toInt() == row;
        };
        // The drive's state is asked for once the start has reached it.
        ASSERT_TRUE(waitFor([&] { return requests().contains("N06005B01"); }, kTuningTimeout));
        ASSERT_TRUE(waitFor([&] { return tuningRow(0); }, kTuningTimeout));
        beforeTheTuning = registers();
        control("tuning hold 2");
        ASSERT_TRUE(waitFor([&] { return tuningRow(2); }, kTuningTimeout));
        // Run > Stop stops the tuning through the run window, without a stop command.
        const qsizetype beforeStop = requests().size();
        command(res::ID_RUN_STOP);
        ASSERT_TRUE(waitFor([&] { return registers().value("tuning.phase") == "halted"; }, kTuningTimeout));
        EXPECT_EQ(requests().mid(beforeStop).count("N06005B05"), 1);
        for (const QString& request : requests().mid(beforeStop))
            EXPECT_NE(request.mid(5, 2), "54");
        // The drive keeps the cancel pending until the window has asked twice.
        control("tuning cancelhold on");
        const qsizetype beforeCancel = requests().size();
        click(dialog, fw::IDCANCEL);
        ASSERT_TRUE(
            waitFor([&] { return requests().mid(beforeCancel).count("N06004817") >= 2; }, kTuningTimeout));
        EXPECT_TRUE(dialog.isVisible()) << "the drive's answer ends it";
        control("tuning cancelhold off");
        closedByTheDrive = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closedByTheDrive);
    const QStringList sent = requests().mid(before);
    EXPECT_LT(sent.indexOf("N06005B08"), sent.indexOf("N06004817"));
    const QMap<QString, QString> after = registers();
    expectRunRowsAsBefore(beforeTheTuning, after);
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bPollPermit);
}

// The drive refuses a command of the run window while it tunes: the window says so, waits for nothing
// more, stays with its buttons, and the tuning ends as the drive has it; a Cancel it then accepts ends it.
struct RefusedCommandCase
{
    const char* name;
    int button;
    const char* refused; // the request the drive refused
};

class TuningDriveRefusing : public TuningDrive, public ::testing::WithParamInterface<RefusedCommandCase>
{
protected:
    // Fine tuning started, the motor's warning answered, and the drive held at its first row.
    void startHeldTuning()
    {
        startOnLine();
        chooseOptions(true);
        fw::interaction().answerNextMessageBox(fw::IDYES);
        control("tuning hold 0");
    }
    // The drive refuses the case's command, clicked on the run window: the window says so and stays,
    // the drive's error is shown, polling goes on, and the command went once.
    void clickRefused(QDialog& dialog, CAutotuningRunDlg& run, const RefusedCommandCase& c)
    {
        control("error for 5B 04");
        const qsizetype beforeClick = requests().size();
        click(dialog, c.button);
        ASSERT_TRUE(waitFor([&] { return run.StatusLabel()->text() == "The drive refused the command."; },
                            kTuningTimeout))
            << requests().mid(beforeClick).join(' ').toStdString();
        EXPECT_TRUE(statusShownAsError(run));
        EXPECT_GE(frame->m_infoMessages.Count(), 1) << "the drive's error is shown";
        ASSERT_TRUE(morePolls());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(requests().mid(beforeClick).count(QString::fromLatin1(c.refused)), 1);
    }
};

class TuningDriveCommandRefused : public TuningDriveRefusing
{};

TEST_P(TuningDriveCommandRefused, TheRunWindowStaysAndTheTuningGoesOn)
{
    const RefusedCommandCase& c = GetParam();
    startHeldTuning();
    QMap<QString, QString> beforeTheTuning;
    bool closedByTheDrive = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        const auto phase = [&] { return registers().value("tuning.phase"); };
        ASSERT_TRUE(waitFor([&] { return phase() == "tuning"; }, kTuningTimeout));
        beforeTheTuning = registers();
        clickRefused(dialog, run, c);
        if (HasFatalFailure())
            return;
        for (const int id : {res::IDC_TUNING_PAUSE, res::IDC_TUNING_STOP, int(fw::IDCANCEL)})
            EXPECT_TRUE(run.GetDlgItem(id)->isEnabled()) << id;
        EXPECT_EQ(run.StatusLabel()->text(), "The drive refused the command.") << "the polls keep it";
        EXPECT_TRUE(statusShownAsError(run));
        EXPECT_EQ(phase(), "tuning");

        control("tuning hold off");
        ASSERT_TRUE(waitFor([&] { return tuned(run); }, kTuningTimeout));
        EXPECT_EQ(run.StatusLabel()->text(),
                  "Autotuning process ended successfully. Click OK to save values");
        EXPECT_FALSE(statusShownAsError(run));
        click(dialog, fw::IDCANCEL);
        closedByTheDrive = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closedByTheDrive);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"WARNING: The motor is about to move.\n Do you want to continue ?"});
    const QMap<QString, QString> after = registers();
    EXPECT_EQ(after.value("tuning.phase"), "idle");
    expectRunRowsAsBefore(beforeTheTuning, after);
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bPollPermit);
}

INSTANTIATE_TEST_SUITE_P(Commands, TuningDriveCommandRefused,
                         ::testing::Values(RefusedCommandCase{"Cancel", fw::IDCANCEL, "N06005B08"},
                                           RefusedCommandCase{"Stop", res::IDC_TUNING_STOP, "N06005B05"},
                                           RefusedCommandCase{"Pause", res::IDC_TUNING_PAUSE, "N06005B03"}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a PAUSE the drive refuses CONTINUE or One Movement: the window says so and keeps both buttons, so
// that a CONTINUE the drive then accepts resumes the tuning to its end.
class TuningDrivePausedCommandRefused : public TuningDriveRefusing
{};

TEST_P(TuningDrivePausedCommandRefused, ContinueAndOneMovementStayAtHand)
{
    const RefusedCommandCase& c = GetParam();
    startHeldTuning();
    bool tunedToTheEnd = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        const auto phase = [&] { return registers().value("tuning.phase"); };
        const auto resumable = [&] {
            return run.GetDlgItem(res::IDC_TUNING_CONTINUE)->isEnabled() &&
                   run.GetDlgItem(res::IDC_TUNING_ONE_MOVEMENT)->isEnabled();
        };
        ASSERT_TRUE(waitFor([&] { return phase() == "tuning"; }, kTuningTimeout));
        click(dialog, res::IDC_TUNING_PAUSE);
        ASSERT_TRUE(waitFor([&] { return resumable(); }, kTuningTimeout));
        EXPECT_EQ(run.StatusLabel()->text(), "Autotuning process has been stopped");
        EXPECT_EQ(phase(), "halted");

        clickRefused(dialog, run, c);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(resumable()) << "the polls of the halted drive would never enable them again";
        EXPECT_EQ(phase(), "halted");

        control("tuning hold off");
        click(dialog, res::IDC_TUNING_CONTINUE);
        tunedToTheEnd = waitFor([&] { return tuned(run); }, kTuningTimeout);
        click(dialog, fw::IDCANCEL);
        waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    EXPECT_TRUE(tunedToTheEnd);
    EXPECT_EQ(registers().value("tuning.rows"), "8");
    EXPECT_FALSE(frame->Session().Tuning().RunWindowOpen());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(morePolls());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TuningDrivePausedCommandRefused,
    ::testing::Values(RefusedCommandCase{"Continue", res::IDC_TUNING_CONTINUE, "N06005B04"},
                      RefusedCommandCase{"OneMovement", res::IDC_TUNING_ONE_MOVEMENT, "N06005B07"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancel pressed while the run reads the user's parameters, before the drive is started: the run reads
// nothing more and the drive is not started; the window ends with the drive's answer to the cancel.
TEST_F(TuningDrive, CancelBeforeTheDriveStartsKeepsItFromStarting)
{
    startOnLine();
    chooseOptions(true, "300");
    fw::interaction().answerNextMessageBox(fw::IDYES);
    const QString lastRead = readRequest(QStringLiteral("01BD"));
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        // Replies slow enough that Cancel comes while the last row's read waits for its reply.
        control("delay 500");
        ASSERT_TRUE(waitFor([&] { return requests().contains(lastRead); }, kTuningTimeout));
        click(dialog, fw::IDCANCEL);
        control("delay 0");
        closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    ASSERT_TRUE(morePolls());
    EXPECT_FALSE(requests().contains("N06005B01")) << requests().join(' ').right(300).toStdString();
    EXPECT_EQ(registers().value("tuning.starts"), "0");
    EXPECT_EQ(registers().value("tuning.phase"), "idle");
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"WARNING: The motor is about to move.\n Do you want to continue ?"});
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bPollPermit);
}

// The drive stops tuning for a Cancel or for an alarm: the window does not say that the tuning ended
// successfully. After a Cancel there is nothing to continue or save; an alarm stops it as STOP does, and
// the status reads as an error.
struct HaltedCase
{
    const char* name;
    bool cancel; // else an alarm
};

class TuningDriveHalted : public TuningDrive, public ::testing::WithParamInterface<HaltedCase>
{};

TEST_P(TuningDriveHalted, TheWindowDoesNotSayTheTuningEndedSuccessfully)
{
    const HaltedCase& c = GetParam();
    startOnLine();
    chooseOptions(true);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    control("tuning hold 0");
    QString status;
    bool statusAsError = false;
    bool okEnabled = false;
    bool continueEnabled = false;
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        const auto phase = [&] { return registers().value("tuning.phase"); };
        ASSERT_TRUE(waitFor([&] { return phase() == "tuning"; }, kTuningTimeout));
        ASSERT_TRUE(
            waitFor([&] { return run.StatusLabel()->text() == "Autotuning in progress"; }, kTuningTimeout));
        if (c.cancel) {
            control("tuning cancelhold on");
            click(dialog, fw::IDCANCEL);
        } else {
            control("alarm 231");
        }
        ASSERT_TRUE(waitFor([&] { return phase() == (c.cancel ? "idle" : "halted"); }, kTuningTimeout));
        ASSERT_TRUE(morePolls(2)) << "the window has the drive's state";
        status = run.StatusLabel()->text();
        statusAsError = statusShownAsError(run);
        okEnabled = run.GetDlgItem(fw::IDOK)->isEnabled();
        continueEnabled = run.GetDlgItem(res::IDC_TUNING_CONTINUE)->isEnabled();
        if (c.cancel)
            control("tuning cancelhold off");
        else
            click(dialog, fw::IDCANCEL);
        closed = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    EXPECT_EQ(status, "Autotuning process has been stopped");
    EXPECT_EQ(statusAsError, !c.cancel);
    EXPECT_EQ(okEnabled, !c.cancel) << "what was tuned before an alarm can be saved, as after STOP";
    EXPECT_EQ(continueEnabled, !c.cancel);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"WARNING: The motor is about to move.\n Do you want to continue ?"});
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(morePolls());
}

INSTANTIATE_TEST_SUITE_P(Causes, TuningDriveHalted,
                         ::testing::Values(HaltedCase{"Cancel", true}, HaltedCase{"Alarm", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// OK of the fine tuning asks the drive to store the tuned values; the window waits for the drive's store
// state. When the drive refuses, reports a failed store or never reports one, the user is told that the
// values were not stored and OK is there again; a lost line says it in the session's message.
enum class StoreFault { Refused, StoreFailed, Unconfirmed, DriveSilent, DeviceGone };

struct StoreFaultCase
{
    const char* name;
    StoreFault fault;
    const char* status; // the run window's status afterwards; empty: the window has closed
    bool statusAsError; // the status is drawn as an error
    QStringList shown;  // the messages after the warning
};

class TuningDriveStoring : public TuningDrive
{
protected:
    void armFault(StoreFault fault)
    {
        switch (fault) {
        case StoreFault::Refused:
            control("error for 5B 04");
            break;
        case StoreFault::StoreFailed:
            control("tuning storefail");
            break;
        case StoreFault::Unconfirmed:
            control("error for 5B B7"); // a store state that says nothing
            break;
        case StoreFault::DriveSilent:
        case StoreFault::DeviceGone:
            control("drop from N 5B");
            break;
        }
    }
    // The drive's store state comes with a status poll, or not at all: the window waits for it as long
    // as it waits for a confirmation, and the program for a silent drive.
    static std::chrono::milliseconds storeDeadline()
    {
        return std::max<std::chrono::milliseconds>(
            kGiveUpDeadline, 3 * (CAutotuningRunDlg::kStoreConfirmTicks + 1) *
                                 std::chrono::milliseconds(CAutotuningRunDlg::kTimerMs));
    }
};

class TuningDriveStoreFault : public TuningDriveStoring, public ::testing::WithParamInterface<StoreFaultCase>
{};

const QString kStoreUnconfirmed =
    QStringLiteral("The drive did not confirm that the tuned values were stored.");

TEST_P(TuningDriveStoreFault, TheUserLearnsTheValuesWereNotStored)
{
    const StoreFaultCase& c = GetParam();
    startOnLine();
    chooseOptions(true);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    for (qsizetype i = 0; i < c.shown.size(); ++i)
        fw::interaction().answerNextMessageBox(fw::IDOK);
    bool openAfterOk = false;
    bool okAgain = false;
    QString status;
    bool statusAsError = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        ASSERT_TRUE(waitFor([&] { return tuned(run); }, kTuningTimeout));
        armFault(c.fault);
        click(dialog, fw::IDOK);
        openAfterOk = dialog.isVisible();
        EXPECT_FALSE(run.GetDlgItem(fw::IDOK)->isEnabled()) << "one store at a time";
        if (c.fault == StoreFault::DeviceGone) {
            ASSERT_TRUE(waitFor([&] { return requests().contains("N06005B06"); }, kTuningTimeout));
            drive->process().kill();
            drive->process().waitForFinished(5000);
        }
        okAgain = waitFor(
            [&] {
                return !dialog.isVisible() || (run.GetDlgItem(fw::IDOK)->isEnabled() && !run.StorePending());
            },
            storeDeadline());
        if (!dialog.isVisible())
            return;
        status = run.StatusLabel()->text();
        statusAsError = statusShownAsError(run);
        click(dialog, fw::IDCANCEL);
        waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    EXPECT_TRUE(openAfterOk) << "OK waits for the drive";
    ASSERT_TRUE(okAgain);
    EXPECT_EQ(status, QString::fromLatin1(c.status));
    EXPECT_EQ(statusAsError, c.statusAsError);
    // The session's message says why the line was lost, with the port's detail, and what that left.
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1 + c.shown.size()) << shown.join('|').toStdString();
    EXPECT_EQ(shown.first(), "WARNING: The motor is about to move.\n Do you want to continue ?");
    for (qsizetype i = 0; i < c.shown.size(); ++i) {
        const QStringList lines = c.shown.at(i).split('\n');
        EXPECT_TRUE(shown.at(i + 1).startsWith(lines.first()) && shown.at(i + 1).endsWith(lines.last()))
            << shown.at(i + 1).toStdString();
    }
    if (c.fault == StoreFault::Refused) {
        EXPECT_GE(frame->m_infoMessages.Count(), 1) << "the drive's error is shown";
    }
    EXPECT_FALSE(frame->Session().Tuning().RunWindowOpen());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->isEnabled());
    if (*c.status) {
        EXPECT_TRUE(morePolls()) << "polling goes on";
    } else {
        EXPECT_FALSE(frame->Session().State().m_bOnLine);
        EXPECT_FALSE(frame->Session().PollTimer().isActive());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TuningDriveStoreFault,
    ::testing::Values(
        StoreFaultCase{"Refused", StoreFault::Refused, "The drive refused the command.", true, {}},
        StoreFaultCase{"StoreFailed", StoreFault::StoreFailed, "PARAMETERS_STORE_ERROR", true, {}},
        StoreFaultCase{"Unconfirmed",
                       StoreFault::Unconfirmed,
                       "Autotuning process ended successfully. Click OK to save values",
                       false,
                       {kStoreUnconfirmed}},
        StoreFaultCase{"DriveSilent",
                       StoreFault::DriveSilent,
                       "",
                       false,
                       {"The drive does not answer. The connection was closed.\n" + kStoreUnconfirmed}},
        StoreFaultCase{"DeviceGone",
                       StoreFault::DeviceGone,
                       "",
                       false,
                       {"The connection to the drive was lost.\n" + kStoreUnconfirmed}}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancel pressed while the window waits for the drive's store state: the drive's answer to the cancel ends
// the window once the store has its outcome, and a store that did not happen is told as the window goes.
struct CancelWhileStoringCase
{
    const char* name;
    StoreFault fault;
    QStringList shown; // the messages after the warning
};

class TuningDriveCancelWhileStoring : public TuningDriveStoring,
                                      public ::testing::WithParamInterface<CancelWhileStoringCase>
{};

TEST_P(TuningDriveCancelWhileStoring, TheWindowEndsAndTheUserLearnsTheValuesWereNotStored)
{
    const CancelWhileStoringCase& c = GetParam();
    startOnLine();
    chooseOptions(true);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    for (qsizetype i = 0; i < c.shown.size(); ++i)
        fw::interaction().answerNextMessageBox(fw::IDOK);
    qsizetype beforeOk = 0;
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        ASSERT_TRUE(waitFor([&] { return tuned(run); }, kTuningTimeout));
        armFault(c.fault);
        beforeOk = requests().size();
        click(dialog, fw::IDOK);
        click(dialog, fw::IDCANCEL); // before the drive has answered the store
        ASSERT_TRUE(run.StorePending());
        closed = waitFor([&] { return !dialog.isVisible(); }, storeDeadline());
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1 + c.shown.size()) << shown.join('|').toStdString();
    for (qsizetype i = 0; i < c.shown.size(); ++i) {
        const QStringList lines = c.shown.at(i).split('\n');
        EXPECT_TRUE(shown.at(i + 1).startsWith(lines.first()) && shown.at(i + 1).endsWith(lines.last()))
            << shown.at(i + 1).toStdString();
    }
    const QStringList sent = requests().mid(beforeOk);
    EXPECT_FALSE(frame->Session().Tuning().RunWindowOpen());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->isEnabled());
    if (c.fault == StoreFault::DriveSilent) {
        EXPECT_FALSE(frame->Session().State().m_bOnLine);
        EXPECT_FALSE(frame->Session().PollTimer().isActive());
        return;
    }
    // The drive's answer to the cancel ended the window.
    EXPECT_EQ(sent.count("N06005B06"), 1);
    EXPECT_EQ(sent.count("N06005B08"), 1);
    EXPECT_LT(sent.indexOf("N06005B08"), sent.lastIndexOf("N06004817")) << sent.join(' ').toStdString();
    EXPECT_TRUE(morePolls()) << "polling goes on";
}

const QString kStoreFailed = QStringLiteral("The drive did not store the tuned values.");

INSTANTIATE_TEST_SUITE_P(
    Faults, TuningDriveCancelWhileStoring,
    ::testing::Values(CancelWhileStoringCase{"StoreFailed", StoreFault::StoreFailed, {kStoreFailed}},
                      CancelWhileStoringCase{"Refused", StoreFault::Refused, {kStoreFailed}},
                      CancelWhileStoringCase{"Unconfirmed", StoreFault::Unconfirmed, {kStoreUnconfirmed}},
                      CancelWhileStoringCase{
                          "DriveSilent",
                          StoreFault::DriveSilent,
                          {"The drive does not answer. The connection was closed.\n" + kStoreUnconfirmed}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TuningDrive, OpeningAutotuningWhileATraceWaitsForItsTriggerEndsTheWait)
{
    startOnLine();
    command(res::ID_VIEW_CHART);
    auto* view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
    ASSERT_NE(view, nullptr);
    // Rising through a level the signal never reaches: the recorder waits.
    view->TriggerGrid()->SetCellText(trace::TriggerSlopeRow, 2, QStringLiteral("01"));
    view->TriggerGrid()->SetCellText(trace::TriggerLevelRow, 2, QStringLiteral("2000"));
    command(res::ID_TRACE_START);
    ASSERT_TRUE(waitFor([&] { return view->Acquisition().IsRecording(); }))
        << fw::interaction().shownTexts().join(u'|').toStdString();
    const CChartLabel waiting = view->Chart()->GetChartLabels().GetItem(QStringLiteral("Trace"));
    frame->commandRouter().UpdateAllCommands();
    ASSERT_TRUE(frame->commandRouter().action(res::ID_TRACE_START)->isChecked());
    ASSERT_TRUE(waiting.IsShown());

    fw::interaction().answerNextModal([](QDialog& options) { options.reject(); });
    command(res::ID_TOOLS_AUTOTUNING);
    frame->commandRouter().UpdateAllCommands();
    EXPECT_FALSE(frame->commandRouter().action(res::ID_TRACE_START)->isChecked());
    EXPECT_FALSE(waiting.IsShown()) << "no longer waiting for the trigger";
    EXPECT_FALSE(view->Acquisition().IsRunning());
    // The poll goes on, without the recorder's state.
    const qsizetype settled = requests().size();
    ASSERT_TRUE(pollsGoBy(settled, 3));
    EXPECT_TRUE(requests().mid(settled).filter(readRequest(QStringLiteral("2000"))).isEmpty());
    // A new trace can be started.
    EXPECT_TRUE(frame->commandRouter().action(res::ID_TRACE_START)->isEnabled());
}

} // namespace
