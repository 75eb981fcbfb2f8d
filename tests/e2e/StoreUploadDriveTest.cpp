// The parameters read back by themselves when the drive reports the end of a parameter store, against
// the simulated drive: the rows of the open project and its file on disk, the whole read and one cut
// short, and the values the user typed that the drive does not hold.
#include "ParameterWindowDriveFixture.h"

#include "app/DriveSession.h"
#include "comm/JogDlg.h"
#include "comm/PasswordDlg.h"
#include "fw/ChildFrame.h"
#include "platform/PrivateProfile.h"

#include <QSpinBox>

namespace {

using View = CParametersView;

class StoreUploadDrive : public ParameterWindowDrive
{
protected:
    static constexpr auto kUploadTimeout = 30000ms;
    // The registers of the drive and a project file that holds the same values.
    static constexpr const char* kDriveRegisters = "0103=0042\n0201=1234\n";
    static constexpr const char* kDriveValuesSection = "[Parameters]\r\nPn103=66\r\nPn201=4660\r\n";

    // The register reads the drive received after its first `after` requests.
    qsizetype readsSince(qsizetype after) const
    {
        const QStringList since = ReceivedRequests(drive->transcript()).mid(after);
        return std::count_if(since.begin(), since.end(),
                             [](const QString& request) { return request.startsWith(u"W00"); });
    }
    // The drive reports a parameter store; the upload it starts has read `reads` registers.
    void reportStore(qsizetype reads = 1)
    {
        const qsizetype before = ReceivedRequests(drive->transcript()).size();
        control("store B4");
        ASSERT_TRUE(waitFor([&] { return readsSince(before) >= reads; }, kUploadTimeout));
    }
    bool uploadEnded()
    {
        return waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); },
                       kUploadTimeout);
    }
    QString mark(int row) const { return grid->GetCellText(row, View::ColMark); }
    // The rows from the first one without the drive's confirmation on: the first row not read.
    int firstUnconfirmedRow() const
    {
        for (int row = 1; row <= table->RowCount(); ++row)
            if (!table->Row(row).confirmed)
                return row;
        return table->RowCount() + 1;
    }
    // Types a value of the decimal row within its limits that is neither its value nor the drive's.
    QString typeOtherThanTheDrive(const QString& key, quint16 onDrive)
    {
        const parameters::ParameterRow& r = table->Row(table->FindRow(key));
        for (const QString& text : {r.minimum, r.maximum}) {
            if (text == r.value || RegisterValue(text, false) == onDrive)
                continue;
            typeValue(key, text);
            return ::testing::Test::HasFatalFailure() ? QString() : text;
        }
        ADD_FAILURE() << "no value to type for " << key.toStdString();
        return {};
    }
    // Every row up to `end` shows the drive's value, confirmed.
    void expectDriveValuesBefore(int end)
    {
        const QMap<QString, quint16> onDrive = registers();
        for (int row = 1; row < end; ++row) {
            SCOPED_TRACE(table->Key(row).toStdString());
            EXPECT_EQ(mark(row), "");
            EXPECT_EQ(RegisterValue(table->Value(row), table->IsHex(row)),
                      onDrive.value(RegisterOfKey(table->Key(row))));
        }
    }
};

TEST_F(StoreUploadDrive, AWholeReadConfirmsTheValuesTheDriveHoldsAndLeavesTheFile)
{
    startOnLine(kDriveRegisters, kDriveValuesSection);
    const QByteArray saved = folder->readFile("Project.VUZ");
    reportStore();
    ASSERT_TRUE(uploadEnded());
    ASSERT_TRUE(morePolls()) << "the polling goes on";
    expectDriveValuesBefore(table->RowCount() + 1);
    EXPECT_EQ(table->Value(table->FindRow("Pn103")), "66");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(folder->readFile("Project.VUZ"), saved);
}

// A read cut short after a whole one: by the line falling silent, or by Cancel.
struct CutStoreUpload
{
    const char* name;
    const char* armed; // a drive fault before the read; empty: none
    bool cancelled;    // the user cancels midway
};

class CutStoreUploadDrive : public StoreUploadDrive, public ::testing::WithParamInterface<CutStoreUpload>
{};

TEST_P(CutStoreUploadDrive, MarksTheRowsNotReadAndSaysSo)
{
    const CutStoreUpload& c = GetParam();
    startOnLine(kDriveRegisters, kDriveValuesSection);
    const QByteArray saved = folder->readFile("Project.VUZ");
    reportStore();
    ASSERT_TRUE(uploadEnded());
    ASSERT_EQ(firstUnconfirmedRow(), table->RowCount() + 1) << "the first read confirms every row";
    ASSERT_TRUE(lineIdle());

    QStringList before;
    for (int row = 1; row <= table->RowCount(); ++row)
        before << table->Value(row);
    if (*c.armed)
        control(c.armed);
    if (c.cancelled)
        control("delay 30");
    reportStore(c.cancelled ? 5 : 1);
    if (c.cancelled) {
        ASSERT_TRUE(frame->Session().m_pProgressDlg);
        userinput::click(frame->Session().m_pProgressDlg->GetDlgItem(fw::IDCANCEL));
    }
    ASSERT_TRUE(uploadEnded());
    control("delay 0");

    // The rows not read are marked; those read have the drive's values; no value was lost.
    const int cut = c.cancelled ? firstUnconfirmedRow() : table->FindRow("Pn201");
    ASSERT_GT(cut, 1);
    ASSERT_LE(cut, table->RowCount());
    if (c.cancelled)
        expectDriveValuesBefore(cut);
    for (int row = 1; row <= table->RowCount(); ++row) {
        SCOPED_TRACE(table->Key(row).toStdString());
        if (row >= cut || !c.cancelled) {
            EXPECT_EQ(mark(row), "*");
        }
        if (row >= cut) {
            EXPECT_EQ(table->Value(row), before[row - 1]);
        }
    }
    EXPECT_EQ(table->Value(table->FindRow("Pn103")), "66");
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.front().contains(DriveSession::kParametersIncompleteText))
        << shown.front().toStdString();
    EXPECT_EQ(folder->readFile("Project.VUZ"), saved);
    EXPECT_NE(frame->m_pParametersFrame, nullptr) << "the project stays open";
    EXPECT_EQ(frame->Session().State().m_bOnLine, c.cancelled);
    if (c.cancelled) {
        EXPECT_TRUE(morePolls());
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, CutStoreUploadDrive,
                         ::testing::Values(CutStoreUpload{"Silent", "drop from W 0201", false},
                                           CutStoreUpload{"Cancelled", "", true}),
                         [](const ::testing::TestParamInfo<CutStoreUpload>& info) {
                             return std::string(info.param.name);
                         });

// Values typed into the grid and not yet downloaded when the drive reports a store: a row whose value
// the drive holds too is confirmed; a row whose value the drive does not hold keeps what the user typed,
// marked, the user is told, and Save and Download take the typed value.
TEST_F(StoreUploadDrive, TypedValuesNotYetDownloadedAreKeptAndTheUserIsTold)
{
    startOnLine("0103=0042\n0201=1234\n");
    const int same = table->FindRow("Pn103");
    const int other = table->FindRow("Pn201");
    ASSERT_NE(table->Value(same), "66");
    typeValue("Pn103", "66"); // what the drive holds
    const QString typed = typeOtherThanTheDrive("Pn201", 0x1234);
    ASSERT_FALSE(typed.isEmpty());
    ASSERT_TRUE(frame->IsModified());
    fw::interaction().reset();

    reportStore();
    ASSERT_TRUE(uploadEnded());
    ASSERT_TRUE(morePolls()) << "the polling goes on";
    EXPECT_EQ(table->Value(other), typed);
    EXPECT_EQ(mark(other), "*");
    EXPECT_EQ(table->Value(same), "66");
    EXPECT_EQ(mark(same), "");
    const QMap<QString, quint16> onDrive = registers();
    for (int row = 1; row <= table->RowCount(); ++row)
        if (row != other) {
            SCOPED_TRACE(table->Key(row).toStdString());
            EXPECT_EQ(mark(row), "");
            EXPECT_EQ(RegisterValue(table->Value(row), table->IsHex(row)),
                      onDrive.value(RegisterOfKey(table->Key(row))));
        }
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_EQ(shown.front(), DriveSession::kEditsKeptText + " Pn201");
    EXPECT_TRUE(frame->IsModified()) << "the project still differs from its file";

    command(res::ID_FILE_SAVE_PROJECT);
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn201", "", 16, folder->filePath("Project.VUZ")), typed);
    ASSERT_TRUE(morePolls());
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(lockWriteAnswered(1));
    EXPECT_EQ(registers().value("0201"), RegisterValue(typed, false));
    EXPECT_EQ(mark(other), "");

    // Downloaded, the value is the drive's: the next read-back has nothing to keep.
    fw::interaction().reset();
    reportStore();
    ASSERT_TRUE(uploadEnded());
    EXPECT_EQ(table->Value(other), typed);
    EXPECT_EQ(mark(other), "");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// A project opened from its file, stored by the drive: the file's values the drive does not hold are the
// project's, kept over the read-back and named, as typed values are; the file is left as it is, and Save
// writes them again. The rows the drive holds as the file has them are confirmed.
TEST_F(StoreUploadDrive, TheOpenedFilesValuesAreKeptOverTheReadBackAndTold)
{
    startOnLine(kDriveRegisters, "[Parameters]\r\nPn103=77\r\nPn201=4660\r\nPn109=3\r\n");
    const QByteArray saved = folder->readFile("Project.VUZ");
    reportStore();
    ASSERT_TRUE(uploadEnded());
    ASSERT_TRUE(morePolls()) << "the polling goes on";
    struct Shown
    {
        const char* key;
        const char* value;
        bool kept; // else confirmed
    };
    for (const Shown& shown :
         {Shown{"Pn103", "77", true}, Shown{"Pn109", "3", true}, Shown{"Pn201", "4660", false}}) {
        SCOPED_TRACE(shown.key);
        const int row = table->FindRow(shown.key);
        EXPECT_EQ(grid->GetCellText(row, View::ColValue), shown.value);
        EXPECT_EQ(mark(row), shown.kept ? "*" : "");
    }
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{DriveSession::kEditsKeptText + " Pn103, Pn109"});
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(folder->readFile("Project.VUZ"), saved);

    command(res::ID_FILE_SAVE_PROJECT);
    const QString path = folder->filePath("Project.VUZ");
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn103", "", 16, path), "77");
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn109", "", 16, path), "3");
}

// The jog speed set in the jog window over a project opened from a file with another one: the drive's
// echo of the speed is the row's value, confirmed, so the read-back after a store keeps no file value over
// it and names only the other file value the drive does not hold; Save writes the jog speed.
TEST_F(StoreUploadDrive, TheJogSpeedSetInTheJogWindowIsTheRowsValueOverTheFilesOne)
{
    startOnLine("0103=0042\n0304=01F4\n", "[Parameters]\r\nPn103=77\r\nPn304=300\r\n");
    const int row = table->FindRow("Pn304");
    bool set = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& jog = dynamic_cast<CJogDlg&>(dialog);
        ASSERT_TRUE(waitFor([&] { return jog.SpeedKnown(); }));
        userinput::retype(jog.SpeedBox(), "750");
        userinput::key(jog.SpeedBox(), Qt::Key_Up);
        set = waitFor([&] { return registers().value("0304") == 751 && table->Value(row) == "751"; });
        userinput::click(jog.GetDlgItem(fw::IDCANCEL));
    });
    command(res::ID_RUN_JOG);
    ASSERT_EQ(frame->m_pJogDlg, nullptr);
    ASSERT_TRUE(set) << "drive " << registers().value("0304") << ", grid " << table->Value(row).toStdString();
    EXPECT_EQ(mark(row), "");
    ASSERT_TRUE(lineIdle());

    reportStore();
    ASSERT_TRUE(uploadEnded());
    EXPECT_EQ(grid->GetCellText(row, View::ColValue), "751");
    EXPECT_EQ(mark(row), "");
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{DriveSession::kEditsKeptText + " Pn103"});

    command(res::ID_FILE_SAVE_PROJECT);
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn304", "", 16, folder->filePath("Project.VUZ")), "751");
}

// A read-back tells of the kept values when it keeps a row it had not kept before: one typed since, or
// a kept row typed again. The same rows kept again go without a word.
struct KeptAgain
{
    const char* name;
    const char* key; // typed between the two read-backs; empty: nothing typed
    const char* value;
    const char* told; // the rows the second read-back names; empty: it tells nothing
    bool keptMarked;  // Pn109, kept by the first read-back, is still marked
};

class KeptAgainStoreUploadDrive : public StoreUploadDrive, public ::testing::WithParamInterface<KeptAgain>
{};

TEST_P(KeptAgainStoreUploadDrive, TellsOfTheKeptValuesWhenTheRowsAreNew)
{
    const KeptAgain& c = GetParam();
    startOnLine(kDriveRegisters, kDriveValuesSection);
    const int kept = table->FindRow("Pn109");
    typeValue("Pn109", "50"); // the drive holds 0
    reportStore();
    ASSERT_TRUE(uploadEnded());
    ASSERT_EQ(fw::interaction().shownTexts(), QStringList{DriveSession::kEditsKeptText + " Pn109"});
    ASSERT_EQ(mark(kept), "*");
    fw::interaction().reset();

    if (*c.key)
        typeValue(c.key, c.value);
    reportStore();
    ASSERT_TRUE(uploadEnded());
    ASSERT_TRUE(morePolls()) << "the polling goes on";
    EXPECT_EQ(fw::interaction().shownTexts(),
              *c.told ? QStringList{DriveSession::kEditsKeptText + " " + c.told} : QStringList{});
    EXPECT_EQ(mark(kept), c.keptMarked ? "*" : "");
    EXPECT_EQ(table->Value(kept), *c.key && QString(c.key) == "Pn109" ? c.value : "50");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeptAgainStoreUploadDrive,
    ::testing::Values(KeptAgain{"SameRows", "", "", "", true},
                      KeptAgain{"AnotherRowTyped", "Pn103", "77", "Pn103, Pn109", true},
                      KeptAgain{"TheKeptRowTypedAgain", "Pn109", "60", "Pn109", true},
                      KeptAgain{"TheKeptRowTypedAsTheDriveHoldsIt", "Pn109", "0", "", false}),
    [](const ::testing::TestParamInfo<KeptAgain>& info) { return std::string(info.param.name); });

// The download could not write a typed value, and the drive stores what it took: the row keeps the
// typed value over the read-back that follows.
TEST_F(StoreUploadDrive, ATypedValueTheDownloadCouldNotWriteIsKeptOverTheReadBack)
{
    startOnLine("0201=1234\n");
    const int row = table->FindRow("Pn201");
    const QString typed = typeOtherThanTheDrive("Pn201", 0x1234);
    ASSERT_FALSE(typed.isEmpty());
    const quint16 refused = RegisterValue(typed, false);
    control("alarm refuse 0201 5 " + QString::number(refused, 16).rightJustified(4, u'0').toUpper());
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(lockWriteAnswered(1));
    ASSERT_EQ(registers().value("0201"), 0x1234);
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "the drive's error";
    EXPECT_EQ(table->Value(row), typed);
    EXPECT_EQ(mark(row), "*");

    fw::interaction().reset();
    reportStore();
    ASSERT_TRUE(uploadEnded());
    EXPECT_EQ(table->Value(row), typed);
    EXPECT_EQ(mark(row), "*");
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{DriveSession::kEditsKeptText + " Pn201"});
}

// A value still being typed into its cell when the parameters are read back: the editor keeps the text,
// and Enter takes it as the user's change.
TEST_F(StoreUploadDrive, AValueBeingTypedStaysInItsEditorOverTheReadBack)
{
    startOnLine("0201=1234\n");
    const int row = table->FindRow("Pn201");
    const parameters::ParameterRow& r = table->Row(row);
    const QString typed = r.minimum != r.value ? r.minimum : r.maximum;
    ASSERT_NE(typed, "4660");
    typeWithoutEnter("Pn201", typed);

    reportStore();
    ASSERT_TRUE(uploadEnded());
    if (grid->isEditing()) {
        EXPECT_EQ(grid->GetEditText(), typed);
        gridinput::key(gridinput::keyTarget(*grid), Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(table->Value(row), typed);
    EXPECT_EQ(mark(row), "*");
    EXPECT_TRUE(table->Row(row).edited);
    EXPECT_EQ(registers().value("0201"), 0x1234);
}

// The line lost while the parameters are read back: the user hears of the typed values kept as well.
TEST_F(StoreUploadDrive, TypedValuesKeptByAReadCutShortAreNamedWithTheLostLine)
{
    startOnLine("0103=0042\n0201=1234\n");
    const int edited = table->FindRow("Pn103");
    typeValue("Pn103", "67");
    control("drop from W 0201");
    reportStore();
    ASSERT_TRUE(uploadEnded());
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_EQ(table->Value(edited), "67");
    EXPECT_EQ(mark(edited), "*");
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.back().contains(DriveSession::kEditsKeptText + " Pn103")) << shown.back().toStdString();
}

// A read the drive refuses marks its row and is told; the rows after it are read. The row keeps the
// project's value, and a save writes it.
TEST_F(StoreUploadDrive, ARefusedReadMarksItsRowAndTheReadGoesOn)
{
    startOnLine(kDriveRegisters, "[Parameters]\r\nPn103=77\r\nPn201=4660\r\n");
    control("alarm refuse 0103 7");
    reportStore();
    ASSERT_TRUE(uploadEnded());
    ASSERT_TRUE(morePolls()) << "the polling goes on";
    const int refused = table->FindRow("Pn103");
    EXPECT_EQ(mark(refused), "*");
    EXPECT_EQ(table->Value(refused), "77");
    EXPECT_EQ(grid->GetCellText(refused, View::ColValue), "77");
    for (int row = 1; row <= table->RowCount(); ++row)
        if (row != refused) {
            EXPECT_EQ(mark(row), "") << table->Key(row).toStdString();
        }
    EXPECT_EQ(table->Value(table->FindRow("Pn201")), "4660");
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_EQ(shown.front(), DriveSession::kParametersIncompleteText);

    command(res::ID_FILE_SAVE_PROJECT);
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn103", "", 16, folder->filePath("Project.VUZ")), "77");
}

// While the parameters are read back, the main window stays enabled; no other transfer starts then.
TEST_F(StoreUploadDrive, OtherTransfersWaitUntilTheReadHasEnded)
{
    startOnLine(kDriveRegisters, kDriveValuesSection);
    control("delay 30");
    reportStore(3);
    ASSERT_TRUE(frame->Session().m_pProgressDlg);
    EXPECT_TRUE(frame->isEnabled());
    frame->commandRouter().UpdateAllCommands();
    for (int transfer : {res::ID_FILE_DOWNLOAD_PARAMETERS, res::ID_FILE_UPLOAD_PROJECT})
        EXPECT_FALSE(frame->commandRouter().action(transfer)->isEnabled()) << transfer;
    control("delay 0");
    ASSERT_TRUE(uploadEnded());
    expectDriveValuesBefore(table->RowCount() + 1);
    frame->commandRouter().UpdateAllCommands();
    for (int transfer : {res::ID_FILE_DOWNLOAD_PARAMETERS, res::ID_FILE_UPLOAD_PROJECT})
        EXPECT_TRUE(frame->commandRouter().action(transfer)->isEnabled()) << transfer;
}

// The project closed while its parameters are read back: the read ends with its window and the polling
// goes on; the project opened next keeps the values of its file.
TEST_F(StoreUploadDrive, AProjectClosedMeanwhileEndsTheRead)
{
    startOnLine("0103=0042\n");
    const QString path = folder->filePath("Project.VUZ");
    control("delay 30");
    reportStore(3);
    ASSERT_TRUE(frame->Session().m_pProgressDlg);
    command(res::ID_FILE_CLOSE_PROJECT);
    ASSERT_EQ(frame->m_pParametersFrame, nullptr);
    chooseFile(path);
    command(res::ID_FILE_OPEN);
    ASSERT_NE(frame->m_pParametersFrame, nullptr);
    takeDocument(*qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument()));
    const QString kept = table->Value(table->FindRow("Pn103"));
    ASSERT_NE(kept, "66");
    control("delay 0");
    ASSERT_TRUE(uploadEnded());
    ASSERT_TRUE(morePolls()) << "the polling goes on";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_EQ(table->Value(table->FindRow("Pn103")), kept);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// The user unlocked the drive with the password; a read cancelled then writes no lock.
TEST_F(StoreUploadDrive, CancelledAfterThePasswordLeavesTheDriveUnlocked)
{
    startOnLine();
    fw::interaction().answerNextModal([](QDialog& dialog) {
        auto& password = dynamic_cast<CPasswordDlg&>(dialog);
        password.SetDlgItemText(res::IDC_PASSWORD_ENTRY, "8062");
        password.OnOK();
    });
    command(res::ID_MAINT_PASSWORD);
    ASSERT_TRUE(waitFor([this] { return programUnlocked() && frame->Session().State().m_nRequestTag == 0; }));
    ASSERT_EQ(dumped("lock"), "unlocked");
    fw::interaction().reset();

    control("delay 30");
    reportStore(5);
    ASSERT_TRUE(frame->Session().m_pProgressDlg);
    userinput::click(frame->Session().m_pProgressDlg->GetDlgItem(fw::IDCANCEL));
    ASSERT_TRUE(uploadEnded());
    control("delay 0");
    ASSERT_TRUE(morePolls());
    EXPECT_FALSE(writes().contains("20049999")) << writes().join(' ').toStdString();
    EXPECT_EQ(dumped("lock"), "unlocked");
    EXPECT_TRUE(programUnlocked()) << "rows that need the password stay open to the edit window";
}

} // namespace
