#pragma once

#include "WizardTestHost.h"
#include "controls/GridDelegate.h"
#include "controls/VSFlexGrid.h"
#include "controls/ZBTranslator.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"
#include "support/QStringPrinter.h"
#include "support/TestAppFolder.h"
#include "wizard/WizSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>

// An application folder with the sample motor series (QLX, QRS) and a host on the database of
// build 320; the interaction service is scripted and starts empty.
class WizardFixture : public ::testing::Test
{
protected:
    WizardFixture()
    {
        copyMotorSeries(TestAppFolder::buildAppFolder() + "/Motors", folder.filePath("Motors"));
    }

    // The sample series folders of the build (TestAppFolder copies no folders below Motors).
    static void copyMotorSeries(const QString& from, const QString& to)
    {
        for (const QFileInfo& series : QDir(from).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir().mkpath(to + "/" + series.fileName());
            for (const QFileInfo& file : QDir(series.filePath()).entryInfoList(QDir::Files))
                QFile::copy(file.filePath(), to + "/" + series.fileName() + "/" + file.fileName());
        }
    }

    void SetUp() override
    {
        fw::interaction().reset();
        host.openDatabase("Quintaver.mdb", 320);
    }
    void TearDown() override { fw::interaction().reset(); }

    // The sheet as DoModal opens it, shown, without the modal run.
    std::unique_ptr<CWizSheet> openSheet()
    {
        auto sheet = std::make_unique<CWizSheet>(host);
        sheet->SetWizardMode();
        sheet->OnInitDialog();
        sheet->show();
        QApplication::processEvents();
        return sheet;
    }

    // The sheet opened and moved to a page, the motor and control mode set as the first pages
    // leave them.
    std::unique_ptr<CWizSheet> openPage(int page, int controlMode, int motorKind = CWizSheet::kRotaryMotor,
                                        int serialEncoder = 0)
    {
        std::unique_ptr<CWizSheet> sheet = openSheet();
        sheet->m_nMotorKind = motorKind;
        sheet->m_bSerialEncoder = serialEncoder;
        sheet->m_nControlMode = controlMode;
        EXPECT_TRUE(sheet->SetActivePage(page)) << page;
        return sheet;
    }

public:
    // Types the text into an edit of the page.
    static void typeInto(fw::Dialog& page, int id, const QString& text)
    {
        auto* edit = page.GetDlgItemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(text);
    }

    static QString editText(const fw::Dialog& page, int id) { return page.GetDlgItemText(id); }

    // The user picks a list item by its shown text.
    static void chooseListItem(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }

    // The user picks the combo item with that data (or index -1 for none).
    static void chooseComboData(QComboBox* combo, int data)
    {
        const int index = CWizSheet::FindComboItemByData(combo, data);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static void chooseComboIndex(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static void chooseMotor(CWizSheet& sheet, const QString& series, const QString& model)
    {
        chooseListItem(sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_SERIES_LIST),
                       series);
        chooseListItem(sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_MODEL_LIST),
                       model);
    }

    QComboBox* driverCombo(CWizSheet& sheet, int id)
    {
        return sheet.m_pageDriverMode.GetDlgItemAs<QComboBox>(id);
    }

    // Types into a grid cell through its editor and presses Return.
    static void typeIntoCell(CVSFlexGrid& grid, long row, long col, const QString& text)
    {
        grid.SetCurrentRow(row);
        grid.SetCurrentCol(col);
        const QModelIndex index = grid.model()->index(int(row), int(col));
        grid.edit(index);
        QWidget* editor = grid.indexWidget(index);
        ASSERT_NE(editor, nullptr) << row << "," << col;
        controls::GridDelegate::setEditorText(editor, text);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &key);
        QApplication::processEvents();
        if (grid.isEditing()) {
            // A refused entry leaves the editor open; Escape gives it up.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(grid.indexWidget(index), &escape);
            QApplication::processEvents();
        }
    }

protected:
    // Shows the wizard in the language of a dictionary of the given lines.
    void translateWith(const QByteArray& dictionary)
    {
        folder.writeFile("RIDurXX.dic", dictionary);
        ASSERT_TRUE(translator.LoadDictionary(folder.filePath("RIDurXX.dic")));
        translator.SetLanguage(1);
        host.translator = &translator;
    }

    QByteArray appFile(const QString& name) const { return folder.readFile(name); }
    bool appFileExists(const QString& name) const { return QFile::exists(folder.filePath(name)); }

    TestAppFolder folder;
    WizardTestHost host;
    CZBTranslator translator;
};
