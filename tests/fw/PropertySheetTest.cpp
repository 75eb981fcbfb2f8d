/*
 * Drives a property sheet of three pages through its buttons, tabs, Escape key and modal runs.
 * Each page writes the calls it gets into a journal shared with the test and returns the answer
 * the test has set. The journal thus shows the order in which the sheet consults its pages, and
 * the active index shows what it made of the answers. Modal runs take their user actions from a
 * script queued in fw::interaction() before DoModal().
 */
#include "fw/PropertySheet.h"
#include "fw/Interaction.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A page that logs what the sheet asks of it and answers as told.
class JournalPage : public fw::PropertyPage
{
public:
    JournalPage(int templateId, QStringList& journal)
        : fw::PropertyPage(templateId, QString("Page %1").arg(templateId))
        , m_journal(journal)
    {}

    // The defaults let the sheet proceed. For Back and Next, 0 means the standard step, -1
    // refuses, and another number is taken as the template id of the page to go to.
    bool killAnswer = true;
    int backAnswer = 0;
    int nextAnswer = 0;
    bool finishAnswer = true;
    bool cancelAnswer = true;

    bool OnInitDialog() override { return note("init"), fw::PropertyPage::OnInitDialog(); }
    bool OnSetActive() override { return note("set"), true; }
    bool OnKillActive() override { return note("kill"), killAnswer; }
    int OnWizardBack() override { return note("back"), backAnswer; }
    int OnWizardNext() override { return note("next"), nextAnswer; }
    bool OnWizardFinish() override { return note("finish"), finishAnswer; }
    bool OnQueryCancel() override { return note("query-cancel"), cancelAnswer; }
    void OnOK() override { note("ok"); }

private:
    void note(const char* event) { m_journal << QString("%1 %2").arg(event).arg(GetTemplateId()); }
    QStringList& m_journal;
};

class JournalSheet : public fw::PropertySheet
{
public:
    explicit JournalSheet(QStringList& journal)
        : fw::PropertySheet("Sheet")
        , first(101, journal)
        , second(102, journal)
        , third(103, journal)
    {
        // The order of these calls gives the pages the indexes 0, 1 and 2.
        AddPage(&first);
        AddPage(&second);
        AddPage(&third);
    }

    JournalPage first;
    JournalPage second;
    JournalPage third;
};

class PropertySheetTest : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }
    void TearDown() override { fw::interaction().reset(); }

    // Brings a sheet to its first page without a modal run by calling OnInitDialog() directly.
    // Clearing the journal afterwards drops the start-up calls, so tests see just what they cause
    // themselves.
    std::unique_ptr<JournalSheet> openWizard()
    {
        auto sheet = std::make_unique<JournalSheet>(journal);
        sheet->SetWizardMode();
        sheet->OnInitDialog();
        journal.clear();
        return sheet;
    }

    // Asks isHidden() because a sheet from openWizard() is not on screen, and isVisible() would be
    // false for each child of a hidden window.
    static bool shown(const fw::PropertySheet& sheet, int id) { return !sheet.GetDlgItem(id)->isHidden(); }
    static bool enabled(const fw::PropertySheet& sheet, int id) { return sheet.GetDlgItem(id)->isEnabled(); }

    QStringList journal;
};

} // namespace

TEST_F(PropertySheetTest, NextLeavesThePageFirstAndBackAsksThePageFirst)
{
    auto sheet = openWizard();
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    EXPECT_TRUE(sheet->PressButton(fw::PSBTN_NEXT));
    // Page 101 must agree to be left before its OnWizardNext() is asked, and page 102 is created
    // just before it becomes active.
    EXPECT_EQ(journal, (QStringList{"kill 101", "next 101", "init 102", "set 102"}));
    journal.clear();
    EXPECT_TRUE(sheet->PressButton(fw::PSBTN_BACK));
    // Going back, the page's wizard answer comes before OnKillActive(). Page 101 exists already,
    // so there is no second init.
    EXPECT_EQ(journal, (QStringList{"back 102", "kill 102", "set 101"}));
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
}

TEST_F(PropertySheetTest, PagesDecideWhereNextAndBackGo)
{
    struct Case
    {
        const char* name;
        bool kill;
        int back;
        int next;
        int afterNext;
        int afterBack;
    };
    // Next from index 0 normally reaches 1. Template 103 is the third page, index 2; 999 matches
    // no page and leaves the sheet where it is. Back is pressed just when Next ended at index 1,
    // so in the other rows the last number repeats the one before it.
    const Case cases[] = {
        {"standard steps", true, 0, 0, 1, 0},
        {"a page that cannot be left", false, 0, 0, 0, 0},
        {"next refused", true, 0, -1, 0, 0},
        {"a jump by template id", true, 0, 103, 2, 2},
        {"a jump to a template that is not there", true, 0, 999, 0, 0},
        {"back refused", true, -1, 0, 1, 1},
        {"back by template id", true, 101, 0, 1, 0},
    };
    for (const Case& c : cases) {
        auto sheet = openWizard();
        sheet->first.killAnswer = c.kill;
        sheet->first.nextAnswer = c.next;
        sheet->PressButton(fw::PSBTN_NEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), c.afterNext) << c.name;
        if (sheet->GetActiveIndex() == 1) {
            sheet->second.backAnswer = c.back;
            sheet->PressButton(fw::PSBTN_BACK);
        }
        EXPECT_EQ(sheet->GetActiveIndex(), c.afterBack) << c.name;
    }
}

TEST_F(PropertySheetTest, PagesAreCreatedOnceWhenFirstShown)
{
    auto sheet = openWizard();
    EXPECT_TRUE(sheet->first.HasWindow());
    EXPECT_FALSE(sheet->second.HasWindow());
    EXPECT_FALSE(sheet->third.HasWindow());
    sheet->PressButton(fw::PSBTN_NEXT);
    sheet->PressButton(fw::PSBTN_BACK);
    sheet->PressButton(fw::PSBTN_NEXT);
    // The journal was cleared after page 101 was created, so the one entry is page 102's, although
    // that page was shown twice.
    EXPECT_EQ(journal.filter("init").size(), 1);
    EXPECT_FALSE(sheet->third.HasWindow());
}

TEST_F(PropertySheetTest, WizardButtonsFollowTheFlags)
{
    struct Case
    {
        unsigned flags;
        bool backEnabled;
        bool nextShown;
        bool nextEnabled;
        bool finishShown;
        bool finishEnabled;
    };
    // Next stays visible unless Finish takes its place; with both flags both are shown. A disabled
    // Finish still replaces Next, and no flags leave Next visible but disabled.
    const Case cases[] = {
        {fw::PSWIZB_BACK | fw::PSWIZB_NEXT, true, true, true, false, false},
        {fw::PSWIZB_NEXT, false, true, true, false, false},
        {fw::PSWIZB_BACK | fw::PSWIZB_FINISH, true, false, false, true, true},
        {fw::PSWIZB_BACK | fw::PSWIZB_NEXT | fw::PSWIZB_FINISH, true, false, true, true, true},
        {fw::PSWIZB_DISABLEDFINISH, false, false, false, true, false},
        {0, false, true, false, false, false},
    };
    auto sheet = openWizard();
    for (const Case& c : cases) {
        // One sheet takes all rows, so each call has to replace the state of the previous one
        // rather than add to it.
        sheet->SetWizardButtons(c.flags);
        EXPECT_EQ(enabled(*sheet, fw::ID_WIZBACK), c.backEnabled) << c.flags;
        EXPECT_EQ(shown(*sheet, fw::ID_WIZNEXT), c.nextShown) << c.flags;
        EXPECT_EQ(enabled(*sheet, fw::ID_WIZNEXT), c.nextEnabled) << c.flags;
        EXPECT_EQ(shown(*sheet, fw::ID_WIZFINISH), c.finishShown) << c.flags;
        EXPECT_EQ(enabled(*sheet, fw::ID_WIZFINISH), c.finishEnabled) << c.flags;
        EXPECT_FALSE(shown(*sheet, fw::IDOK));
    }
    sheet->SetWizardButtons(fw::PSWIZB_BACK);
    EXPECT_FALSE(sheet->PressButton(fw::PSBTN_NEXT));
    EXPECT_FALSE(sheet->PressButton(fw::PSBTN_FINISH));
    EXPECT_EQ(sheet->GetActiveIndex(), 0);

    // Leaves a single way on: Back and Next vanish and Finish is enabled, although the flags set
    // above did not include it.
    sheet->SetFinishText("Done");
    EXPECT_FALSE(shown(*sheet, fw::ID_WIZBACK));
    EXPECT_FALSE(shown(*sheet, fw::ID_WIZNEXT));
    EXPECT_TRUE(enabled(*sheet, fw::ID_WIZFINISH));
    EXPECT_EQ(sheet->GetDlgItemText(fw::ID_WIZFINISH), "Done");
}

TEST_F(PropertySheetTest, FinishEndsTheModalRunUnlessThePageRefuses)
{
    for (const bool refuse : {true, false}) {
        JournalSheet sheet(journal);
        sheet.SetWizardMode();
        sheet.first.finishAnswer = !refuse;
        bool stillOpen = false;
        // The script runs while the sheet is open, so it can record whether the click closed it.
        // After a refusal the sheet is still open when the script returns, and the run then ends
        // with IDCANCEL.
        fw::interaction().answerNextModal([&](QDialog&) {
            sheet.SetWizardButtons(fw::PSWIZB_FINISH);
            sheet.GetDlgItemAs<QPushButton>(fw::ID_WIZFINISH)->click();
            stillOpen = sheet.isVisible();
        });
        EXPECT_EQ(sheet.DoModal(), refuse ? int(fw::IDCANCEL) : int(fw::ID_WIZFINISH)) << refuse;
        EXPECT_EQ(stillOpen, refuse);
    }
}

TEST_F(PropertySheetTest, CancelAsksTheActivePage)
{
    for (const bool allow : {false, true}) {
        auto sheet = openWizard();
        sheet->first.cancelAnswer = allow;
        sheet->show();
        // The key goes to the page, not to the sheet, and must still lead to the sheet's cancel
        // question.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&sheet->first, &escape);
        EXPECT_EQ(journal, QStringList{"query-cancel 101"});
        EXPECT_EQ(sheet->isVisible(), !allow);
        EXPECT_EQ(sheet->result(), allow ? fw::IDCANCEL : 0);
        journal.clear();
    }
}

TEST_F(PropertySheetTest, TabbedSheetsChangePagesByTabAndEndWithOk)
{
    JournalSheet sheet(journal);
    sheet.second.killAnswer = false;
    fw::interaction().answerNextModal([&](QDialog&) {
        auto* tabs = sheet.findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(1), "Page 102");
        tabs->setCurrentIndex(1);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        tabs->setCurrentIndex(2); // the page refuses to be left
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // The tab bar was moved to 2 directly, so the sheet has to set it back to the page that
        // stayed active.
        EXPECT_EQ(tabs->currentIndex(), 1);
        sheet.second.killAnswer = true;
        sheet.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
    });
    EXPECT_EQ(sheet.DoModal(), fw::IDOK);
    EXPECT_TRUE(journal.contains("ok 101"));
    EXPECT_TRUE(journal.contains("ok 102"));
    // Page 103 was not reached, since 102 refused to be left, and so it gets no OnOK().
    EXPECT_FALSE(journal.contains("ok 103"));
}
