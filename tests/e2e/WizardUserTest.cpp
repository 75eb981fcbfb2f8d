// The set-up wizard as the user works it, opened by File > New Project and File > Edit Wizard through
// the command router: mouse clicks on its lists and buttons, typing into its grids, and what the
// simulated drive holds after Download Parameters.
#include "ParameterTransferFixture.h"

#include "controls/VSFlexGrid.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "platform/PrivateProfile.h"
#include "support/UserInput.h"
#include "wizard/AdvancedSettingDlg.h"
#include "wizard/MotorDataRows.h"
#include "wizard/WizMotorSheet.h"
#include "wizard/WizSheet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace {

using View = CParametersView;

// The sample motor series copied into the application folder.
void copyMotorSeries(const QString& from, const QString& to)
{
    // Goes one level deep: each folder is a series and the files in it are copied. QFile::copy
    // neither creates folders nor overwrites a file, hence the mkpath before it and the need for a
    // fresh target.
    for (const QFileInfo& series : QDir(from).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(to + "/" + series.fileName());
        for (const QFileInfo& file : QDir(series.filePath()).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), to + "/" + series.fileName() + "/" + file.fileName());
    }
}

// A dialog that opens is the active window, as the window manager makes it.
void activate(QWidget& window)
{
    // Key events and focus depend on the active window. Activation is only requested here;
    // processing the events lets it take effect before the caller types.
    window.activateWindow();
    QApplication::processEvents();
}

QPushButton* sheetButton(CWizSheet& sheet, int id)
{
    return sheet.GetDlgItemAs<QPushButton>(id);
}

void press(CWizSheet& sheet, int id)
{
    // A real click at the button's place, unlike PressButton, so the button has to be shown and
    // enabled. The events are processed so that the new page is laid out before the caller looks
    // at it.
    userinput::mouseClick(sheetButton(sheet, id));
    QApplication::processEvents();
}

void clickListItem(QListWidget* list, const QString& text)
{
    // The text must match the whole item, so that "QLX-1020" cannot pick a longer name that
    // contains it.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and not
    // to the list widget around it.
    userinput::mouseClick(list->viewport(), list->visualItemRect(found.first()).center());
}

void clickMotor(CWizSheet& sheet, const QString& series, const QString& model)
{
    // The series comes first because the model list follows it, and a model clicked with no series
    // chosen is not taken.
    clickListItem(sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_SERIES_LIST),
                  series);
    clickListItem(sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_MODEL_LIST), model);
}

// Add Motor on the motor page, from the QRS motor chosen, with the access code; the new model named.
void addMotorFrom(CWizSheet& sheet, const QString& motor, const QString& newModel)
{
    CPageMotorSelect& page = sheet.m_pageMotorSelect;
    clickMotor(sheet, "QRS", motor);
    // Set before Add Motor is clicked, since that click opens the access dialog and does not
    // return until the dialog has closed.
    fw::interaction().answerNextModal([](QDialog& access) {
        activate(access);
        userinput::keyClicks(access.findChild<QLineEdit*>(), "8062");
        userinput::mouseClick(dynamic_cast<fw::Dialog&>(access).GetDlgItemAs<QPushButton>(fw::IDOK));
    });
    userinput::mouseClick(page.GetDlgItemAs<QPushButton>(res::IDC_MOTOR_SELECT_ADD_MOTOR));
    // The access dialog was the active window until it closed. The sheet has to be active again
    // before the new name is typed.
    activate(sheet);
    userinput::keyClicks(page.GetDlgItemAs<QLineEdit>(res::IDC_MOTOR_SELECT_MODEL), newModel);
}

// The control mode chosen with the keys on the combo box: Home is the option board, End programming,
// the one between position control by pulse train.
void chooseControlMode(CWizSheet& sheet, int mode)
{
    auto* combo = sheet.m_pageDriverMode.GetDlgItemAs<QComboBox>(res::IDC_DRIVER_CONTROL_MODE);
    // The keys rely on the order of the entries: first option board, then pulse train, last
    // programming. For pulse train, Home goes to the first entry and Down to the one after it.
    userinput::keyClick(combo, mode == CWizSheet::kProgrammingMode ? Qt::Key_End : Qt::Key_Home);
    if (mode == CWizSheet::kPulseTrainMode)
        userinput::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents(); // the buttons of the mode are laid out
    // Compares the entry's data and not its position, so a changed order of entries fails here and
    // not at some later page. The ASSERT leaves only this helper; the caller goes on.
    ASSERT_EQ(combo->currentData().toInt(), mode);
}

// From the QRS-200 motor in programming mode to the user units page, with 4096 typed into the position
// numerator; the numerator field, which has the focus.
QLineEdit* typeIntoUserUnits(CWizSheet& sheet)
{
    clickMotor(sheet, "QRS", "QRS-200");
    press(sheet, fw::ID_WIZNEXT);
    chooseControlMode(sheet, CWizSheet::kProgrammingMode);
    press(sheet, fw::ID_WIZNEXT);
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_EQ(sheet.GetActiveIndex(), CWizSheet::kUserUnitsPage);
    auto* numerator = sheet.m_pageUserUnits.GetDlgItemAs<QLineEdit>(res::IDC_USER_UNITS_POSITION_NUMERATOR);
    numerator->setFocus();
    // Without the selection the typed digits would be added to the number already in the field.
    numerator->selectAll();
    userinput::keyClicks(numerator, "4096");
    return numerator;
}

QPoint cellCentre(const CVSFlexGrid& grid, long row, long col)
{
    // In viewport coordinates, as the clicks on the grid need them. The model's index takes int,
    // hence the casts from the grid's long rows and columns.
    return grid.visualRect(grid.model()->index(int(row), int(col))).center();
}

// Double-clicks the cell and types the text over its value; the edit is left to the caller.
void typeIntoCell(CVSFlexGrid& grid, long row, long col, const QString& text)
{
    // The double click opens the cell's editor, which then is the index widget of that cell. A
    // cell that cannot be edited has none, and the ASSERT reports its row and column.
    userinput::mouseDoubleClick(grid.viewport(), cellCentre(grid, row, col));
    QWidget* editor = grid.indexWidget(grid.model()->index(int(row), int(col)));
    ASSERT_NE(editor, nullptr) << row << "," << col;
    // Selects the old value so that the text replaces it.
    userinput::keyClick(editor, Qt::Key_A, {}, Qt::ControlModifier);
    userinput::keyClicks(editor, text);
}

void enterIntoCell(CVSFlexGrid& grid, long row, long col, const QString& text)
{
    typeIntoCell(grid, row, col, text);
    // Looked up again, because typeIntoCell may have given up without an editor; its ASSERT
    // returns from that function only.
    if (QWidget* editor = grid.indexWidget(grid.model()->index(int(row), int(col))))
        userinput::keyClick(editor, Qt::Key_Return);
    // Qt deletes a closed editor later, from the event loop. Processing the events lets the grid
    // settle before a test asks whether it is still being edited.
    QApplication::processEvents();
}

} // namespace

// Shared steps for the tests that work the wizard with mouse and keys. A test starts with
// startOnLine, runs the wizard through a script, and then compares the parameters grid with the
// drive's registers after a download.
class WizardUser : public ParameterTransfer
{
protected:
    void startOnLine()
    {
        // Copied before the program starts. Each test has its own folder to write to, which
        // matters for the tests that add motor files.
        copyMotorSeries(TestAppFolder::buildAppFolder() + "/Motors", folder->filePath("Motors"));
        startWith({"--build", "320", "--database", folder->filePath("Quintaver.mdb")}, {}, 320);
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        // Clears the shown texts and the beep count, so a test that checks either of them counts
        // from here.
        fw::interaction().reset();
    }

    // Runs the command with the wizard worked by the script; true when the wizard ended with Finish.
    bool runWizard(int commandId, const std::function<void(CWizSheet&)>& script)
    {
        // Stays 0 when the command opens no dialog, so that case also counts as not finished.
        int result = 0;
        // The script runs while the command is still waiting for the modal wizard. It can
        // therefore write to the test's local variables by reference, and it has to leave the
        // wizard itself, by Finish or Cancel.
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& sheet = dynamic_cast<CWizSheet&>(dialog);
            activate(sheet);
            script(sheet);
            // Read after the script, when the sheet has closed and its result is set. Cancel
            // leaves a different result, which makes runWizard return false.
            result = sheet.result();
        });
        command(commandId);
        return result == fw::ID_WIZFINISH;
    }

    CVSFlexGrid* parametersGrid() const
    {
        // Null when there is no parameters frame or when its active document is of another type,
        // since qobject_cast gives null in both cases.
        auto* doc = frame->m_pParametersFrame
                        ? qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument())
                        : nullptr;
        return doc ? doc->m_pGrid.data() : nullptr;
    }

    QString gridValue(const QString& key) const
    {
        // Needs an open project, as the grid is used without a check. The search starts at row 1
        // to pass over the headings.
        CVSFlexGrid* grid = parametersGrid();
        return grid->GetCellText(grid->FindRow(key, 1, View::ColId), View::ColValue);
    }

    const parameters::ParameterTable& rows() const
    {
        // A reference into the open document. Opening another project can replace that document,
        // so fetch the table anew each time and do not keep it.
        return qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument())->Table();
    }

    // Download Parameters, then the drive's register of each key.
    QMap<QString, quint16> downloadAndRead(const QStringList& keys)
    {
        command(res::ID_FILE_DOWNLOAD_PARAMETERS);
        EXPECT_TRUE(downloadEnds());
        const QMap<QString, quint16> onDrive = registers();
        QMap<QString, quint16> values;
        // Holds just the keys asked for, so a test can compare the whole map with a written-out
        // one. A key whose register is not in the drive's map gets 0.
        for (const QString& key : keys)
            values[key] = onDrive.value(RegisterOfKey(key));
        return values;
    }
};

TEST_F(WizardUser, NextAndBackStayInPlaceFromPageToPage)
{
    startOnLine();
    struct Visit
    {
        int page;
        QRect sheet;
        QPoint next;
        QPoint back;
        QString banner;
    };
    QList<Visit> visits;
    // Notes the state of the page now shown. The buttons' places are taken in screen coordinates,
    // so a sheet that moves is noticed as well as a button that moves within it.
    const auto record = [&](CWizSheet& sheet) {
        visits << Visit{sheet.GetActiveIndex(), sheet.geometry(),
                        sheetButton(sheet, fw::ID_WIZNEXT)->mapToGlobal(QPoint(0, 0)),
                        sheetButton(sheet, fw::ID_WIZBACK)->mapToGlobal(QPoint(0, 0)),
                        sheet.Banner().GetDescription()};
    };
    runWizard(res::ID_FILE_NEW, [&](CWizSheet& sheet) {
        // The two modes lead through different pages, and together they reach those the page count
        // at the end asks for. The second pass starts from the motor page, to which the first one
        // went back.
        for (const int mode : {CWizSheet::kProgrammingMode, CWizSheet::kPulseTrainMode}) {
            if (sheet.GetActiveIndex() == CWizSheet::kMotorSelectPage)
                clickMotor(sheet, "QRS", "QRS-200");
            record(sheet);
            press(sheet, fw::ID_WIZNEXT);
            chooseControlMode(sheet, mode);
            // The loop records a page and then leaves it. On the last page Next is hidden, so that
            // page is recorded after the loop.
            while (!sheetButton(sheet, fw::ID_WIZNEXT)->isHidden()) {
                record(sheet);
                press(sheet, fw::ID_WIZNEXT);
            }
            record(sheet);
            // The way back has to end at the motor page, because the next pass chooses the motor
            // and mode again from there, and because Cancel asks no question there.
            while (sheet.GetActiveIndex() != CWizSheet::kMotorSelectPage)
                press(sheet, fw::ID_WIZBACK);
        }
        press(sheet, fw::IDCANCEL);
    });

    // Also makes sure that visits.front(), the page against which the others are compared, exists.
    ASSERT_GE(visits.size(), 16);
    QSet<int> pages;
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.page);
        pages << visit.page;
        EXPECT_EQ(visit.sheet.size(), visits.front().sheet.size());
        EXPECT_EQ(visit.next, visits.front().next);
        EXPECT_EQ(visit.back, visits.front().back);
        if (visit.page == CWizSheet::kPulseTrainPage) {
            EXPECT_EQ(visit.banner, "Enables specification of pulse generator input for position control.");
        }
    }
    // A set, since several pages are visited in both passes and would otherwise be counted twice.
    EXPECT_EQ(pages.size(), 10);
}

// A motor chosen again after the pages that depend on it were shown: they show and write what belongs
// to the motor chosen last. The PG divider is Pn201 for a rotary motor and Pn281 for a linear one; the
// commutation read from the project is that of the motor's kind.
TEST_F(WizardUser, PagesShownForOneMotorFollowTheMotorChosenAfterIt)
{
    startOnLine();
    int firstDivider = 0;
    QString dividerAfterChange;
    ASSERT_TRUE(runWizard(res::ID_FILE_NEW, [&](CWizSheet& sheet) {
        clickMotor(sheet, "QRS", "QRS-200");
        press(sheet, fw::ID_WIZNEXT);
        chooseControlMode(sheet, CWizSheet::kPulseTrainMode);
        while (sheet.GetActiveIndex() != CWizSheet::kPGDividerPage)
            press(sheet, fw::ID_WIZNEXT);
        auto* divider = sheet.m_pagePGDivider.GetDlgItemAs<QLineEdit>(res::IDC_PG_DIVIDER_VALUE);
        // The value the page offers for the rotary motor, noted before it is overwritten. It is
        // expected in Pn201 at the end, because the number typed here must not reach the project.
        firstDivider = divider->text().toInt();
        divider->setFocus();
        divider->selectAll();
        userinput::keyClicks(divider, "2048");
        while (sheet.GetActiveIndex() != CWizSheet::kMotorSelectPage)
            press(sheet, fw::ID_WIZBACK);
        // Changes from a rotary to a linear motor after the divider page has already been shown
        // and edited. That page must now load its field again and not keep the 2048.
        clickMotor(sheet, "QLX", "QLX-1020");
        while (sheet.GetActiveIndex() != CWizSheet::kPGDividerPage)
            press(sheet, fw::ID_WIZNEXT);
        // The page and its field are the same objects as before, so the pointer taken for the
        // first motor still serves; only the text should have changed.
        dividerAfterChange = divider->text();
        press(sheet, fw::ID_WIZNEXT);
        press(sheet, fw::ID_WIZFINISH);
    }));
    EXPECT_EQ(dividerAfterChange, gridValue("Pn281")) << "the linear motor's own parameter";
    // A 2048 here would be the rotary motor's entry written to the linear motor's parameter.
    EXPECT_NE(gridValue("Pn281"), "2048");
    EXPECT_EQ(gridValue("Pn201"), QString::number(firstDivider)) << "the rotary motor's value was not taken";
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    // Checks all rows and not just the two dividers; an empty list means that the drive agrees
    // with the project's table.
    EXPECT_EQ(rowsNotOnTheDrive(rows()), QStringList());

    // A project whose motor has commutation sensors U, V, W (Pn191 digit 0 is 1, Pn190 digit 2 is 2) for a
    // rotary motor, software commutation for a linear one (Pn080 digit 0 is 1).
    folder->writeFile("Sensors.VUZ", "[Versions]\r\nBuild=320\r\n[Parameters]\r\nPn191=0x0001\r\n"
                                     "Pn190=0x0202\r\nPn080=0x0001\r\n");
    chooseFile(folder->filePath("Sensors.VUZ"));
    // Opening a file while the new project is unsaved asks a question first. The answer is set
    // before the command, as the box appears during it.
    fw::interaction().answerNextMessageBox(fw::IDNO); // the new project is not saved
    command(res::ID_FILE_OPEN);
    // Makes sure that the file has replaced the earlier project, as the rest of the test reads the
    // commutation from it.
    ASSERT_EQ(gridValue("Pn191"), "0x0001");
    QStringList commutation;
    const auto noteCommutation = [&commutation](CWizSheet& sheet) {
        // Adds the text of the button that is checked. With one checked at each call, the two
        // calls below leave two texts in the order of the motors.
        for (const int id : {res::IDC_DRIVER_COMMUTATION_SOFTWARE, res::IDC_DRIVER_COMMUTATION_UVW,
                             res::IDC_DRIVER_COMMUTATION_INVERTED_UVW})
            if (sheet.m_pageDriverMode.GetDlgItemAs<QRadioButton>(id)->isChecked())
                commutation << sheet.m_pageDriverMode.GetDlgItemAs<QRadioButton>(id)->text();
    };
    ASSERT_TRUE(runWizard(res::ID_FILE_EDIT_WIZARD, [&](CWizSheet& sheet) {
        clickMotor(sheet, "QRS", "QRS-200");
        press(sheet, fw::ID_WIZNEXT);
        noteCommutation(sheet);
        // Back and a different motor within the same run: the commutation must be read again for
        // the linear motor and not stay as it was shown for the rotary one.
        press(sheet, fw::ID_WIZBACK);
        clickMotor(sheet, "QLX", "QLX-1020");
        press(sheet, fw::ID_WIZNEXT);
        noteCommutation(sheet);
        chooseControlMode(sheet, CWizSheet::kOptionBoardMode);
        press(sheet, fw::ID_WIZFINISH);
    }));
    EXPECT_EQ(commutation,
              (QStringList{"With commutation sensors U,V,W", "Software commutation ( Without sensors )"}));
    // The last character of the hex text is digit 0, so for "0x0001" right(1) is "1". The file had
    // 1 here for the sensors; after the linear motor was chosen it must be 0.
    EXPECT_EQ(gridValue("Pn191").right(1), "0") << "software commutation";
    EXPECT_EQ(gridValue("Pn080").right(1), "1");
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    EXPECT_EQ(rowsNotOnTheDrive(rows()), QStringList());
}

TEST_F(WizardUser, AModelClickedBeforeAnySeriesIsNotChosen)
{
    startOnLine();
    // Only asked whether it is empty. The items belong to the wizard's list and are gone once the
    // wizard has closed, so the pointers must not be followed after runWizard.
    QList<QListWidgetItem*> selectedBefore;
    QStringList messages;
    // No page has this index, so the test fails if the script does not get as far as setting it.
    int pageAfterNext = -1;
    runWizard(res::ID_FILE_NEW, [&](CWizSheet& sheet) {
        auto* models = sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_MODEL_LIST);
        ASSERT_GT(models->count(), 1); // the first series' models, no series chosen
        userinput::mouseClick(models->viewport(), models->visualItemRect(models->item(1)).center());
        selectedBefore = models->selectedItems();
        press(sheet, fw::ID_WIZNEXT);
        // Next is refused with a message, and the sheet stays on the first page. Both are noted
        // before Cancel closes the wizard.
        messages = fw::interaction().shownTexts();
        pageAfterNext = sheet.GetActiveIndex();
        press(sheet, fw::IDCANCEL);
    });
    EXPECT_TRUE(selectedBefore.isEmpty());
    EXPECT_EQ(messages, QStringList{"No motor has been selected"});
    EXPECT_EQ(pageAfterNext, CWizSheet::kMotorSelectPage);
}

TEST_F(WizardUser, RefusedEntriesInTheProfileGridsEndTheEditAndTheDriveGetsTheValuesKept)
{
    startOnLine();
    // Both this and the cells are filled inside the script and checked after it, so that one
    // failure does not leave the wizard half worked.
    int beeps = 0;
    QStringList refusedCells; // the cell's text after a refused entry, and whether its editor is open
    const bool finished = runWizard(res::ID_FILE_NEW, [&](CWizSheet& sheet) {
        clickMotor(sheet, "QRS", "QRS-200");
        press(sheet, fw::ID_WIZNEXT);
        chooseControlMode(sheet, CWizSheet::kProgrammingMode);
        press(sheet, fw::ID_WIZNEXT); // user units
        press(sheet, fw::ID_WIZNEXT); // default profile
        // The two presses above are not checked one by one; this confirms where they led before
        // the grid of that page is used.
        ASSERT_EQ(sheet.GetActiveIndex(), CWizSheet::kDefaultProfilePage);
        CVSFlexGrid& profile = sheet.m_pageDefaultProfile.Grid();
        constexpr long kValue = CPageDefaultProfile::kValueCol;
        // Joins the text and the state into one string, such as "1000, closed". A refused entry
        // must bring back the old value and also close the editor.
        const auto note = [&](CVSFlexGrid& grid, long row) {
            refusedCells << grid.GetCellText(row, kValue) + (grid.isEditing() ? ", editing" : ", closed");
        };

        enterIntoCell(profile, CPageDefaultProfile::kSpeedRow, kValue, "0"); // below 1
        note(profile, CPageDefaultProfile::kSpeedRow);
        // A valid entry straight after a refused one shows that the grid still takes input. 20000
        // fits into the low word: Pn2A5=0, Pn2A4=20000.
        enterIntoCell(profile, CPageDefaultProfile::kAccelerationRow, kValue, "20000");

        // Set before the click on Advanced, which opens the dialog and waits for it to close.
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& advanced = dynamic_cast<CAdvancedSettingDlg&>(dialog);
            activate(advanced);
            enterIntoCell(advanced.Grid(), 0, CAdvancedSettingDlg::kValueCol, "251"); // above 250
            note(advanced.Grid(), 0);
            // Ends up in Pn500 on the drive, while the refused row 0 leaves Pn2C0 at its 10.
            enterIntoCell(advanced.Grid(), 2, CAdvancedSettingDlg::kValueCol, "12");
            userinput::mouseClick(advanced.GetDlgItemAs<QPushButton>(fw::IDOK));
        });
        userinput::mouseClick(
            sheet.m_pageDefaultProfile.GetDlgItemAs<QPushButton>(res::IDC_DEFAULT_PROFILE_ADVANCED));
        activate(sheet); // back from the dialog

        // A refused jerk left by a click on Next: the edit ends, the page is left.
        typeIntoCell(profile, CPageDefaultProfile::kJerkRow, kValue, "70000");
        // typeIntoCell left the editor open on purpose. The click on Next has to end the edit,
        // refuse the value and still change the page, so this is the one entry made without the
        // Return key.
        press(sheet, fw::ID_WIZNEXT);
        note(profile, CPageDefaultProfile::kJerkRow);
        ASSERT_EQ(sheet.GetActiveIndex(), CWizSheet::kAnalogInputsPage);
        // Taken here, so that the pages still to come cannot add to it. The three expected are the
        // speed, the advanced setting and the jerk, one for each refused entry.
        beeps = fw::interaction().beepCount();
        while (!sheetButton(sheet, fw::ID_WIZNEXT)->isHidden())
            press(sheet, fw::ID_WIZNEXT);
        press(sheet, fw::ID_WIZFINISH);
    });
    ASSERT_TRUE(finished);
    // In the order in which the entries were made: the speed kept 1000, the advanced setting 10
    // and the jerk 0.
    EXPECT_EQ(refusedCells, (QStringList{"1000, closed", "10, closed", "0, closed"}));
    EXPECT_EQ(beeps, 3);

    const QMap<QString, quint16> onDrive =
        downloadAndRead({"Pn2A3", "Pn2A2", "Pn2A5", "Pn2A4", "Pn2A6", "Pn2C0", "Pn500"});
    // Compares the complete map. The refused entries appear with the values kept, such as 1000 for
    // the speed as Pn2A3=0 and Pn2A2=1000, next to the accepted 20000 and 12.
    EXPECT_EQ(onDrive, (QMap<QString, quint16>{{"Pn2A3", 0},
                                               {"Pn2A2", 1000},
                                               {"Pn2A5", 0},
                                               {"Pn2A4", 20000},
                                               {"Pn2A6", 0},
                                               {"Pn2C0", 10},
                                               {"Pn500", 12}}));
}

TEST_F(WizardUser, EditWizardOnASerialEncoderMotorKeepsItsPn190)
{
    startOnLine();
    // QLX-1040S: a linear motor with serial encoder told by its Pn190, without [AutoSetting].
    const auto chooseMotorAndFinish = [](CWizSheet& sheet) {
        // The same steps serve both runs. With the option board the driver mode page is the last
        // one, so Finish can be pressed right after the mode is chosen.
        clickMotor(sheet, "QLX", "QLX-1040S");
        press(sheet, fw::ID_WIZNEXT);
        chooseControlMode(sheet, CWizSheet::kOptionBoardMode);
        press(sheet, fw::ID_WIZFINISH);
    };
    ASSERT_TRUE(runWizard(res::ID_FILE_NEW, chooseMotorAndFinish));
    EXPECT_EQ(gridValue("Pn190"), "0x0003");

    // The first run starts from a new project, this one from the values that the first run left.
    // Pn190 must come out the same both times.
    ASSERT_TRUE(runWizard(res::ID_FILE_EDIT_WIZARD, chooseMotorAndFinish));
    EXPECT_EQ(gridValue("Pn190"), "0x0003");
    EXPECT_EQ(gridValue("Pn191"), "0x0000");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    // The text in the grid was right already; this confirms that the number reaches the drive's
    // register as well.
    EXPECT_EQ(downloadAndRead({"Pn190"}).value("Pn190"), 0x0003);
}

TEST_F(WizardUser, ARefusedMotorDataEntryEndsTheEditAndTheNewMotorFileKeepsTheValue)
{
    startOnLine();
    QStringList cells; // the cell's text after each entry, and whether its editor is open
    runWizard(res::ID_FILE_NEW, [&](CWizSheet& sheet) {
        CPageMotorSelect& page = sheet.m_pageMotorSelect;
        addMotorFrom(sheet, "QRS-200", "QRS-900"); // the new motor starts from its data

        // Nested in the wizard's handler: the motor setting opens from a button of the first page,
        // and its answer is set before that button is clicked.
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& motorSheet = dynamic_cast<CWizMotorSheet&>(dialog);
            activate(motorSheet);
            CVSFlexGrid& grid = motorSheet.m_pageMotorSetting.MotorGrid();
            constexpr long kValue = CPageMotorSetting::kValueCol;
            // First a refused entry, then a valid one in the row below, which holds the maximum
            // speed. Going on to a second cell shows that the first edit did not block the grid.
            for (const auto& [row, text] :
                 {std::pair<long, const char*>{wizard::kRatedSpeedRow, "0"},
                  std::pair<long, const char*>{wizard::kRatedSpeedRow + 1, "4000"}}) {
                enterIntoCell(grid, row, kValue, text);
                cells << grid.GetCellText(row, kValue) + (grid.isEditing() ? ", editing" : ", closed");
            }
            // Finish on the motor setting writes the new motor's file.
            userinput::mouseClick(motorSheet.GetDlgItemAs<QPushButton>(fw::ID_WIZFINISH));
        });
        userinput::mouseClick(page.GetDlgItemAs<QPushButton>(res::IDC_MOTOR_SELECT_SET_CHARACTERISTICS));
        activate(sheet);
        // Cancelling the wizard does not take that file back: its contents are read after the
        // wizard has closed. No question comes up, as the wizard is still on its first page.
        press(sheet, fw::IDCANCEL);
    });
    EXPECT_EQ(cells, (QStringList{"3000, closed", "4000, closed"}));
    EXPECT_EQ(fw::interaction().beepCount(), 0); // the motor data refuses without a sound
    const QString motorFile = folder->filePath("Motors/QRS/QRS-900.zbm");
    // The rated speed is the value copied from QRS-200, since the 0 was refused; the maximum speed
    // is the 4000 that was accepted.
    EXPECT_EQ(GetPrivateProfileString("Motor Data", "Rated Speed[rpm]", {}, 128, motorFile), "3000");
    EXPECT_EQ(GetPrivateProfileString("Motor Data", "Maximum Speed[rpm]", {}, 128, motorFile), "4000");
}

namespace {

// The ways to leave the wizard without Finish.
enum class Leave { CancelButton, EscapeKey, TitleBarClose };

void leave(CWizSheet& sheet, Leave how, QWidget* focused)
{
    // Cancel returns at once because press has already processed the events. The other two ways
    // break out to the call at the end, so that the sheet has reacted before the caller looks at
    // it.
    switch (how) {
    case Leave::CancelButton:
        press(sheet, fw::IDCANCEL);
        return;
    case Leave::EscapeKey:
        // Sent to the widget that has the focus, as a real key press would be, so it has to find
        // its way from there to the sheet.
        userinput::keyClick(focused, Qt::Key_Escape);
        break;
    case Leave::TitleBarClose:
        sheet.close();
        break;
    }
    QApplication::processEvents();
}

// A message box as the user met it: its text and the button that Enter presses.
struct MetBox
{
    QString text;
    QString enterButton;
};

// Runs the action with real message boxes, each answered by the user's action on it once it shows.
std::vector<MetBox> withRealMessageBoxes(const std::function<void(QMessageBox&)>& user,
                                         const std::function<void()>& action)
{
    std::vector<MetBox> met;
    // Remembers the box already dealt with, so that a later tick does not answer it twice while it
    // is closing. A QPointer goes null when the box is deleted, so a new box at the same address
    // is still taken as new.
    QPointer<QMessageBox> answered;
    QTimer watch;
    // A real message box blocks the action in an event loop of its own. The timer keeps firing in
    // that loop and is what gets at the box from outside. The lambda refers to local variables,
    // which is sound because the timer is declared last and so destroyed first.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered)
            return;
        answered = box;
        // Noted before the user's action, which may close the box. The button's text stays empty
        // when the box has no default button.
        met.push_back({box->text(), box->defaultButton() ? box->defaultButton()->text() : QString()});
        user(*box);
    });
    watch.start(10);
    // Scripted answers would keep the real boxes from showing. They are switched on again after
    // the action, as the rest of the test relies on them.
    fw::interaction().setScripted(false);
    action();
    fw::interaction().setScripted(true);
    return met;
}

// Enter on the box, where its keyboard focus is.
void pressEnter(QMessageBox& box)
{
    // Enter goes to the focused button, as it would for a user. The box itself is the target when
    // none of its widgets has the focus.
    userinput::key(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
}

void clickYes(QMessageBox& box)
{
    userinput::mouseClick(qobject_cast<QPushButton*>(box.button(QMessageBox::Yes)));
}

} // namespace

TEST_F(WizardUser, LeavingWithoutFinishPastTheFirstPageAsksAndNoKeepsWhatWasEntered)
{
    startOnLine();
    // Makes a project for Edit Wizard to work on; the three ways of leaving are then tried on that
    // one project.
    ASSERT_TRUE(runWizard(res::ID_FILE_NEW, [](CWizSheet& sheet) {
        clickMotor(sheet, "QRS", "QRS-200");
        press(sheet, fw::ID_WIZNEXT);
        chooseControlMode(sheet, CWizSheet::kOptionBoardMode);
        press(sheet, fw::ID_WIZFINISH);
    }));
    // The run above changed the project. Clearing the flag lets the later check on IsModified
    // speak for the cancelled runs alone.
    frame->SetModified(false);
    // The numerator that typeIntoUserUnits overwrites on its page is the one in Pn2B0, so this is
    // the value that would change if a cancelled entry got through.
    const QString numeratorBefore = gridValue("Pn2B0");
    const QByteArray wizardFileBefore = folder->readFile("Wizard.zbw");

    for (const Leave how : {Leave::CancelButton, Leave::EscapeKey, Leave::TitleBarClose}) {
        SCOPED_TRACE(int(how));
        // Inside the loop, so that the number of questions is counted for each way of leaving on
        // its own.
        fw::interaction().reset();
        // On the first page nothing has been entered yet: the wizard closes without a question.
        bool closedAtOnce = false;
        EXPECT_FALSE(runWizard(res::ID_FILE_EDIT_WIZARD, [&](CWizSheet& sheet) {
            leave(sheet, how, sheet.m_pageMotorSelect.GetDlgItem(res::IDC_MOTOR_SELECT_SERIES_LIST));
            // Read while still inside the script, right after the attempt to leave; after
            // runWizard the wizard is closed in any case.
            closedAtOnce = !sheet.isVisible();
        }));
        EXPECT_TRUE(closedAtOnce);
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());

        // On the user units page with a value typed: No stays with it, Yes closes.
        struct Seen
        {
            bool open;
            int page;
            QString typed;
        };
        std::vector<Seen> afterNo;
        bool closedAfterYes = false;
        EXPECT_FALSE(runWizard(res::ID_FILE_EDIT_WIZARD, [&](CWizSheet& sheet) {
            QLineEdit* numerator = typeIntoUserUnits(sheet);
            // One answer for one question. It has to be set before the attempt to leave, since the
            // box comes up during it.
            fw::interaction().answerNextMessageBox(fw::IDNO);
            leave(sheet, how, numerator);
            // The 4096 still in the field shows that No does more than keep the sheet open: the
            // page and the entry stay too.
            afterNo.push_back({sheet.isVisible(), sheet.GetActiveIndex(), numerator->text()});
            fw::interaction().answerNextMessageBox(fw::IDYES);
            leave(sheet, how, numerator);
            closedAfterYes = !sheet.isVisible();
        }));
        const QString question = "Cancel the set-up wizard? What you entered in it is lost.";
        // Twice the same text, once for the attempt answered No and once for the one answered Yes.
        EXPECT_EQ(fw::interaction().shownTexts(), (QStringList{question, question}));
        ASSERT_EQ(afterNo.size(), 1u);
        EXPECT_TRUE(afterNo[0].open);
        EXPECT_EQ(afterNo[0].page, CWizSheet::kUserUnitsPage);
        EXPECT_EQ(afterNo[0].typed, "4096");
        EXPECT_TRUE(closedAfterYes);
        // The cancelled wizard changed nothing of the project.
        EXPECT_EQ(gridValue("Pn2B0"), numeratorBefore);
        EXPECT_FALSE(frame->IsModified());
        EXPECT_EQ(folder->readFile("Wizard.zbw"), wizardFileBefore);
        // A modal wizard blocks the main window; after it has closed, however it was left, the
        // window must take input again.
        EXPECT_TRUE(frame->isEnabled());
    }
}

TEST_F(WizardUser, CancellingANewMotorsSettingWithChangedDataAsksAndNoKeepsTheData)
{
    startOnLine();
    struct Seen
    {
        bool open;
        QString value;
    };
    // Filled over two openings of the motor setting. The first adds one entry, as it closes at
    // once; the second adds two, open after No and closed after Yes, which makes three.
    std::vector<Seen> seen;
    QStringList shown;
    runWizard(res::ID_FILE_NEW, [&](CWizSheet& sheet) {
        CPageMotorSelect& page = sheet.m_pageMotorSelect;
        addMotorFrom(sheet, "QRS-200", "QRS-901");
        const auto runMotorSheet = [&](bool edit) {
            fw::interaction().answerNextModal([&, edit](QDialog& dialog) {
                auto& motorSheet = dynamic_cast<CWizMotorSheet&>(dialog);
                activate(motorSheet);
                CVSFlexGrid& grid = motorSheet.m_pageMotorSetting.MotorGrid();
                constexpr long kValue = CPageMotorSetting::kValueCol;
                // Only the run with a change expects a question, so only then is an answer set. In
                // the other run an unexpected question would turn up among the shown texts.
                if (edit) {
                    enterIntoCell(grid, wizard::kRatedSpeedRow, kValue, "2500");
                    fw::interaction().answerNextMessageBox(fw::IDNO);
                }
                // Sent to the grid, where the user has been working, with no cell being edited. It
                // must cancel the dialog and not just be taken by the grid.
                userinput::keyClick(grid.viewport(), Qt::Key_Escape);
                QApplication::processEvents();
                seen.push_back({motorSheet.isVisible(), grid.GetCellText(wizard::kRatedSpeedRow, kValue)});
                if (motorSheet.isVisible()) {
                    fw::interaction().answerNextMessageBox(fw::IDYES);
                    userinput::mouseClick(motorSheet.GetDlgItemAs<QPushButton>(fw::IDCANCEL));
                    seen.push_back({motorSheet.isVisible(), {}});
                }
            });
            userinput::mouseClick(page.GetDlgItemAs<QPushButton>(res::IDC_MOTOR_SELECT_SET_CHARACTERISTICS));
            activate(sheet);
        };
        runMotorSheet(false); // nothing changed: it closes at once
        runMotorSheet(true);
        // Both questions come from the second opening: Escape answered with No, then Cancel
        // answered with Yes.
        shown = fw::interaction().shownTexts();
        press(sheet, fw::IDCANCEL);
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].open);
    EXPECT_TRUE(seen[1].open);
    EXPECT_EQ(seen[1].value, "2500");
    EXPECT_FALSE(seen[2].open);
    const QString question = "Cancel the motor setting? The motor data you changed are lost.";
    EXPECT_EQ(shown, (QStringList{question, question}));
    // The model was named on the wizard's page, but its file is written only when the motor
    // setting is finished.
    EXPECT_FALSE(QFileInfo::exists(folder->filePath("Motors/QRS/QRS-901.zbm")));
}

// The questions before what the user entered is thrown away take Enter as No: the wizard, or the motor
// setting, stays with what was typed; Yes, clicked, closes it. Real message boxes.
TEST_F(WizardUser, EnterAtTheQuestionBeforeTheEntriesAreLostKeepsThem)
{
    startOnLine();
    std::vector<MetBox> atEnter;
    std::vector<MetBox> atYes;
    bool openAfterEnter = false;
    QString typedAfterEnter;
    bool closedAfterYes = false;
    EXPECT_FALSE(runWizard(res::ID_FILE_NEW, [&](CWizSheet& sheet) {
        QLineEdit* numerator = typeIntoUserUnits(sheet);
        // press does not return until the box has been answered, so the state read on the next
        // lines is the one after Enter.
        atEnter = withRealMessageBoxes(pressEnter, [&] { press(sheet, fw::IDCANCEL); });
        openAfterEnter = sheet.isVisible() && sheet.GetActiveIndex() == CWizSheet::kUserUnitsPage;
        typedAfterEnter = numerator->text();
        // The same question once more, this time with Yes clicked, to show that the wizard can
        // still be left after a No.
        atYes = withRealMessageBoxes(clickYes, [&] { press(sheet, fw::IDCANCEL); });
        closedAfterYes = !sheet.isVisible();
    }));
    const QString question = "Cancel the set-up wizard? What you entered in it is lost.";
    ASSERT_EQ(atEnter.size(), 1u);
    EXPECT_EQ(atEnter[0].text, question);
    // The ampersand marks the button's shortcut letter and is part of the text that Qt returns.
    EXPECT_EQ(atEnter[0].enterButton, "&No");
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(typedAfterEnter, "4096");
    ASSERT_EQ(atYes.size(), 1u);
    EXPECT_TRUE(closedAfterYes);

    // The second half repeats the check for the motor setting, with Escape in the grid as the
    // first attempt and the Cancel button as the second.
    std::vector<MetBox> atMotorEnter;
    struct Seen
    {
        bool open;
        QString value;
    };
    std::vector<Seen> seen;
    runWizard(res::ID_FILE_NEW, [&](CWizSheet& sheet) {
        addMotorFrom(sheet, "QRS-200", "QRS-902");
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& motorSheet = dynamic_cast<CWizMotorSheet&>(dialog);
            activate(motorSheet);
            CVSFlexGrid& grid = motorSheet.m_pageMotorSetting.MotorGrid();
            constexpr long kValue = CPageMotorSetting::kValueCol;
            enterIntoCell(grid, wizard::kRatedSpeedRow, kValue, "2500");
            atMotorEnter = withRealMessageBoxes(pressEnter, [&] {
                userinput::keyClick(grid.viewport(), Qt::Key_Escape);
                QApplication::processEvents();
            });
            seen.push_back({motorSheet.isVisible(), grid.GetCellText(wizard::kRatedSpeedRow, kValue)});
            // The boxes met are not kept here, as the text was checked at the first attempt; what
            // counts is that the sheet is closed afterwards.
            withRealMessageBoxes(
                clickYes, [&] { userinput::mouseClick(motorSheet.GetDlgItemAs<QPushButton>(fw::IDCANCEL)); });
            seen.push_back({motorSheet.isVisible(), {}});
        });
        userinput::mouseClick(
            sheet.m_pageMotorSelect.GetDlgItemAs<QPushButton>(res::IDC_MOTOR_SELECT_SET_CHARACTERISTICS));
        activate(sheet);
        press(sheet, fw::IDCANCEL);
    });
    ASSERT_EQ(atMotorEnter.size(), 1u);
    EXPECT_EQ(atMotorEnter[0].text, "Cancel the motor setting? The motor data you changed are lost.");
    EXPECT_EQ(atMotorEnter[0].enterButton, "&No");
    // Asserted before the entries are indexed: one from after Enter, one from after Yes.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].open);
    EXPECT_EQ(seen[0].value, "2500");
    EXPECT_FALSE(seen[1].open);
    EXPECT_FALSE(QFileInfo::exists(folder->filePath("Motors/QRS/QRS-902.zbm")));
}
