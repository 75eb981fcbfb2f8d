/*
 * Exercises the motor selection page against a store of motor files kept as Motors, then a series
 * folder, then a model file. One group of tests chooses a listed motor, leaves with Next and lets
 * UpdateParameterMap copy its file to Wizard.zbw and set Pn190 or Pn280. The other switches the
 * page to defining a motor, which needs the access code, and works in the modal motor sheet.
 * Answers to message boxes and modal sheets are queued before the click that opens them, since
 * that click returns only after the dialog is done.
 */
#include "GoldenMotorFile.h"
#include "WizardFixture.h"
#include "wizard/WizMotorSheet.h"

#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace res;
using namespace wizard;

namespace {

QStringList shownItems(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Gives an empty text unless the current item is also selected. Qt keeps the two states apart, so
// a list can have a current row with nothing chosen, and currentItem alone would report a choice
// that was not made.
QString selectedItem(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

class PageMotorSelectTest : public WizardFixture
{
protected:
    CPageMotorSelect& page(CWizSheet& sheet) { return sheet.m_pageMotorSelect; }
    QListWidget* series(CWizSheet& sheet)
    {
        return page(sheet).GetDlgItemAs<QListWidget>(IDC_MOTOR_SELECT_SERIES_LIST);
    }
    QListWidget* models(CWizSheet& sheet)
    {
        return page(sheet).GetDlgItemAs<QListWidget>(IDC_MOTOR_SELECT_MODEL_LIST);
    }
    bool enabled(CWizSheet& sheet, int id) { return page(sheet).GetDlgItem(id)->isEnabled(); }
    void click(CWizSheet& sheet, int id) { page(sheet).GetDlgItemAs<QPushButton>(id)->click(); }

    // Switches the page to defining a new motor and types its series and model.
    void defineMotor(CWizSheet& sheet, const QString& seriesName, const QString& model)
    {
        // The click comes first because it enables the two fields and fills the series from the
        // selected motor; a text set earlier would be overwritten.
        click(sheet, IDC_MOTOR_SELECT_ADD_MOTOR);
        page(sheet).SetDlgItemText(IDC_MOTOR_SELECT_SERIES, seriesName);
        page(sheet).SetDlgItemText(IDC_MOTOR_SELECT_MODEL, model);
    }
};

TEST_F(PageMotorSelectTest, AnEmptyStoreListsNothingAndNextIsRefused)
{
    // The whole folder goes, not just its content: opening the sheet has to create it again.
    QDir(folder.filePath("Motors")).removeRecursively();
    std::unique_ptr<CWizSheet> sheet = openSheet();
    EXPECT_TRUE(QFileInfo(folder.filePath("Motors")).isDir());
    EXPECT_EQ(series(*sheet)->count(), 0);
    EXPECT_EQ(models(*sheet)->count(), 0);
    EXPECT_FALSE(sheet->PressButton(fw::PSBTN_NEXT));
    EXPECT_EQ(sheet->GetActiveIndex(), CWizSheet::kMotorSelectPage);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"No motor has been selected"});
}

TEST_F(PageMotorSelectTest, ThePageOpensWithTheFirstSeriesModelsAndNoSelection)
{
    std::unique_ptr<CWizSheet> sheet = openSheet();
    // The models of the first series are listed although no series is selected, so a filled model
    // list does not mean that a motor can be chosen.
    EXPECT_EQ(shownItems(series(*sheet)), (QStringList{"QLX", "QRS"}));
    EXPECT_EQ(selectedItem(series(*sheet)), "");
    EXPECT_EQ(shownItems(models(*sheet)), (QStringList{"QLX-1020", "QLX-1040S", "QLX-2080A"}));
    EXPECT_FALSE(enabled(*sheet, IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS));
    EXPECT_FALSE(enabled(*sheet, IDC_MOTOR_SELECT_TYPE));
    EXPECT_FALSE(sheet->GetDlgItem(fw::ID_WIZBACK)->isEnabled());

    // A model without a series is no choice.
    chooseListItem(models(*sheet), "QLX-1020");
    EXPECT_EQ(selectedItem(models(*sheet)), "");
    EXPECT_FALSE(sheet->PressButton(fw::PSBTN_NEXT));

    // Choosing a series replaces the models and selects the first one, which makes a complete
    // choice and enables the button for its characteristics.
    chooseListItem(series(*sheet), "QRS");
    EXPECT_EQ(shownItems(models(*sheet)), (QStringList{"QRS-200", "QRS-400S"}));
    EXPECT_EQ(selectedItem(models(*sheet)), "QRS-200");
    EXPECT_TRUE(enabled(*sheet, IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS));
}

// A press of the mouse makes the row current before it marks it selected: the page must
// follow the press.
TEST_F(PageMotorSelectTest, ClickingASeriesAndAModelWithTheMouseChoosesThem)
{
    std::unique_ptr<CWizSheet> sheet = openSheet();
    // Sends a real press and release to the viewport, whose coordinates visualItemRect uses. The
    // ASSERTs return from this lambda only, so a missing item shows up again in the checks that
    // follow the call.
    const auto clickItem = [](QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        const QRect rect = list->visualItemRect(found.first());
        // An item without a place in the view has an empty rectangle, and a click at its centre
        // would hit nothing.
        ASSERT_FALSE(rect.isEmpty());
        const QPointF centre = rect.center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, centre, list->viewport()->mapToGlobal(centre), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
            QApplication::sendEvent(list->viewport(), &event);
        }
    };

    clickItem(series(*sheet), "QRS");
    EXPECT_EQ(shownItems(models(*sheet)), (QStringList{"QRS-200", "QRS-400S"}));
    clickItem(models(*sheet), "QRS-400S");
    EXPECT_EQ(selectedItem(models(*sheet)), "QRS-400S");
    EXPECT_TRUE(enabled(*sheet, IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS));
    EXPECT_TRUE(sheet->PressButton(fw::PSBTN_NEXT));
}

TEST_F(PageMotorSelectTest, TheChosenMotorSetsKindEncoderAndTheFinishResults)
{
    struct Case
    {
        const char* series;
        const char* model;
        int kind;
        int serial;
        bool asksPitch;
        bool copied;
        const char* pn190;
        const char* pn280;
    };
    // With Pn190 starting at 1000, the leading 1 stays and the motor decides the rest. The second
    // digit is 1 without a serial encoder and 0 with one; the last is 2 for the rotary and 3 for
    // the linear motors whose files are copied. QLX-2080A has its pitch asked for instead: no file
    // is copied, Pn190 stays 0x1000 and Pn280 gets the typed number in decimal.
    const Case cases[] = {
        {"QRS", "QRS-200", 1, 0, false, true, "0x1102", "<none>"},
        {"QRS", "QRS-400S", 1, 1, false, true, "0x1002", "<none>"},
        {"QLX", "QLX-1020", 2, 0, false, true, "0x1103", "<none>"},
        {"QLX", "QLX-1040S", 2, 1, false, true, "0x1003", "<none>"},
        {"QLX", "QLX-2080A", 2, 1, true, false, "0x1000", "25"},
    };
    for (const Case& c : cases) {
        // A copy left by the previous case would make the check for QLX-2080A fail, and the list
        // of shown texts would keep growing without the reset.
        QFile::remove(folder.filePath("Wizard.zbw"));
        fw::interaction().reset();
        host.defaults["Pn190"] = "1000";
        // -1 is neither result the page can give, so both the 0 and the 1 expected below prove
        // that it was set.
        host.motorFilePending = -1;
        std::unique_ptr<CWizSheet> sheet = openSheet();
        chooseMotor(*sheet, c.series, c.model);
        EXPECT_EQ(enabled(*sheet, IDC_MOTOR_SELECT_PN280), c.asksPitch) << c.model;
        EXPECT_EQ(page(*sheet).GetDlgItemText(IDC_MOTOR_SELECT_PN280), c.asksPitch ? "0" : "1") << c.model;
        EXPECT_EQ(enabled(*sheet, IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS), !c.asksPitch) << c.model;
        // The field starts at 0, below the permitted 1, so Next is refused until a number is
        // typed.
        if (c.asksPitch) {
            EXPECT_FALSE(sheet->PressButton(fw::PSBTN_NEXT)) << c.model;
            EXPECT_EQ(fw::interaction().shownTexts(),
                      QStringList{"Please enter an integer between 1 and 65535."});
            page(*sheet).SetDlgItemText(IDC_MOTOR_SELECT_PN280, "25");
        }
        ASSERT_TRUE(sheet->PressButton(fw::PSBTN_NEXT)) << c.model;
        EXPECT_EQ(sheet->m_nMotorKind, c.kind) << c.model;
        EXPECT_EQ(sheet->m_bSerialEncoder, c.serial) << c.model;

        page(*sheet).UpdateParameterMap();
        EXPECT_EQ(appFileExists("Wizard.zbw"), c.copied) << c.model;
        if (c.copied) {
            EXPECT_EQ(appFile("Wizard.zbw"), appFile(QString("Motors/%1/%2.zbm").arg(c.series, c.model)))
                << c.model;
        }
        EXPECT_EQ(host.motorFilePending, c.copied ? 1 : 0) << c.model;
        EXPECT_EQ(mapValue(host.map, "Pn190"), c.pn190) << c.model;
        EXPECT_EQ(mapValue(host.map, "Pn280"), c.pn280) << c.model;
    }
}

TEST_F(PageMotorSelectTest, ModelsKeepTheirFileNamesWhateverIsShown)
{
    // A and A.B differ only after the first dot, so just the last extension may be cut from a file
    // name. The third file has its extension in capitals and must be listed too.
    folder.writeFile("Motors/ZZ/A.zbm", "[Parameters]\r\nPn190=0x0102\r\n");
    folder.writeFile("Motors/ZZ/A.B.zbm", "[Parameters]\r\nPn190=0x0103\r\n");
    folder.writeFile("Motors/ZZ/C.ZBM", "[Parameters]\r\nPn190=0x0002\r\n");
    // The translation gives C the text A, the same as the first model, so the shown text no longer
    // identifies a file.
    translateWith("A.B\tAlpha Beta\nC\tA\n");

    std::unique_ptr<CWizSheet> sheet = openSheet();
    chooseListItem(series(*sheet), "ZZ");
    // The order follows the file names A, A.B and C, not the translated texts.
    EXPECT_EQ(shownItems(models(*sheet)), (QStringList{"A", "Alpha Beta", "A"}));
    // Rows are chosen by number because the text A would match two of them. The linear kind
    // checked below comes from the 0x0103 in A.B.zbm.
    models(*sheet)->setCurrentRow(1);
    ASSERT_TRUE(sheet->PressButton(fw::PSBTN_NEXT));
    EXPECT_EQ(sheet->m_nMotorKind, CWizSheet::kLinearMotor);
    page(*sheet).UpdateParameterMap();
    EXPECT_EQ(appFile("Wizard.zbw"), appFile("Motors/ZZ/A.B.zbm"));

    models(*sheet)->setCurrentRow(2); // "C.ZBM", shown as "A"
    page(*sheet).UpdateParameterMap();
    EXPECT_EQ(appFile("Wizard.zbw"), appFile("Motors/ZZ/C.ZBM"));
}

TEST_F(PageMotorSelectTest, AFailedCopyToTheWizardFileIsReportedAndNothingIsPending)
{
    // A folder in the place of the target file makes the copy fail.
    QDir().mkpath(folder.filePath("Wizard.zbw"));
    std::unique_ptr<CWizSheet> sheet = openSheet();
    chooseMotor(*sheet, "QRS", "QRS-200");
    page(*sheet).UpdateParameterMap();
    EXPECT_EQ(host.motorFilePending, 0);
    // Only the motor file is dropped after the failure: the parameters stay pending and Pn190 is
    // still taken from the chosen motor.
    EXPECT_EQ(host.wizardParametersPending, 1);
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    EXPECT_TRUE(fw::interaction().shownTexts().first().contains("could not be copied to"));
    EXPECT_EQ(mapValue(host.map, "Pn190"), "0x0102");
}

TEST_F(PageMotorSelectTest, AddingAMotorNeedsTheAccessCodeOnce)
{
    std::unique_ptr<CWizSheet> sheet = openSheet();
    chooseMotor(*sheet, "QRS", "QRS-400S");
    auto* add = page(*sheet).GetDlgItemAs<QPushButton>(IDC_MOTOR_SELECT_ADD_MOTOR);

    // A click on a checkable button has already toggled it when the page asks for the code, so the
    // page must uncheck it again on refusal and stay with the lists.
    host.passwordAccepted = false;
    add->click();
    EXPECT_EQ(host.passwordRuns, 1);
    EXPECT_FALSE(add->isChecked());
    EXPECT_TRUE(enabled(*sheet, IDC_MOTOR_SELECT_SERIES_LIST));
    EXPECT_FALSE(enabled(*sheet, IDC_MOTOR_SELECT_SERIES));

    host.passwordAccepted = true;
    add->click();
    EXPECT_EQ(host.passwordRuns, 2);
    EXPECT_TRUE(add->isChecked());
    EXPECT_EQ(page(*sheet).GetDlgItemText(IDC_MOTOR_SELECT_SERIES), "QRS");
    for (int id : {IDC_MOTOR_SELECT_SERIES, IDC_MOTOR_SELECT_MODEL, IDC_MOTOR_SELECT_TYPE,
                   IDC_MOTOR_SELECT_SET_CHARACTERISTICS})
        EXPECT_TRUE(enabled(*sheet, id)) << id;
    // While a motor is being defined, everything that works on a listed motor is off, and so is
    // Next, because there is no finished motor to go on with.
    for (int id : {IDC_MOTOR_SELECT_SERIES_LIST, IDC_MOTOR_SELECT_MODEL_LIST,
                   IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS, IDC_MOTOR_SELECT_PN280})
        EXPECT_FALSE(enabled(*sheet, id)) << id;
    EXPECT_FALSE(sheet->GetDlgItem(fw::ID_WIZNEXT)->isEnabled());

    // The type box sets the kind on the sheet at once, without Next or UpdateParameterMap.
    chooseComboIndex(page(*sheet).GetDlgItemAs<QComboBox>(IDC_MOTOR_SELECT_TYPE), 1);
    EXPECT_EQ(sheet->m_nMotorKind, CWizSheet::kLinearMotor);

    // Leaving the mode asks for no code, so the count stays at 2. The lists return without a
    // selection and the motor has to be chosen again.
    add->click();
    EXPECT_EQ(host.passwordRuns, 2);
    EXPECT_FALSE(add->isChecked());
    EXPECT_TRUE(enabled(*sheet, IDC_MOTOR_SELECT_SERIES_LIST));
    EXPECT_TRUE(sheet->GetDlgItem(fw::ID_WIZNEXT)->isEnabled());
    EXPECT_EQ(selectedItem(series(*sheet)), "");
}

TEST_F(PageMotorSelectTest, NamesThatCannotMakeANewMotorOnlyBeep)
{
    // Covers names that are empty, blank or too long, and names with path parts, which would lead
    // out of the series folder.
    const std::pair<QString, QString> cases[] = {
        {"", "M1"},       {"QRS", "  "},  {QString(257, 'S'), "M1"}, {"QRS", QString(257, 'M')},
        {"../QRS", "M1"}, {"QRS", "a/b"}, {"qrs", "qrs-200"}, // listed series and model, in any case
    };
    for (const auto& [seriesName, model] : cases) {
        fw::interaction().reset();
        std::unique_ptr<CWizSheet> sheet = openSheet();
        // QRS is chosen first so that its models are on the list; the last case is refused because
        // it matches one of them.
        chooseMotor(*sheet, "QRS", "QRS-200");
        defineMotor(*sheet, seriesName, model);
        click(*sheet, IDC_MOTOR_SELECT_SET_CHARACTERISTICS);
        // One beep and no modal run: the names are checked before the motor sheet opens.
        EXPECT_EQ(fw::interaction().beepCount(), 1) << seriesName.toStdString() << "/" << model.toStdString();
        EXPECT_EQ(fw::interaction().modalRunCount(), 0) << seriesName.toStdString();
    }
}

TEST_F(PageMotorSelectTest, ANewMotorIsWrittenAndSelected)
{
    std::unique_ptr<CWizSheet> sheet = openSheet();
    chooseMotor(*sheet, "QRS", "QRS-400S");
    // The blanks before QRS must not reach the path, which the destination checked in the sheet
    // confirms.
    defineMotor(*sheet, "  QRS", "QRS-900");
    QString startedFrom;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& motorSheet = static_cast<CWizMotorSheet&>(dialog);
        CVSFlexGrid& grid = motorSheet.m_pageMotorSetting.MotorGrid();
        // Read before the loop below types over the cell.
        startedFrom = grid.GetCellText(kCountsRow, CPageMotorSetting::kValueCol);
        EXPECT_EQ(motorSheet.m_strDestination, folder.filePath("Motors/QRS/QRS-900.zbm"));
        // Hidden rows take no typing, so only the visible ones get their golden value, looked up
        // by row number.
        for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row) {
            if (!grid.GetRowHidden(row))
                typeIntoCell(grid, row, CPageMotorSetting::kValueCol, kGoldenRotaryValues[row]);
        }
        motorSheet.PressButton(fw::PSBTN_FINISH);
    });
    click(*sheet, IDC_MOTOR_SELECT_SET_CHARACTERISTICS);

    EXPECT_EQ(startedFrom, "1048576"); // the data of the motor selected before
    EXPECT_EQ(appFile("Motors/QRS/QRS-900.zbm"), goldenRotaryMotorFile());
    // The new motor goes to Wizard.zbw as well, without UpdateParameterMap being called here, and
    // the page returns to its lists with that motor selected.
    EXPECT_EQ(appFile("Wizard.zbw"), goldenRotaryMotorFile());
    EXPECT_FALSE(page(*sheet).GetDlgItemAs<QPushButton>(IDC_MOTOR_SELECT_ADD_MOTOR)->isChecked());
    EXPECT_EQ(selectedItem(series(*sheet)), "QRS");
    EXPECT_EQ(selectedItem(models(*sheet)), "QRS-900");
    EXPECT_TRUE(sheet->GetDlgItem(fw::ID_WIZNEXT)->isEnabled());
}

TEST_F(PageMotorSelectTest, AnExistingMotorFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const QByteArray original = appFile("Motors/QRS/QRS-200.zbm");
    // No has to come before Yes: once the file is replaced, it no longer equals the original that
    // the No round expects.
    for (const int answer : {fw::IDNO, fw::IDYES}) {
        fw::interaction().reset();
        std::unique_ptr<CWizSheet> sheet = openSheet();
        // With QLX models on the list, the clash with QRS-200 is not caught by a beep as in the
        // test above. It comes up when the motor sheet finishes, as a question naming the file in
        // its existing spelling.
        chooseMotor(*sheet, "QLX", "QLX-1020"); // the model list shows another series
        defineMotor(*sheet, "QRS", "qrs-200");
        bool closedAtFirstFinish = false;
        fw::interaction().answerNextMessageBox(answer);
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& motorSheet = static_cast<CWizMotorSheet&>(dialog);
            closedAtFirstFinish = motorSheet.PressButton(fw::PSBTN_FINISH);
        });
        click(*sheet, IDC_MOTOR_SELECT_SET_CHARACTERISTICS);
        ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
        EXPECT_EQ(fw::interaction().shownTexts().first(),
                  folder.filePath("Motors/QRS/QRS-200.zbm") +
                      " already exists.\nDo you want to replace it ?");
        // After No the sheet refuses to close and the file keeps its bytes; after Yes it closes
        // and the content changes.
        EXPECT_EQ(closedAtFirstFinish, answer == fw::IDYES);
        EXPECT_EQ(appFile("Motors/QRS/QRS-200.zbm") == original, answer == fw::IDNO);
        EXPECT_FALSE(appFileExists("Motors/QRS/qrs-200.zbm"));
    }
}

TEST_F(PageMotorSelectTest, ShowingAMotorWritesNothing)
{
    std::unique_ptr<CWizSheet> sheet = openSheet();
    chooseMotor(*sheet, "QRS", "QRS-200");
    // Stays false if the sheet never opens, so the check after the click also proves that the
    // callback ran.
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& motorSheet = static_cast<CWizMotorSheet&>(dialog);
        CPageMotorSetting& setting = motorSheet.m_pageMotorSetting;
        EXPECT_EQ(motorSheet.m_bViewOnly, 1);
        EXPECT_EQ(setting.MotorGrid().GetCellText(kCountsRow, CPageMotorSetting::kValueCol), "8192");
        EXPECT_FALSE(setting.MotorGrid().isEnabled());
        EXPECT_EQ(motorSheet.GetDlgItemText(fw::ID_WIZFINISH), "Ok");
        EXPECT_TRUE(motorSheet.GetDlgItem(fw::IDCANCEL)->isHidden());
        EXPECT_TRUE(motorSheet.windowTitle().endsWith("Motors/QRS/QRS-200.zbm"));
        // Set from code, because the disabled grid takes no typing. Ok must then close the sheet
        // without a message and without using the changed value.
        setting.MotorGrid().SetCellText(kRatedSpeedRow, CPageMotorSetting::kValueCol, "99999");
        closed = motorSheet.PressButton(fw::PSBTN_FINISH);
    });
    click(*sheet, IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS);
    EXPECT_TRUE(closed);
    // Looking at a motor is not choosing it for the drive, so no wizard file may appear.
    EXPECT_FALSE(appFileExists("Wizard.zbw"));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}
