/*
 * Feeds prepared answers to message boxes and modal dialogs, so that both run without a user. The
 * answers and the records of what was shown live in the object behind fw::interaction(), which
 * both tests share, so the fixture resets it before and after each test and nothing carries over.
 */
#include "fw/Interaction.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

class InteractionTest : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }
    void TearDown() override { fw::interaction().reset(); }
};

TEST_F(InteractionTest, ScriptedAnswersComeInOrderAndEveryBoxIsRecorded)
{
    fw::interaction().answerNextMessageBox(fw::IDRETRY);
    fw::interaction().answerNextMessageBox(fw::IDIGNORE);
    EXPECT_EQ(fw::MessageBox("first", "cap", fw::MB_ABORTRETRYIGNORE), fw::IDRETRY);
    EXPECT_EQ(fw::MessageBox("second", "cap", fw::MB_ABORTRETRYIGNORE), fw::IDIGNORE);
    // Without a queued answer the first button of the style answers.
    EXPECT_EQ(fw::MessageBox("third", "cap", fw::MB_YESNO), fw::IDYES);
    EXPECT_EQ(fw::interaction().shownTexts(), (QStringList{"first", "second", "third"}));
}

TEST_F(InteractionTest, ModalScriptDecidesTheResultAndAnOpenDialogIsRejected)
{
    QDialog dialog;
    fw::interaction().answerNextModal([](QDialog& shown) { shown.done(12325); });
    EXPECT_EQ(fw::interaction().runModal(dialog), 12325);
    // The script was used up by the first run, so this one is rejected, yet it still counts
    // towards the 2 below.
    EXPECT_EQ(fw::interaction().runModal(dialog), QDialog::Rejected);
    EXPECT_EQ(fw::interaction().modalRunCount(), 2);
}

} // namespace
