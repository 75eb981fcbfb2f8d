// The whole program on the library path: CompoWay/F frames to the simulated drive on its
// pseudo-terminal (direct) and FINS pass-through commands to its gateway on the loopback (remote);
// the status pane, the log window and the settings sheets of this path.
#include "GatewayDriveFixture.h"

#include "app/ColoredDialogBar.h"
#include "app/MainFrameStatusPane.h"
#include "comm/GatewayServer.h"
#include "comm/NetworkSelectionDlg.h"
#include "comm/ProgramUpload.h"
#include "comm/RemoteConnectionSheet.h"
#include "controls/VSFlexGrid.h"
#include "fw/DocTemplate.h"
#include "fw/PropertySheet.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "support/MouseInput.h"
#include "support/TextFits.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using namespace std::chrono_literals;
using View = CParametersView;

// Each test of this class runs once per path. The tests hand GetParam() to startOnLibrary and to
// answered, so their bodies need no branch on the path.
class GatewayPath : public GatewayDrive, public ::testing::WithParamInterface<Path>
{};

// The grid is filled with changed values before the program goes on-line. After the download the
// drive's registers are dumped once and compared with the grid cell by cell.
TEST_P(GatewayPath, GoesOnLineAndDownloadsEveryParameter)
{
    startOnLibrary(GetParam());
    openChangedParameters();
    ASSERT_TRUE(onLine());
    EXPECT_EQ(frame->Session().State().m_strDriveBuild, "300");
    frame->Session().StateForTests().m_nWizardParametersPending = 1; // every row, the password rows too
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    // All three conditions must hold at once: the progress window is gone, no request is
    // outstanding and m_nUnlocked is back at 0. The check of register 2004 below depends on the
    // last one. The long limit allows for at least one exchange per row.
    ASSERT_TRUE(waitFor(
        [this] {
            return !frame->Session().m_pProgressDlg && frame->Session().State().m_nRequestTag == 0 &&
                   frame->Session().State().m_nUnlocked == 0;
        },
        60000ms));

    // The dump keeps lines with an equals sign and no dot, so counters such as cwf.frames stay out
    // of the map. The values are read as hexadecimal.
    const QMap<QString, quint16> onDrive = registers();
    for (long row = 1; row < grid->GetRows(); ++row) {
        SCOPED_TRACE(grid->GetCellText(row, View::ColId).toStdString());
        // The key is the id without its first two characters, padded to four digits, so a rest of
        // 50 looks up 0050. Both sides are 16 bits wide: a decimal cell of -1 compares as FFFF. An
        // address missing from the dump reads as 0 and matches only a cell of zero.
        EXPECT_EQ(onDrive.value(gridAddress(row)), gridValue(row));
        EXPECT_EQ(grid->GetCellText(row, View::ColMark), "") << "confirmed by the drive";
    }
    EXPECT_EQ(onDrive.value("2004"), 0x9999) << "locked again";
    // The counter is the one of the path under test, cwf.frames or fins.commands. More answers
    // than grid rows means the rows were not skipped or sent in a few large blocks.
    EXPECT_GT(answered(GetParam()), grid->GetRows());
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// No command is given here, so the error meets whatever the running session asks next. It must be
// reported without ending the session.
TEST_P(GatewayPath, ADataErrorIsReportedAndTheSessionGoesOn)
{
    startOnLibrary(GetParam());
    ASSERT_TRUE(onLine());
    control("cwf endcode 0F 2203");
    // Only the start and the end of the text are compared, the end with its trailing blank. The
    // digits between them are left open, so the test does not depend on which request met the
    // error.
    ASSERT_TRUE(shown("(0F"));
    EXPECT_TRUE(fw::interaction().shownTexts().last().endsWith(QStringLiteral("2203) Data error. ")));
    // The count is taken after the message. With 10 answers so far the wait ends at 13, so a
    // single answer already under way cannot pass for continued polling.
    const int before = answered(GetParam());
    ASSERT_TRUE(waitFor([&] { return answered(GetParam()) > before + 2; })) << "the polling goes on";
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
}

TEST_P(GatewayPath, ADataErrorAnsweringACommandEndsItAndPollingShowsTheNextAlarm)
{
    startOnLibrary(GetParam());
    ASSERT_TRUE(onLine());
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bReady; })) << "Servo On is offered";
    // The end code goes to the next frame the drive answers. Without an idle line a status poll
    // could take it, and Servo On would be carried out.
    ASSERT_TRUE(lineIdle());
    control("cwf endcode 0F 0401"); // the drive refuses the next command: Servo On
    command(res::ID_RUN_SERVO_ON);
    ASSERT_TRUE(shown("(0F"));
    EXPECT_TRUE(fw::interaction().shownTexts().last().endsWith(QStringLiteral("0401) Data error. ")));
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }))
        << "the command has ended";
    // This count is taken once the command has ended, so the increase checked below comes from
    // requests made after the refused command.
    const int before = answered(GetParam());
    control("alarm 204");
    // The alarm is set in the drive only, so the alarm bar can appear only if a later status
    // answer is read and shown.
    ASSERT_TRUE(waitFor([this] { return frame->m_wndAlarmBar->isVisible(); }))
        << "the status polls go on and show the alarm";
    EXPECT_GT(answered(GetParam()), before);
    EXPECT_TRUE(frame->Session().State().m_bAlarm);
    EXPECT_FALSE(frame->Session().State().m_bServoOn) << "the drive did not carry the command out";
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    // The main window must take input again, so the refused command may not leave it disabled.
    EXPECT_TRUE(frame->isEnabled());
}

TEST_P(GatewayPath, ADataErrorAnsweringAProgramReadEndsTheUploadAndItsWindow)
{
    startOnLibrary(GetParam());
    // The drive gets three program entries before the upload starts, so that the program part has
    // something to read when the error comes.
    for (const char* line : {"program add 44501", "program add 482", "program add 44500"})
        control(line);
    ASSERT_TRUE(onLine());
    command(res::ID_FILE_UPLOAD_PROJECT);
    // Until the program part begins; the answer to its first read may be on its way.
    ASSERT_TRUE(waitFor([this] { return frame->Session().ProgramUpload().IsRunning(); }, 60000ms));
    // The error is armed only once the program part runs. Given earlier, it could hit a request of
    // the upload's preceding part and test another way out.
    control("cwf endcode 0F 0401");
    // Both are awaited together: the progress window must be gone and the main window enabled
    // again, or the user could not go on after the failed upload.
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }))
        << "the upload ends with its window";
    EXPECT_TRUE(shown("(0F"));
    EXPECT_EQ(app->m_nProjectState, 0) << "the project read in part is closed";
    const int before = answered(GetParam());
    ASSERT_TRUE(waitFor([&] { return answered(GetParam()) > before + 2; })) << "the polling goes on";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
}

// One row's write is refused in the middle of a download. The download must go through the
// remaining rows, and the change marks must show afterwards which rows the drive did not take.
TEST_P(GatewayPath, ARefusedWriteIsReportedAndMarksItsRowOnly)
{
    startOnLibrary(GetParam());
    openChangedParameters();
    ASSERT_TRUE(onLine());
    // A start-up request still under way could otherwise take the error meant for the first row's
    // write, and row 1 would then be confirmed.
    ASSERT_TRUE(waitFor([this] { return answered(GetParam()) >= 7; }))
        << "the start-up requests are answered";
    control("error w 5"); // the next register request, the first row's write, is out of range
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(waitFor(
        [this] { return !frame->Session().m_pProgressDlg && frame->Session().State().m_nRequestTag == 0; },
        60000ms));

    // The list is compared whole, so the refusal must be reported exactly once and no other
    // message may appear during the download.
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"(0F34041100) Data error. "});
    EXPECT_EQ(grid->GetCellText(1, View::ColMark), "*");
    for (long row = 2; row < grid->GetRows(); ++row) {
        // Password rows keep their mark because this download, unlike the one in
        // GoesOnLineAndDownloadsEveryParameter, starts without m_nWizardParametersPending set to
        // 1.
        const bool password = grid->GetCellText(row, View::ColNeedPassword) == "TRUE";
        EXPECT_EQ(grid->GetCellText(row, View::ColMark), password ? "*" : "") << row;
    }
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
}

// The generator ends each test's name with Direct or Remote, so a failure shows its path.
INSTANTIATE_TEST_SUITE_P(Paths, GatewayPath, ::testing::Values(Path::Direct, Path::Remote),
                         [](const auto& info) { return PathName(info.param); });

// One fault of the link or the drive, with the only message the user may see for it.
struct FaultCase
{
    // Becomes part of the test's name, where googletest takes only letters, digits and
    // underscores, and must be unique within the suite.
    const char* name;
    Path path;
    // Handed unchanged to the simulated drive once the program is on-line.
    const char* fault;
    // Compared whole. As a QString it can take the fixture's shared texts directly.
    QString message;
};

class GatewayFault : public GatewayDrive, public ::testing::WithParamInterface<FaultCase>
{};

// The session is brought up without a fault first, so it is the polling that meets the fault, not
// the start of the connection.
TEST_P(GatewayFault, TakesTheProgramOffLineWithAMessage)
{
    const FaultCase& c = GetParam();
    startOnLibrary(c.path);
    ASSERT_TRUE(onLine());
    control(c.fault);
    // Nothing below waits again. By the time m_bOnLine is cleared, the message must have been
    // shown, the PLC closed and the poll timer stopped.
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{c.message});
    EXPECT_FALSE(gateway->IsPLCOpen());
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
}

// End code 13 ends the session here, while the end codes 0F in GatewayPath are reported as data
// errors and leave it on-line. One dropped frame is enough on the direct link because no retry is
// set; GatewayRetry sets one and gets past the same fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, GatewayFault,
    ::testing::Values(
        FaultCase{"DirectBadBcc", Path::Direct, "cwf bcc", "A communication error occurred. (0x7,0x2)"},
        FaultCase{"DirectSilence", Path::Direct, "drop 1", GatewayDrive::kNoAnswerText},
        FaultCase{"DirectEndCode", Path::Direct, "cwf endcode 13", "A communication error occurred."},
        // The gateway reports that the drive gave no answer; another FINS error; the gateway's answer never
        // comes to the command and its two retries.
        FaultCase{"RemoteNoAnswerFromTheDrive", Path::Remote, "fins error 0205", GatewayDrive::kNoAnswerText},
        FaultCase{"RemoteFinsError", Path::Remote, "fins error 0401",
                  "A communication error occurred. (0x8,0x4)"},
        FaultCase{"RemoteSilence", Path::Remote, "fins drop 3", GatewayDrive::kNoAnswerText},
        FaultCase{"RemoteUnknownAnswer", Path::Remote, "cwf text 99990000",
                  "A communication error occurred."}),
    [](const auto& info) { return std::string(info.param.name); });

// One passing fault that the link must get over without the user noticing.
struct RetryCase
{
    const char* name;
    Path path;
    const char* retries; // of the direct link; the gateway entry keeps its own
    const char* fault;
};

class GatewayRetry : public GatewayDrive, public ::testing::WithParamInterface<RetryCase>
{};

// A lost frame or datagram, or an answer to another command, is made good by a retry of the link.
TEST_P(GatewayRetry, BridgesALostAnswer)
{
    const RetryCase& c = GetParam();
    startOnLibrary(c.path);
    // A null entry leaves the link as the program set it up, which is what the remote cases are to
    // test.
    if (c.retries) {
        // The retry count is set twice, in the member and in the configuration text, because
        // setDirectLink changes and applies the text only. This happens before going on-line, so
        // the connection is opened with it.
        gateway->m_DirectPLC.NumberOfRetries = QLatin1String(c.retries);
        setDirectLink("CompoWayF", "NumberOfRetries", QLatin1String(c.retries));
    }
    ASSERT_TRUE(onLine());
    control(c.fault);
    const int before = answered(c.path);
    // At least four more answers are needed, for instance 14 after 10. The session must therefore
    // outlive the fault, not just receive one late answer.
    ASSERT_TRUE(waitFor([&] { return answered(c.path) > before + 3; }));
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(frame->Session().PollTimer().isActive());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// The fault "fins drop 1" loses one datagram and leaves a retry to succeed. In GatewayFault "fins
// drop 3" uses up the first command and both retries, and the session ends.
INSTANTIATE_TEST_SUITE_P(
    Faults, GatewayRetry,
    ::testing::Values(RetryCase{"DirectSilence", Path::Direct, "1", "drop 1"},
                      // The default gateway entry as the program makes it.
                      RetryCase{"RemoteLostDatagram", Path::Remote, nullptr, "fins drop 1"},
                      RetryCase{"RemoteAnswerWithAnotherSid", Path::Remote, nullptr, "fins sid"}),
    [](const auto& info) { return std::string(info.param.name); });

// A port the direct link cannot open, for one of two reasons: the port has no device, or its
// device does not exist.
struct PortCase
{
    const char* name;
    // Used three times: as the key in [PortMap], as the first field of the link's PORT setting and
    // as the first word of the message.
    const char* port;
    const char* device; // mapped in [PortMap], beside the program's files; none: not in the table
    // May hold %1, which the test replaces with the full path of the mapped device.
    const char* reason; // after the port's name
};

class GatewayPort : public GatewayDrive, public ::testing::WithParamInterface<PortCase>
{};

// The port of the direct link is named as the serial line names its port.
TEST_P(GatewayPort, APortThatDoesNotOpenIsNamedAndTheProgramStaysOffLine)
{
    const PortCase& c = GetParam();
    startOnLibrary(Path::Direct);
    QString reason = QLatin1String(c.reason);
    // Only a reason that goes with a device holds %1, and QString::arg on a text without a place
    // marker would log a warning.
    if (c.device) {
        const QString device = folder->filePath(QLatin1String(c.device));
        // The entry is written while the program is already running, so it has to be found when
        // the port is opened, not at start-up.
        WritePrivateProfileString("PortMap", c.port, device, folder->filePath("VUZ.INI"));
        reason = reason.arg(device);
    }
    // For COM7 the setting becomes COM7,9600,Even,7,1. Only the port differs between the cases.
    setDirectLink("DRVR", "PORT", QLatin1String(c.port) + ",9600,Even,7,1");
    // The command is given directly because onLine() expects success. Nothing is awaited
    // afterwards: the failure must be known, and the connecting state cleared, when the command
    // returns.
    command(res::ID_COMM_ONLINE);
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->Session().State().m_bConnecting);
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
    // The first case expects "COM200 is not present."; the second names COM7 and, on a second
    // line, the path of its device.
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QLatin1String(c.port) + u' ' + reason});
}

INSTANTIATE_TEST_SUITE_P(Ports, GatewayPort,
                         ::testing::Values(PortCase{"NotInTheTable", "COM200", nullptr, "is not present."},
                                           PortCase{"DeviceMissing", "COM7", "gone/ttyUSB7",
                                                    "cannot be opened:\n%1 is not present."}),
                         [](const auto& info) { return std::string(info.param.name); });

// A unit address together with the point at which it fails: while going on-line, or later through
// a fault in a running session.
struct UnitCase
{
    const char* name;
    const char* unitAddress; // REMOTE_DA2 at the start
    const char* fault;       // on-line; none: going on-line meets it
    // Holds the address, the gateway's name and, where the gateway answered, its end code, so a
    // change to unitAddress has to be repeated here.
    const char* message;
};

class GatewayUnit : public GatewayDrive, public ::testing::WithParamInterface<UnitCase>
{};

// The gateway answers, but has no unit at the unit address, or the address is none FINS can carry: the user
// is told which address of which gateway, and the program goes off-line.
TEST_P(GatewayUnit, AnAddressWithoutAUnitIsNamedWithItsGateway)
{
    const UnitCase& c = GetParam();
    // Written before startOnLibrary, so that the program finds the address when it starts.
    WritePrivateProfileString("NETWORK", "REMOTE_DA2", c.unitAddress, folder->filePath("VUZ.INI"));
    startOnLibrary(Path::Remote);
    // With a fault the session must come up first, since address 128 is good. Without one the
    // attempt to connect is itself expected to fail, so the bare command is used in place of
    // onLine().
    if (c.fault) {
        ASSERT_TRUE(onLine());
        control(c.fault);
    } else {
        command(res::ID_COMM_ONLINE);
    }
    ASSERT_TRUE(waitFor([this] { return !fw::interaction().shownTexts().isEmpty(); }));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QString::fromUtf8(c.message)});
    // The message may be on screen before the session has been taken down, so the stop of the poll
    // timer is awaited separately.
    ASSERT_TRUE(waitFor([this] { return !frame->Session().PollTimer().isActive(); }));
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->Session().State().m_bConnecting);
    EXPECT_FALSE(gateway->IsPLCOpen());
}

// Address 129 fits into a byte, so the request reaches the gateway and the text quotes end code
// 0201. Address 300 does not fit, so its text gives the range and no end code.
INSTANTIATE_TEST_SUITE_P(
    Addresses, GatewayUnit,
    ::testing::Values(
        // The simulated gateway has its serial port at unit address 128 only.
        UnitCase{
            "AnotherPort", "129", nullptr,
            "The gateway PLC \"Default\" has no unit at unit address 129 (FINS end code 0201).\nCheck the "
            "master unit address and the port in the network settings."},
        UnitCase{
            "NoUnit", "128", "fins error 0202",
            "The gateway PLC \"Default\" has no unit at unit address 128 (FINS end code 0202).\nCheck the "
            "master unit address and the port in the network settings."},
        UnitCase{
            "ThirdNodeMissing", "128", "fins error 0203",
            "The gateway PLC \"Default\" has no unit at unit address 128 (FINS end code 0203).\nCheck the "
            "master unit address and the port in the network settings."},
        UnitCase{
            "AboveAByte", "300", nullptr,
            "The unit address 300 of the gateway PLC \"Default\" is outside 0 to 255.\nSet the master unit "
            "address and the port in the network settings."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the windows of the library path

struct PaneCase
{
    // Serves both as the Language setting and as the test's name.
    const char* language;
    QString text;
};

class GatewayPane : public GatewayDrive, public ::testing::WithParamInterface<PaneCase>
{};

TEST_P(GatewayPane, TheRemoteNodePaneShowsItsWholeText)
{
    setIni("Language", QLatin1String(GetParam().language));
    // The program's node and the drive's --cwf-node argument must agree, or the drive would not be
    // reached and the pane would not show a connected node. Like the language, the node is set
    // before the start.
    WritePrivateProfileString("NETWORK", "REMOTE_COMPOWAYF_NODE", "3", folder->filePath("VUZ.INI"));
    startOnLibrary(Path::Remote, {"--cwf-node", "3"});
    ASSERT_TRUE(onLine());
    // Brings the pane up to date now, so the checks do not depend on when the next regular update
    // runs.
    frame->commandRouter().UpdateAllCommands();
    MainFrameStatusPane* pane = frame->pane(res::ID_INDICATOR_AXIS);
    EXPECT_EQ(pane->text(), GetParam().text);
    // The pane is made up of several labels, and each is checked by itself, since one may be cut
    // off while the others fit.
    for (const QLabel* part : pane->findChildren<QLabel*>())
        EXPECT_TRUE(textfits::ShowsWhole(*part));
}

INSTANTIATE_TEST_SUITE_P(Languages, GatewayPane,
                         ::testing::Values(PaneCase{"ENG", QStringLiteral("Node-3 (Remote)")},
                                           PaneCase{"DEU", QStringLiteral("Knoten-3 (Fern)")}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_F(GatewayDrive, TheLogWindowOpensWideForTheFramesAndNamesTheirControlCharacters)
{
    QPlainTextEdit* log = nullptr;
    // A failed assertion in the helper leaves only the helper. The wrapper ends this test too,
    // before a null log is used.
    ASSERT_NO_FATAL_FAILURE(openLogOnTheDirectLink(log));
    QWidget* window = frame->m_pGatewayWnd;
    ASSERT_TRUE(waitFor([&] { return log->toPlainText().count(u'\n') >= 8; }));

    // The text is taken once, because the polls keep adding lines while the checks run.
    const QStringList lines = log->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    const QFontMetrics metrics(log->font());
    // The room for text is the viewport less the document margin on both sides: 800 pixels with a
    // margin of 4 leave 792.
    const int width = log->viewport()->width() - 2 * int(log->document()->documentMargin());
    // A window as wide as the screen allows wraps what is wider still; nothing goes out of sight.
    const bool screenWide = window->frameGeometry().width() >= window->screen()->availableGeometry().width();
    EXPECT_EQ(log->horizontalScrollBar()->maximum(), 0);
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        // A request frame, "->" and the answer frame.
        EXPECT_EQ(line.count(QStringLiteral("<STX>")), 2);
        EXPECT_EQ(line.count(QStringLiteral("<ETX>")), 2);
        // The split has removed the line breaks, so any character below 0x20 still in a line would
        // be a control character shown raw.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20; }));
        EXPECT_TRUE(metrics.horizontalAdvance(line) <= width || screenWide)
            << "on one line at the size it opens with";
    }
    EXPECT_TRUE(textfits::FitsScreen(*window));
}

// The log as the user reads it while the polls go on: scrolled back, it stays there; a part selected
// stays selected; each frame changes only the log's end (and its start when the oldest text goes);
// hidden, the log is left alone and shows every frame when it opens again.
TEST_F(GatewayDrive, TheLogKeepsTheUsersPlaceAndSelectionWhileThePollsGoOn)
{
    QPlainTextEdit* log = nullptr;
    ASSERT_NO_FATAL_FAILURE(openLogOnTheDirectLink(log));
    QWidget* window = frame->m_pGatewayWnd;
    const auto lines = [log] { return log->toPlainText().count(u'\n'); };
    QScrollBar& bar = *log->verticalScrollBar();
    // The log needs a scroll range before there is a place to scroll back to, and enough text that
    // rewriting it whole stands out from adding one line.
    ASSERT_TRUE(waitFor([&] { return bar.maximum() > 0 && lines() >= 24; }));

    // The largest number of characters removed or added by a single change of the document. It
    // tells a line added at the end from a log set anew.
    qsizetype widestChange = 0;
    QObject::connect(log->document(), &QTextDocument::contentsChange, log,
                     [&widestChange](int, int removed, int added) {
                         widestChange = std::max<qsizetype>(widestChange, std::max(removed, added));
                     });
    bar.triggerAction(QAbstractSlider::SliderToMinimum); // the user drags the bar to the top
    // cursorRect counts in viewport coordinates, so the log is scrolled to the top first;
    // otherwise the drag would miss the first line.
    const QRect first = log->cursorRect(QTextCursor(log->document()->firstBlock()));
    mouseinput::press(log->viewport(), first.center());
    mouseinput::move(log->viewport(), first.center() + QPoint(120, 0));
    mouseinput::release(log->viewport(), first.center() + QPoint(120, 0));
    const QString selected = log->textCursor().selectedText();
    ASSERT_FALSE(selected.isEmpty());
    const qsizetype before = lines();
    // Six more lines arrive while the user's place and selection stand. The checks after it
    // compare with the state from before this wait.
    ASSERT_TRUE(waitFor([&] { return lines() >= before + 6; }));
    EXPECT_EQ(bar.value(), 0) << "back at the end";
    EXPECT_EQ(log->textCursor().selectedText(), selected);
    EXPECT_LT(widestChange, 400) << "the log was written whole";

    // The command that opened the window in openLogOnTheDirectLink hides it here and shows it
    // again below.
    command(res::ID_MAINT_SEND_COMMAND);
    ASSERT_FALSE(window->isVisible());
    const qsizetype hiddenAt = lines();
    widestChange = 0;
    // The hidden log does not grow, so the drive's own count of answered frames tells that time
    // has passed.
    const int frames = answered(Path::Direct);
    ASSERT_TRUE(waitFor([&] { return answered(Path::Direct) >= frames + 6; }));
    EXPECT_EQ(widestChange, 0) << "the hidden log was written";
    command(res::ID_MAINT_SEND_COMMAND);
    ASSERT_TRUE(window->isVisible());
    // With 30 lines when hidden, at least 35 must be there as soon as the window is back. Nothing
    // is awaited, so the missed frames must be filled in by the opening itself.
    EXPECT_GE(lines(), hiddenAt + 5) << "the frames of the hidden time"; // the last may be under way
}

TEST_F(GatewayDrive, ADirectTimeOutOfZeroIsRefusedInTheSheet)
{
    startOnLibrary(Path::Direct, {"--cwf-node", "5"});
    // Reads the node and the time-out of the entry named DIRECT, which is the one Make default
    // would change. It is called before the sheet opens and again inside it.
    const auto templateLink = [this] {
        return QStringList{gateway->GetPLCSetting("CompoWayF", "NodeNumber", 0, true, "DIRECT"),
                           gateway->GetPLCSetting("NET", "TMO", 0, true, "DIRECT")};
    };
    const QStringList templateBefore = templateLink();
    // The sheet's script stores what it sees in these variables, and the test checks them after
    // the sheet has closed.
    QStringList templateAfterRefusals;
    bool keptOpen = false;
    editNetworkSettings(CNetworkSelectionDlg::Direct, [&](fw::PropertySheet& sheet) {
        ASSERT_TRUE(userinput::clickTab(sheet.findChild<QTabBar*>(), QStringLiteral("Network")));
        fw::PropertyPage& page = *sheet.GetActivePage();
        auto* timeout = page.GetDlgItemAs<QSpinBox>(res::IDC_DIRECT_TIMEOUT);
        // The drive was started at node 5, so going on-line at the end proves that the node typed
        // here took effect.
        userinput::retype(page.GetDlgItem(res::IDC_DIRECT_NODE), QStringLiteral("5"));
        userinput::retype(timeout, QStringLiteral("0"));
        userinput::click(page.GetDlgItem(res::IDC_MAKE_DEFAULT));
        userinput::click(sheet.GetDlgItem(fw::IDOK));
        // Read between the refused OK and the valid one, the only moment that shows whether the
        // refusal kept the sheet open.
        keptOpen = sheet.isVisible();
        templateAfterRefusals = templateLink();
        userinput::retype(timeout, QStringLiteral("1500"));
        userinput::click(sheet.GetDlgItem(fw::IDOK));
    });
    EXPECT_TRUE(keptOpen);
    // A list of two equal texts: one refusal for Make default and one for OK. The later OK with
    // 1500 must add none.
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList(2, QStringLiteral("Please enter an integer between 1 and 5000.")))
        << "Make default and OK";
    EXPECT_EQ(templateAfterRefusals, templateBefore) << "the refused Make default and OK wrote nothing";
    EXPECT_EQ(gateway->m_DirectPLC.TMO, "1500");
    EXPECT_EQ(gateway->GetPLCSetting("NET", "TMO", 0, true), "1500") << "what the library's entry holds";
    EXPECT_TRUE(onLine()) << "at node 5";
}

TEST_F(GatewayDrive, AnotherGatewayModelKeepsTheMasterUnitAddressTheDriveIsReachedAt)
{
    startOnLibrary(Path::Remote);
    // A second gateway of a model without an inner board, at the same simulated gateway.
    QString config = gateway->GetPLCSetting({}, {}, 0, false, "Default");
    ASSERT_TRUE(CGatewayServer::SetConfigSetting(config, "DEV", "DEV", "CJ1M"));
    // The new entry is made first and then given the changed copy of the Default entry, which
    // already holds the simulated gateway's address and port. Saving the project copy lets the
    // settings sheet find it.
    ASSERT_TRUE(gateway->AddPLC("CJ"));
    ASSERT_TRUE(gateway->ChangePLC("CJ", config));
    ASSERT_TRUE(gateway->SaveRemoteProjectCopy());
    // Stays at -1 if the script stops at one of its assertions, and the check after the sheet then
    // fails as well.
    int unitAfterSwitch = -1;
    editNetworkSettings(CNetworkSelectionDlg::Remote, [&](fw::PropertySheet& sheet) {
        auto* tabs = sheet.findChild<QTabBar*>();
        auto* unit = sheet.findChild<CRemoteNetworkPage*>()->GetDlgItemAs<QSpinBox>(res::IDC_REMOTE_UNIT);
        ASSERT_EQ(unit->value(), 0);
        ASSERT_TRUE(userinput::clickTab(tabs, QStringLiteral("Gateway PLC")));
        auto* devices =
            sheet.findChild<CRemoteDeviceGWPLCPage*>()->GetDlgItemAs<QComboBox>(res::IDC_GATEWAY_DEVICE);
        // The order of the two devices is not fixed. If CJ comes first, the current entry is below
        // it and the key must go up; otherwise it must go down.
        userinput::key(devices, devices->itemText(0) == "CJ" ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(devices->currentText(), "CJ");
        ASSERT_TRUE(userinput::clickTab(tabs, QStringLiteral("Network")));
        unitAfterSwitch = unit->value();
        userinput::retype(unit, QStringLiteral("0"));
        userinput::click(sheet.GetDlgItem(fw::IDOK));
    });
    EXPECT_EQ(unitAfterSwitch, 0);
    EXPECT_EQ(gateway->m_RemotePLC.Name, "CJ");
    // The page shows 0 where the entry holds 128. Without this conversion for the new model, the
    // drive would be looked for at unit address 0.
    EXPECT_EQ(gateway->m_RemotePLC.UnitAddress, "128");
    EXPECT_TRUE(onLine()) << "the simulated gateway answers unit address 128 only";
    // The count rises only for commands that reached the gateway, so the session did go through
    // it.
    EXPECT_GT(answered(Path::Remote), 0);
}

} // namespace
