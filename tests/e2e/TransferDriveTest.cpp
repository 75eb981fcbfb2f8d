// Parameter download and upload of the whole program against the simulated drive: the drive's
// registers compared with the parameters grid, and the order of the writes on the line.
#include "ParameterTransferFixture.h"

#include "comm/InfoDlg.h"
#include "comm/ParameterDownload.h"
#include "comm/PasswordDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/DocTemplate.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersView.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace {

using View = CParametersView;

// Each test calls startOnLine first, because grid, table and parametersFrame are null until then.
// They point into the project it opens, so a test that goes on to read the grid of another project
// has to set them again from that project's document.
class TransferDrive : public ParameterTransfer
{
protected:
    // The drive seeded with the program's own parameter database, the project open and on-line.
    void startOnLine(const QByteArray& registers = {})
    {
        // The registers text presets single drive registers before the program connects, one
        // "address=value" line each in hexadecimal: "0109=0003\n" makes register 0109 hold 3.
        startWith({"--database", folder->filePath("Quintaver_300.mdb")}, registers);
        folder->writeFile("Project.qpj", "[Versions]\r\n");
        auto* doc = qobject_cast<CParametersDoc*>(
            app->GetParametersTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        ASSERT_NE(doc, nullptr);
        grid = doc->m_pGrid;
        table = &doc->Table();
        parametersFrame = qobject_cast<CParametersFrame*>(doc->GetFrames().front());
        ASSERT_NE(grid, nullptr);
        // Grid row 0 is the header and parameters start at row 1. Without this check an almost
        // empty grid would let the loops over the rows pass without comparing anything.
        ASSERT_GT(grid->GetRows(), 10);
        ASSERT_TRUE(goOnLine());
        // The start-up requests are all answered.
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        // Texts shown while starting must not count, since tests compare shownTexts() with exactly
        // what their own commands caused.
        fw::interaction().reset();
    }

    QString cell(long row, int col) const { return grid->GetCellText(row, col); }
    bool hexRow(long row) const { return cell(row, View::ColHex) == "TRUE"; }
    bool passwordRow(long row) const { return cell(row, View::ColNeedPassword) == "TRUE"; }
    // The drive's four-digit register address for the row's key, for example "0109" for Pn109.
    QString address(long row) const { return RegisterOfKey(cell(row, View::ColId)); }

    // Gives every decimal row that needs no restart its maximum and marks every row unconfirmed.
    void changeGridValues()
    {
        // Hexadecimal rows and rows that need a restart keep their value but lose their
        // confirmation too, so the next download has every row to write, not just the changed
        // ones.
        for (int row = 1; row <= table->RowCount(); ++row) {
            table->SetConfirmed(row, false);
            const parameters::ParameterRow& r = table->Row(row);
            if (!r.hex && !r.needRestart)
                table->SetValue(row, r.maximum);
        }
    }
    // Replaces a row's value and hexadecimal flag, as a damaged project could leave them.
    void setRow(int row, const QString& value, bool hex)
    {
        // Table rows count from 1 and the vector from 0, so row 3 is rows[2]. The value goes in as
        // given, with no check here against the row's limits or the flag.
        std::vector<parameters::ParameterRow> rows;
        for (int r = 1; r <= table->RowCount(); ++r)
            rows.push_back(table->Row(r));
        rows[size_t(row - 1)].value = value;
        rows[size_t(row - 1)].hex = hex;
        table->SetRows(rows);
    }

    // Whether the status request (command 56h) went out after the lock write.
    bool statusRequestAfterLock() const
    {
        const QStringList requests = ReceivedRequests(drive->transcript());
        // The last lock write counts, so a status request that followed an earlier one does not
        // satisfy the check. Without a lock write the index is -1, and the test for lock >= 0 has
        // to come first to keep begin() + lock inside the list.
        const qsizetype lock = requests.lastIndexOf("W0120049999");
        return lock >= 0 && std::any_of(requests.begin() + lock, requests.end(), [](const QString& request) {
                   return request.startsWith("N06") && request.mid(5, 2) == "56";
               });
    }
    void rightClick(long row)
    {
        // visualRect depends on the scroll position, so the row is scrolled into view before its
        // rectangle is taken. Otherwise the click could land outside the viewport.
        grid->scrollTo(grid->model()->index(int(row), 1));
        const QRect cellRect = grid->visualRect(grid->model()->index(int(row), 1));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // As in a real click, the button still counts as held during the press but no longer
            // during the release. Item views take mouse events through their viewport, so the
            // events go there and not to the grid itself.
            QMouseEvent event(
                type, cellRect.center(), grid->viewport()->mapToGlobal(cellRect.center()), Qt::RightButton,
                type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }

    CVSFlexGrid* grid = nullptr;
    parameters::ParameterTable* table = nullptr;
    CParametersFrame* parametersFrame = nullptr;
};

TEST_F(TransferDrive, DownloadAfterTheWizardUnlocksWritesEveryRowAndLocksAgain)
{
    startOnLine();
    changeGridValues();
    // Stands in for a finished New Project wizard: while this is 1, a download unlocks the drive
    // first and also writes the rows that need the password.
    frame->Session().StateForTests().m_nWizardParametersPending = 1;
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    // The command only starts the download and returns. The transfer runs on in the event loop
    // with the main window disabled, so results may be read only after downloadEnds().
    EXPECT_FALSE(frame->isEnabled());
    ASSERT_TRUE(downloadEnds());

    const QMap<QString, quint16> onDrive = registers();
    for (long row = 1; row < grid->GetRows(); ++row) {
        SCOPED_TRACE(cell(row, View::ColId).toStdString());
        EXPECT_EQ(onDrive.value(address(row)), RegisterValue(cell(row, View::ColValue), hexRow(row)));
        EXPECT_EQ(cell(row, View::ColMark), "");
    }
    const QStringList written = writes();
    // GetRows() includes the header, so it is one more than the number of parameters. With 10
    // parameters it is 11, and the writes are the unlock, 10 rows and the lock: 12, or GetRows() +
    // 1.
    ASSERT_EQ(written.size(), grid->GetRows() + 1);
    EXPECT_EQ(written.first(), "20049153");
    EXPECT_EQ(written.last(), "20049999");
    EXPECT_TRUE(waitFor([this] { return statusRequestAfterLock(); }));
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, 0);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// Closing the old project on the way to the new one must not forget that the wizard's values wait.
TEST_F(TransferDrive, NewProjectThroughTheWizardUnlocksItsFirstDownload)
{
    startOnLine();
    // Takes the wizard's place and reports it as finished, so the test needs no dialog pages.
    app->m_fnRunWizard = [] { return int(res::ID_WIZFINISH); };
    app->OnFileNewProject();
    ASSERT_NE(frame->m_pParametersFrame, nullptr);
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    const QStringList written = writes();
    // At least two writes are needed for first() and last() to be different entries, and first()
    // must not be called on an empty list.
    ASSERT_GE(written.size(), 2);
    EXPECT_EQ(written.first(), "20049153");
    EXPECT_EQ(written.last(), "20049999");
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, 0);
}

// The download after New Project cancelled before the rows that need the password: the drive is locked
// again, and the wizard's values still wait for the next download, which unlocks and writes every row, so
// that the drive then holds the whole grid.
TEST_F(TransferDrive, ACancelledDownloadAfterTheWizardLeavesItsRowsToTheNextDownload)
{
    startOnLine();
    app->m_fnRunWizard = [] { return int(res::ID_WIZFINISH); };
    command(res::ID_FILE_NEW);
    // The new project has replaced the one startOnLine opened, so grid and table must follow it
    // before any value is changed.
    auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    grid = doc->m_pGrid;
    table = &doc->Table();
    changeGridValues();
    // Counts the rows ahead of the first one that needs the password. If that is row 24, the count
    // is 23.
    int beforePassword = 0;
    while (beforePassword < table->RowCount() && !table->Row(beforePassword + 1).needPassword)
        ++beforePassword;
    ASSERT_LT(beforePassword, table->RowCount());
    // Keeps the cancel point below at 1 or more. The counter is raised before it is compared, so a
    // target of 0 would never be reached.
    ASSERT_GT(beforePassword, 2);
    comm::ParameterDownload& download = frame->Session().ParameterDownload();
    const auto cancel = QObject::connect(&download, &comm::ParameterDownload::stepped, frame,
                                         [this, beforePassword, answered = 0]() mutable {
                                             // With 23 rows ahead of the password rows, the cancel
                                             // is queued at the 21st answer. It runs from the
                                             // event loop after this handler returns, when a
                                             // further row may already be on its way, and the two
                                             // rows of margin keep that row short of the password
                                             // rows.
                                             if (++answered == beforePassword - 2)
                                                 QTimer::singleShot(0, frame, [this] {
                                                     // The window can be gone by the time the queued call
                                                     // runs, so it is checked here and not when the call
                                                     // is queued.
                                                     if (frame->Session().m_pProgressDlg)
                                                         frame->Session().m_pProgressDlg->OnCancel();
                                                 });
                                         });
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    // The second download has to run to its end, so the cancelling handler is removed first.
    QObject::disconnect(cancel);
    ASSERT_TRUE(morePolls());
    EXPECT_EQ(drive->dumped("lock"), "locked");
    const QStringList notWritten = rowsNotOnTheDrive(*table);
    // Proves that the cancel came in time. Had every row reached the drive, the second download
    // would have nothing left to show.
    ASSERT_FALSE(notWritten.isEmpty());
    for (int row = 1; row <= table->RowCount(); ++row) {
        if (table->Row(row).confirmed) {
            // The colon closes the key, so a key that is the beginning of a longer one is not
            // taken for it.
            EXPECT_FALSE(notWritten.join(' ').contains(table->Key(row) + ':'))
                << table->Key(row).toStdString();
        }
    }

    // writes() covers the whole run, so the count so far marks where the second download's writes
    // begin.
    const qsizetype again = writes().size();
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    const QStringList next = writes().mid(again);
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(next.first(), "20049153") << next.join(' ').toStdString();
    EXPECT_EQ(rowsNotOnTheDrive(*table), QStringList{});
    for (int row = 1; row <= table->RowCount(); ++row)
        EXPECT_TRUE(table->Row(row).confirmed) << table->Key(row).toStdString();
    EXPECT_EQ(drive->dumped("lock"), "locked");
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, 0);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(morePolls());
}

// The wizard flag stays 0 here, so the download sends no unlock. It passes over the password rows,
// yet still ends with the lock write.
TEST_F(TransferDrive, WhileLockedPasswordRowsAreSkippedAndKeepTheirMark)
{
    startOnLine();
    // Must be read before the download, as it is the only record of what the skipped registers
    // held.
    const QMap<QString, quint16> before = registers();
    changeGridValues();
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());

    const QMap<QString, quint16> after = registers();
    int skipped = 0;
    for (long row = 1; row < grid->GetRows(); ++row) {
        SCOPED_TRACE(cell(row, View::ColId).toStdString());
        if (passwordRow(row)) {
            ++skipped;
            EXPECT_EQ(cell(row, View::ColMark), "*");
            EXPECT_EQ(after.value(address(row)), before.value(address(row)));
        } else {
            EXPECT_EQ(cell(row, View::ColMark), "");
            EXPECT_EQ(after.value(address(row)), RegisterValue(cell(row, View::ColValue), hexRow(row)));
        }
    }
    // Without at least one password row the test would pass without having checked any skipping.
    EXPECT_GT(skipped, 0);
    EXPECT_FALSE(writes().contains("20049153"));
    EXPECT_EQ(writes().last(), "20049999");
}

TEST_F(TransferDrive, AnErrorReplyLeavesTheMarkOnThatRowOnly)
{
    startOnLine();
    changeGridValues();
    const QString firstValue = cell(1, View::ColValue);
    // The refusal applies to one request only, so it is armed after startOnLine and directly
    // before the command. Row 2 and those after it are answered normally.
    control("error w 5"); // the next register request: the first row's write
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());

    EXPECT_EQ(cell(1, View::ColMark), "*");
    EXPECT_EQ(cell(1, View::ColValue), firstValue);
    // Password rows are marked for another reason: the drive is locked and they were never sent.
    for (long row = 2; row < grid->GetRows(); ++row)
        EXPECT_EQ(cell(row, View::ColMark), passwordRow(row) ? "*" : "") << row;
    // The drive's error names the parameter it refused.
    ASSERT_EQ(frame->m_infoMessages.Count(), 1);
    const QString told = frame->m_infoMessages.Windows().front()->Text();
    EXPECT_TRUE(told.startsWith(cell(1, View::ColId) + ": Error ")) << told.toStdString();
}

// The download after the wizard with a write the drive refuses: the unlock or a row in the middle (the
// refused lock write: ParameterLockDriveTest).
constexpr int kUnlock = -1;           // refused before any row
// Resolved to a row count inside the test, because the position of that row depends on the
// parameter database. Both constants are negative so that they cannot be mistaken for a count of
// rows.
constexpr int kFirstPasswordRow = -2; // the first row that needs the password refused

struct RefusedWizardWrite
{
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    int rowsBefore; // row writes answered before the refused write, or kUnlock
    // True when the refusal left rows that only an unlocked download can write, so
    // m_nWizardParametersPending has to stay 1.
    bool claimKept; // the next download unlocks again
};

class TransferDriveRefused : public TransferDrive, public ::testing::WithParamInterface<RefusedWizardWrite>
{};

// A refused unlock leaves all rows marked and the claim in place. A refused ordinary row, with 20
// rows answered before it, leaves only row 21 marked and ends the claim, since a locked download
// can still write that row. A refused password row also leaves one mark but keeps the claim.
TEST_P(TransferDriveRefused, TheDownloadEndsAndOnlyAnUnlockedDownloadEndsTheWizardsClaim)
{
    const RefusedWizardWrite& c = GetParam();
    startOnLine();
    changeGridValues();
    const int rows = table->RowCount();
    int rowsBefore = c.rowsBefore;
    if (c.rowsBefore == kFirstPasswordRow) {
        rowsBefore = 0;
        while (rowsBefore < rows && !table->Row(rowsBefore + 1).needPassword)
            ++rowsBefore;
        ASSERT_LT(rowsBefore, rows);
    } else if (c.rowsBefore > 0) {
        // With 20 rows before it the refused row is 21. If that row needed the password, this case
        // would turn into the PasswordRow one and expect the wrong claim.
        ASSERT_FALSE(table->Row(c.rowsBefore + 1).needPassword);
    }
    // Armed as the answer before it is taken: the refused write is the next register request.
    comm::ParameterDownload& download = frame->Session().ParameterDownload();
    const auto armed = QObject::connect(&download, &comm::ParameterDownload::stepped, frame,
                                        [this, rowsBefore, answered = 0]() mutable {
                                            // The test for equality arms the refusal once, so the
                                            // rows after the refused one are answered normally.
                                            if (++answered == rowsBefore)
                                                drive->control(QStringLiteral("error w 6"));
                                        });
    // The unlock goes out before any row is answered, so no step could arm its refusal. It is
    // armed before the command instead.
    if (c.rowsBefore == kUnlock)
        control("error w 6");
    frame->Session().StateForTests().m_nWizardParametersPending = 1;
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    ASSERT_TRUE(morePolls());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "the drive's error";
    // Lists the keys of the unconfirmed rows in row order, so that the result can be compared
    // directly with an expected list.
    const auto unconfirmed = [this, rows] {
        QStringList keys;
        for (int row = 1; row <= rows; ++row)
            if (!table->Row(row).confirmed)
                keys << table->Key(row);
        return keys;
    };
    const QStringList marked = unconfirmed();
    if (c.rowsBefore == kUnlock)
        EXPECT_EQ(marked.size(), rows) << "no row was written";
    else
        EXPECT_EQ(marked, QStringList{table->Key(rowsBefore + 1)});
    EXPECT_TRUE(frame->Session().State().m_nUnlocked == 0 && drive->dumped("lock") == "locked");
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, c.claimKept ? 1 : 0);

    // The next download: after a refused unlock it unlocks again and writes every row.
    QObject::disconnect(armed);
    const qsizetype again = writes().size();
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    const QStringList next = writes().mid(again);
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(next.first() == "20049153", c.claimKept) << next.join(' ').toStdString();
    if (c.claimKept) {
        // While the claim stands a download writes every row again, including those already
        // confirmed: with 40 rows, the unlock, 40 rows and the lock make 42 writes. This holds for
        // the PasswordRow case too, where only one row was still marked.
        EXPECT_EQ(next.size(), rows + 2);
        EXPECT_EQ(unconfirmed(), QStringList{});
    }
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, 0);
}

INSTANTIATE_TEST_SUITE_P(Writes, TransferDriveRefused,
                         ::testing::Values(RefusedWizardWrite{"Unlock", kUnlock, true},
                                           RefusedWizardWrite{"MiddleRow", 20, false},
                                           RefusedWizardWrite{"PasswordRow", kFirstPasswordRow, true}),
                         [](const ::testing::TestParamInfo<RefusedWizardWrite>& info) {
                             return std::string(info.param.name);
                         });

// The edit window's read or write of Pn109 (3 on the drive) refused: the drive keeps its value, the
// caption says so, and a value never read is not stepped.
class TransferDriveEditRefused : public TransferDrive, public ::testing::WithParamInterface<bool>
{
protected:
    void clickUp(CParamEditDlg& dialog, int digit)
    {
        // The first tool button of a digit's spin control steps it up. Digits count from the left,
        // so digit 4 is the units and one click turns 00003 into 00004.
        userinput::mouseClick(dialog.Spin(digit)->findChildren<QToolButton*>().front());
    }
    CParamEditDlg* openEditWindow(long row)
    {
        rightClick(row);
        auto* dialog = qobject_cast<CParamEditDlg*>(frame->m_pParamEditDlg.data());
        // The right click also starts reading the register, and a request tag of 0 means the
        // answer has been handled. EXPECT is used because GoogleTest's ASSERT macros return
        // without a value and do not compile in a function that returns one. The callers check the
        // pointer.
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
        return dialog;
    }
};

TEST_P(TransferDriveEditRefused, TheDriveKeepsItsValueAndTheCaptionSaysSo)
{
    const bool readRefused = GetParam();
    startOnLine("0109=0003\n");
    parametersFrame->resize(900, 700);
    parametersFrame->GetParametersView()->SelectGroup("ALL");
    const long row = grid->FindRow("Pn109", 1, View::ColId);
    ASSERT_GT(row, 0);
    // The refusal hits the next register request, so for the read case it is armed before the
    // window opens. For the write case it waits until the read is answered, or the read would use
    // it up.
    if (readRefused)
        control("error w 6");
    CParamEditDlg* dialog = openEditWindow(row);
    ASSERT_NE(dialog, nullptr);
    if (!readRefused) {
        EXPECT_EQ(dialog->DigitText(), "00003");
        control("error w 6");
    }
    clickUp(*dialog, 4);
    ASSERT_TRUE(morePolls()); // each longer than the write tick
    EXPECT_EQ(dialog->windowTitle(), "Pn109-ERROR");
    EXPECT_EQ(registers().value("0109"), 3);
    // After a refused read the step is turned down with a beep and nothing is sent. A refused
    // write still appears among the writes, although the register keeps its 3.
    EXPECT_EQ(writes(), readRefused ? QStringList{} : QStringList{"01090004"});
    EXPECT_EQ(fw::interaction().beepCount(), readRefused ? 1 : 0) << "no value to step";
    EXPECT_EQ(cell(row, View::ColMark), "*");
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "the drive's error";

    // Read again: the drive's value, and a step writes the next one.
    ASSERT_EQ(openEditWindow(row), dialog);
    EXPECT_EQ(dialog->windowTitle(), "Pn109");
    EXPECT_EQ(dialog->DigitText(), "00003");
    clickUp(*dialog, 4);
    ASSERT_TRUE(waitFor([this] { return registers().value("0109") == 4; }));
    // The drive stores the value before the program has handled the reply, so the mark may clear a
    // little later than the register changes and needs its own wait.
    ASSERT_TRUE(waitFor([&] { return cell(row, View::ColMark).isEmpty(); }));
    EXPECT_EQ(cell(row, View::ColValue), "4");
}

INSTANTIATE_TEST_SUITE_P(Requests, TransferDriveEditRefused, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Read") : std::string("Write");
                         });

TEST_F(TransferDrive, CancelStopsTheDownloadAndTheDriveEndsLocked)
{
    startOnLine();
    changeGridValues();
    // Slows each reply down so that the cancel arrives while rows are still being sent.
    control("delay 30");
    frame->Session().StateForTests().m_nWizardParametersPending = 1;
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    // Five writes are the unlock and four rows, so the download is well under way but far from its
    // end.
    ASSERT_TRUE(waitFor([this] { return writes().size() >= 5; }));
    ASSERT_TRUE(frame->Session().m_pProgressDlg);
    frame->Session().m_pProgressDlg->OnCancel();
    ASSERT_TRUE(waitFor(
        [this] { return writes().contains("20049999") && frame->Session().State().m_nUnlocked == 0; }));
    // Gives a row or a second lock write sent after the cancel time to show up before the writes
    // are counted.
    ASSERT_TRUE(morePolls());

    const QStringList written = writes();
    // Leaves room for a few rows sent between the fifth write and the cancel, plus the lock, while
    // still showing that the download stopped early.
    EXPECT_LT(written.size(), 12) << written.join(' ').toStdString();
    EXPECT_EQ(written.last(), "20049999");
    EXPECT_EQ(written.count("20049999"), 1);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(frame->Session().m_pProgressDlg);
    EXPECT_EQ(cell(grid->GetRows() - 1, View::ColMark), "*");
}

TEST_F(TransferDrive, AValueThatCannotBeSentEndsTheDownloadLocked)
{
    const struct
    {
        // The values are an empty one, a prefix without digits, a number above 65535 and so too
        // large for a 16-bit register, a decimal value with a letter, and a hexadecimal one with
        // invalid digits.
        const char* value;
        bool hex;
    } cases[] = {{"", false}, {"0x", true}, {"70000", false}, {"12a", false}, {"0xZZ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case gets a new program, drive and folder. The first TearDown matches the SetUp
        // that GoogleTest ran, and GoogleTest's own TearDown matches the last SetUp here.
        TearDown();
        SetUp();
        freshFolder();
        startOnLine();
        changeGridValues();
        const int bad = 3;
        // Has to follow changeGridValues, which would replace a decimal value with the row's
        // maximum.
        setRow(bad, c.value, c.hex);
        frame->Session().StateForTests().m_nWizardParametersPending = 1;
        command(res::ID_FILE_DOWNLOAD_PARAMETERS);
        ASSERT_TRUE(downloadEnds());

        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Parameter is not valid"});
        // With row 3 bad, the writes are the unlock, rows 1 and 2, and the lock: four in all. The
        // bad row itself never reaches the line.
        EXPECT_EQ(writes().size(), 1 + bad - 1 + 1) << writes().join(' ').toStdString();
        EXPECT_EQ(writes().last(), "20049999");
        EXPECT_EQ(cell(bad - 1, View::ColMark), "");
        EXPECT_EQ(cell(bad, View::ColMark), "*");
        EXPECT_TRUE(frame->isEnabled());
    }
}

TEST_F(TransferDrive, UploadIntoAFreshGridGivesTheDriveValues)
{
    startOnLine("0000=0123\n0005=FFFF\n");
    frame->Session().StateForTests().m_nControlMode = 13;
    command(res::ID_FILE_UPLOAD_PROJECT);
    // The upload goes into a new project; the program part follows the parameters.
    ASSERT_TRUE(
        waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, kTransferTimeout));
    auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // The values arrive in a different project from the one startOnLine opened, so the grid is
    // taken from the active document.
    grid = doc->m_pGrid;

    const QMap<QString, quint16> onDrive = registers();
    for (long row = 1; row < grid->GetRows(); ++row) {
        SCOPED_TRACE(cell(row, View::ColId).toStdString());
        EXPECT_EQ(RegisterValue(cell(row, View::ColValue), hexRow(row)), onDrive.value(address(row)));
        EXPECT_EQ(cell(row, View::ColMark), "");
    }
    // Row 1 is a hexadecimal row for register 0000, so the seeded 0123 appears with its prefix and
    // all four digits.
    EXPECT_EQ(cell(1, View::ColValue), "0x0123");
    EXPECT_EQ(frame->Session().State().m_nPendingControlMode, 2);
}

TEST_F(TransferDrive, PasswordDialogKeepsAWrongCodeAndUnlocksOnceWithTheRightOne)
{
    startOnLine();
    bool stayedOpen = false;
    // Registered before the command, because the modal dialog holds the command up until it
    // closes. The lambda acts as the user while the dialog is open.
    fw::interaction().answerNextModal([&stayedOpen](QDialog& dialog) {
        auto& password = dynamic_cast<CPasswordDlg&>(dialog);
        password.SetDlgItemText(res::IDC_PASSWORD_ENTRY, "1234");
        password.OnOK();
        // Read between the two attempts, as the second one closes the dialog and the answer would
        // be lost.
        stayedOpen = password.isVisible();
        password.SetDlgItemText(res::IDC_PASSWORD_ENTRY, "8062");
        password.OnOK();
    });
    command(res::ID_MAINT_PASSWORD);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Incorrect password"});
    ASSERT_TRUE(waitFor([this] {
        return frame->Session().State().m_nUnlocked != 0 && frame->Session().State().m_nRequestTag == 0;
    }));
    ASSERT_TRUE(morePolls());
    // The wrong code sent nothing to the drive, and the right one sent a single unlock.
    EXPECT_EQ(writes(), QStringList{"20049153"});
}

// The password's unlock refused after the wizard: writing stays locked, the drive's error is shown, and the
// next download still unlocks for the wizard's rows that need the password.
TEST_F(TransferDrive, ARefusedPasswordUnlockLeavesTheWizardsRowsToTheNextDownload)
{
    startOnLine();
    changeGridValues();
    frame->Session().StateForTests().m_nWizardParametersPending = 1;
    // Refuses the write of 9153 to register 2004, which is the unlock. The download further down
    // sends the same write again and must get through.
    control("alarm refuse 2004 6 9153");
    fw::interaction().answerNextModal([](QDialog& dialog) {
        auto& password = dynamic_cast<CPasswordDlg&>(dialog);
        password.SetDlgItemText(res::IDC_PASSWORD_ENTRY, "8062");
        password.OnOK();
    });
    command(res::ID_MAINT_PASSWORD);
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() == 1; }));
    ASSERT_TRUE(morePolls());
    EXPECT_TRUE(frame->m_infoMessages.Windows().front()->Text().startsWith("Error 278 - "))
        << frame->m_infoMessages.Windows().front()->Text().toStdString();
    EXPECT_EQ(frame->Session().State().m_nUnlocked, 0);
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_EQ(drive->dumped("lock"), "locked");
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, 1);

    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    const QStringList sent = writes();
    // Counts only what follows the last unlock, so the refused unlock from the password dialog
    // does not enter the sum.
    EXPECT_EQ(sent.mid(sent.lastIndexOf("20049153") + 1).size(), table->RowCount() + 1)
        << "unlocked, every row, the lock";
    for (int row = 1; row <= table->RowCount(); ++row)
        EXPECT_TRUE(table->Row(row).confirmed) << table->Key(row).toStdString();
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, 0);
}

TEST_F(TransferDrive, EditDialogGathersQuickStepsIntoOneWriteAndRefusesStepsBeyondMax)
{
    startOnLine();
    // A decimal row that needs neither the password nor a restart, with room for five steps.
    long row = 1;
    for (; row < grid->GetRows(); ++row) {
        const int value = cell(row, View::ColValue).toInt();
        const int max = cell(row, View::ColMax).toInt();
        // A value of 100 with a maximum of 500 qualifies: 105 still fits, while ten thousand more
        // does not. Keeping the maximum below 10000 guarantees that the last step of the test goes
        // beyond it.
        if (!hexRow(row) && !passwordRow(row) && cell(row, View::ColNeedRestart) != "TRUE" && value >= 0 &&
            value + 5 <= max && max < 10000)
            break;
    }
    ASSERT_LT(row, grid->GetRows());
    const int value = cell(row, View::ColValue).toInt();
    parametersFrame->resize(900, 700);
    parametersFrame->GetParametersView()->SelectGroup("ALL");
    row = grid->FindRow(cell(row, View::ColId), 1, View::ColId);
    rightClick(row);
    auto* dialog = qobject_cast<CParamEditDlg*>(frame->m_pParamEditDlg.data());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // A value that has not been read yet cannot be stepped, so the steps wait for the read to be
    // answered.
    ASSERT_TRUE(waitFor([&] {
        return dialog->EditedRegister() == address(row) && frame->Session().State().m_nRequestTag == 0;
    })) << dialog->EditedRegister().toStdString()
        << " " << address(row).toStdString() << " tag " << frame->Session().State().m_nRequestTag << " "
        << ReceivedRequests(drive->transcript()).mid(6).join(' ').right(200).toStdString();

    // The steps follow each other without returning to the event loop, so no timer can send a
    // write between them.
    for (int step = 0; step < 5; ++step)
        dialog->OnSpinDelta(4, +1);
    ASSERT_TRUE(waitFor([this] { return !writes().isEmpty(); }));
    // The wait above ends at the first write. This one leaves time for a second, which would show
    // that the steps were not gathered.
    ASSERT_TRUE(morePolls()); // each longer than the write tick
    // The line carries the value as four upper-case hexadecimal digits after the address: 105
    // becomes 0069.
    const QString expected = address(row) + QString("%1").arg(value + 5, 4, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(writes(), QStringList{expected});
    EXPECT_TRUE(waitFor([&] { return registers().value(address(row)) == value + 5; }));

    // Digit 0 is the leftmost of five, so one step there adds 10000. The list of writes must stay
    // as it was.
    dialog->OnSpinDelta(0, +1); // ten thousand more: beyond Max
    ASSERT_TRUE(morePolls());
    EXPECT_EQ(writes(), QStringList{expected});
}

} // namespace
