// The variables window against the simulated drive: the watch's values request with the newest four
// variables' indexes, the values the polls bring, and Set Variable from the watch.
#include "OnlineDriveFixture.h"

#include "controls/VSFlexGrid.h"
#include "program/CommandArgumentsDlg.h"
#include "program/VariablesDlg.h"

#include <QPushButton>

namespace {

class VariablesDrive : public OnlineDrive
{
protected:
    void startOnLine()
    {
        startWith({});
        ASSERT_TRUE(goOnLine());
        dialog = frame->m_pVariablesDlg;
        ASSERT_NE(dialog, nullptr);
        fw::interaction().reset();
    }
    void watch(const QString& name)
    {
        CVSFlexGrid& list = *dialog->ListGrid();
        list.SetCurrentRow(list.FindRow(name, 1, CVariablesDlg::ListName));
        dialog->OnAddToWatch();
    }
    QStringList watchColumn(int column) const
    {
        QStringList texts;
        CVSFlexGrid& grid = *dialog->WatchGrid();
        for (long row = CVariablesDlg::kWatchHeaderRows; row < grid.GetRows(); ++row)
            texts << grid.GetCellText(row, column);
        return texts;
    }
    bool received(const QString& request) const
    {
        return ReceivedRequests(drive->transcript()).contains(request);
    }

    CVariablesDlg* dialog = nullptr;
};

TEST_F(VariablesDrive, TheFourNewestWatchedVariablesAreAskedForByTheirIndexesAndShown)
{
    startOnLine();
    control("var User2 -77");
    control("var LoopCounter 12");
    for (const char* name : {"User1", "User2", "User3", "User4", "LoopCounter"})
        watch(name);
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchName), (QStringList{"LoopCounter", "User4", "User3", "User2"}));
    // Mode 6 (request outstanding), no ID, command 62h: four indexes, newest first.
    ASSERT_TRUE(waitFor([this] { return received("N060062040301000400030002"); }))
        << ReceivedRequests(drive->transcript()).join(' ').toStdString();
    ASSERT_TRUE(waitFor([this] {
        return watchColumn(CVariablesDlg::WatchValue) == QStringList{"12", "0", "0", "-77"};
    })) << watchColumn(CVariablesDlg::WatchValue).join(' ').toStdString();

    // The next polls bring the drive's values again.
    control("var User4 4096");
    dialog->ShowHex();
    ASSERT_TRUE(waitFor([this] { return watchColumn(CVariablesDlg::WatchDecValue).at(1) == "4096"; }));
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchValue),
              (QStringList{"0000000C", "00001000", "00000000", "FFFFFFB3"}));
}

TEST_F(VariablesDrive, SetVariableOnAWatchedWritableVariableWritesItAndTheNextPollShowsIt)
{
    startOnLine();
    control("var User1 5");
    watch("User1");
    ASSERT_TRUE(waitFor([this] { return watchColumn(CVariablesDlg::WatchDecValue) == QStringList{"5"}; }));
    ASSERT_TRUE(waitFor([this] { return dialog->SetVariableButton()->isEnabled(); })) << "on-line";

    dialog->WatchGrid()->SetCurrentRow(CVariablesDlg::kWatchHeaderRows);
    dialog->OnWatchMouseUp(1);
    QStringList shown;
    fw::interaction().answerNextModal([&shown](QDialog& window) {
        auto& arguments = dynamic_cast<CCommandArgumentsDlg&>(window);
        shown << arguments.windowTitle() << arguments.ArgumentText(0) << arguments.ArgumentText(1);
        arguments.SetArgumentText(1, "1234");
        arguments.OnOK();
    });
    dialog->OnSetVariable();
    EXPECT_EQ(shown, (QStringList{"SetVariable", "User1", "5"}));
    EXPECT_EQ(frame->Session().State().m_nUserMode, 2) << "Set Variable is an immediate command";
    ASSERT_TRUE(waitFor([this] { return watchColumn(CVariablesDlg::WatchDecValue) == QStringList{"1234"}; }));
    // Immediate with the data byte (2 + 8), the History row's ID, command 51h: User1 and 1234.
    const QStringList requests = ReceivedRequests(drive->transcript());
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const QString& request) {
        return request.startsWith("N0A") && request.mid(5) == "51000001000004D2";
    })) << requests.join(' ').toStdString();
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('\n').toStdString();
}

} // namespace
