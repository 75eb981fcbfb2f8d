// Tools > Autotuning of the whole program against the simulated drive: the options window, the warning,
// the run window with the drive tuning, and the tuned values in the parameters grid and on the drive.
#include "OnlineDriveFixture.h"
#include <QApplication>
#include <QKeyEvent>

#include "trace/TraceEntryCheck.h"

#include "trace/TraceAcquisition.h"

#include "trace/ChartsView.h"

#include "controls/TextLabel.h"
#include "controls/VSFlexGrid.h"
#include "fw/DocTemplate.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParametersDoc.h"
#include "tuning/AutotuningDlg.h"
#include "tuning/AutotuningRunDlg.h"

#include <QAbstractButton>
#include <QMap>

namespace {

using namespace std::chrono_literals;
using tuning::CAutotuningDlg;
using tuning::CAutotuningRunDlg;

constexpr auto kTuningTimeout = 20000ms;

class TuningDrive : public OnlineDrive
{
protected:
    // The drive seeded with the program's own database, a project open and on-line; the drive tunes fast.
    void startOnLine()
    {
        startWith({"--database", folder->filePath("Quintaver_300.mdb")});
        folder->writeFile("Project.qpj", "[Versions]\r\n");
        auto* doc = qobject_cast<CParametersDoc*>(
            app->GetParametersTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        ASSERT_NE(doc, nullptr);
        table = &doc->Table();
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        control("tuning times 200 150 1500");
        fw::interaction().reset();
    }
    static void click(QDialog& dialog, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(static_cast<fw::Dialog&>(dialog).GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
    }
    // The options window: waits for the drive's inertia ratio, chooses and starts.
    void chooseOptions(bool fine)
    {
        fw::interaction().answerNextModal([this, fine](QDialog& dialog) {
            auto& options = static_cast<CAutotuningDlg&>(dialog);
            ASSERT_TRUE(waitFor([&] { return options.GetDlgItem(fw::IDOK)->isEnabled(); }))
                << "Start waits for the inertia ratio";
            if (fine) {
                click(dialog, res::IDC_TUNING_FINE);
                click(dialog, res::IDC_TUNING_AUTO_SELECT);
            }
            click(dialog, fw::IDOK);
        });
    }
    QStringList requests() const { return ReceivedRequests(drive->transcript()); }
    QMap<QString, QString> registers() const
    {
        QMap<QString, QString> values;
        for (const QString& line : drive->control("dump"))
            values[line.section(u'=', 0, 0)] = line.section(u'=', 1);
        return values;
    }
    // The tuned values written: register and data of each write of the tuning, in order.
    QStringList tunedWrites(qsizetype from) const
    {
        QStringList writes;
        for (const QString& request : requests().mid(from))
            if (request.startsWith("W01"))
                writes << request.mid(3, 8);
        return writes;
    }
    // Each written value is the drive's and the grid's.
    void expectWrittenValuesEverywhere(const QStringList& writes, const QStringList& retunedByTheDrive = {})
    {
        const QMap<QString, QString> onDrive = registers();
        for (const QString& write : writes) {
            const QString address = write.left(4);
            const QString key = "Pn" + address.right(3);
            SCOPED_TRACE(key.toStdString());
            const int row = table->FindRow(key);
            ASSERT_GT(row, 0);
            const parameters::ParameterRow& r = table->Row(row);
            const QString shown =
                r.hex ? r.value.mid(2) : QStringLiteral("%1").arg(r.value.toUInt(), 4, 16, QLatin1Char('0'));
            EXPECT_EQ(shown.toUpper(), write.mid(4));
            EXPECT_TRUE(r.confirmed);
            if (!retunedByTheDrive.contains(key)) {
                EXPECT_EQ(onDrive.value(address), write.mid(4));
            }
        }
    }

    parameters::ParameterTable* table = nullptr;
};

const QStringList kTuningReads = {"W0001900000", "W0085160000", "W000F070000", "W000F0C0000", "W000F150000"};
const QStringList kRunRows = {"Pn1A4", "Pn1A5", "Pn1A9", "Pn1AA", "Pn1AB", "Pn1AC", "Pn1BB", "Pn1BD"};

TEST_F(TuningDrive, AutoSelectFineTuningWritesTheComputedValuesThenTheDriveTunesAndStores)
{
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
    EXPECT_EQ(frame->Session().State().m_nRequestTag, 0);
    EXPECT_TRUE(waitFor([this] { return drive->transcript().join(' ').contains("N0100B4"); }))
        << "the store is reported on the next status request";
}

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
    EXPECT_EQ(frame->Session().State().m_nRequestTag, 0);
}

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

TEST_F(TuningDrive, CancelAsksEverySecondUntilTheDriveHasCancelled)
{
    startOnLine();
    const qsizetype before = requests().size();
    chooseOptions(true);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    QMap<QString, QString> beforeTheTuning;
    bool closedByTheDrive = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return requests().contains("N06005B01"); }, kTuningTimeout));
        beforeTheTuning = registers();
        ASSERT_TRUE(waitFor([&] { return registers().value("tuning.rows").toInt() >= 2; }, kTuningTimeout));
        // Run > Stop stops the tuning through the run window, without a stop command.
        const qsizetype beforeStop = requests().size();
        command(res::ID_RUN_STOP);
        ASSERT_TRUE(waitFor([&] { return registers().value("tuning.phase") == "halted"; }, kTuningTimeout));
        EXPECT_EQ(requests().mid(beforeStop).count("N06005B05"), 1);
        for (const QString& request : requests().mid(beforeStop))
            EXPECT_NE(request.mid(5, 2), "54");
        click(dialog, fw::IDCANCEL);
        EXPECT_TRUE(dialog.isVisible()) << "the drive's answer ends it";
        closedByTheDrive = waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closedByTheDrive);
    const QStringList sent = requests().mid(before);
    EXPECT_GE(sent.count("N06004817"), 2) << "the cancel stays pending for 1.5 s";
    EXPECT_LT(sent.indexOf("N06005B08"), sent.indexOf("N06004817"));
    const QMap<QString, QString> after = registers();
    for (const QString& key : kRunRows) {
        const QString address = "0" + key.right(3);
        EXPECT_EQ(after.value(address), beforeTheTuning.value(address)) << "cancelled: " << key.toStdString();
    }
    EXPECT_EQ(frame->Session().State().m_nRequestTag, 0);
    EXPECT_TRUE(frame->Session().State().m_bPollPermit);
}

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
    ASSERT_TRUE(waitFor([&] { return frame->Session().State().m_bTraceArmed; }))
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
    EXPECT_FALSE(frame->Session().State().m_bTraceArmed);
    EXPECT_FALSE(frame->Session().State().m_bTraceRunning);
    EXPECT_FALSE(view->Acquisition().IsRecording());
    // The poll goes on, without the recorder's state.
    const qsizetype settled = requests().size();
    ASSERT_TRUE(waitFor([&] { return requests().mid(settled).filter(QStringLiteral("N01")).size() >= 3; }));
    EXPECT_TRUE(requests().mid(settled).filter(readRequest(QStringLiteral("2000"))).isEmpty());
    // A new trace can be started.
    EXPECT_TRUE(frame->commandRouter().action(res::ID_TRACE_START)->isEnabled());
}

} // namespace
