#pragma once

#include "CamTestData.h"

#include "cam/CamDoc.h"
#include "cam/CamFrame.h"
#include "cam/CamHost.h"
#include "cam/CamView.h"
#include "cam/CurveShapeDlg.h"
#include "cam/ElectronicCamDlg.h"
#include "controls/GridDelegate.h"
#include "controls/VSFlexGrid.h"
#include "fw/Application.h"
#include "fw/DocTemplate.h"
#include "fw/Interaction.h"
#include "fw/MDIFrame.h"
#include "res/ResourceIds.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The main frame as the cam windows see it: what they set is recorded; the editor runs as the
// main frame runs it.
class FakeCamHost : public fw::MDIFrame, public cam::CamHost
{
public:
    FakeCamHost()
    {
        m_fnSetCamListFrame = [this](fw::ChildFrame* frame) { camListFrame = frame; };
        m_fnEditProfiles = [this](int first) { editorOpenedOn.push_back(first); };
    }

    void SetCamFrame(fw::ChildFrame* frame) override { camFrame = frame; }
    void SetModified(bool on) override { modified = on; }

    QPointer<fw::ChildFrame> camFrame;
    QPointer<fw::ChildFrame> camListFrame;
    bool modified = false;
    std::vector<int> editorOpenedOn;
};

// An application with the cam template whose translations come from a small table.
class FakeCamApp : public fw::Application
{
public:
    FakeCamApp()
    {
        AddDocTemplate(std::make_unique<fw::DocTemplate>(
            0, QStringLiteral("\nCam\nCam"), [] { return std::make_unique<CCamDoc>(); },
            [] { return std::make_unique<CCamFrame>(); }, [] { return std::make_unique<CCamView>(); }));
    }

    QString TranslateText(const QString& text) const override { return translations.value(text, text); }

    fw::DocTemplate* camTemplate() const { return GetDocTemplates().front(); }

    QMap<QString, QString> translations;
};

// The Electronic Cam dialog on a document of its own, shown, with the main frame of a fake
// application as its host.
class CamEditorTest : public ::testing::Test
{
protected:
    enum Col { Seg = 0, MStart, MEnd, SStart, SEnd, Step, Shape };

    void SetUp() override
    {
        fw::interaction().reset();
        auto window = std::make_unique<FakeCamHost>();
        host = window.get();
        app.SetMainWnd(std::move(window));
    }

    void TearDown() override
    {
        dialog.reset();
        document.reset();
        fw::interaction().reset();
    }

    // Adds a profile to the document (not through the dialog).
    CCamProfile* addProfile(std::unique_ptr<CCamProfile> profile)
    {
        const int number = profile->number;
        return document->AddProfile(number, 0, std::move(profile));
    }

    void openDialog(int firstProfile = 0)
    {
        dialog = std::make_unique<CElectronicCamDlg>(document.get(), host, false);
        dialog->SetFirstProfile(firstProfile);
        dialog->OnInitDialog();
        dialog->resize(1000, 600);
        dialog->show();
        QApplication::processEvents();
        fw::interaction().reset();
    }

    CCamPropertySheet& sheet() { return dialog->GetSheet(); }
    CCamPositionSettingPage& positionPage() { return sheet().GetPositionSettingPage(); }
    CVSFlexGrid& segmentGrid() { return *positionPage().GetGrid(); }
    CVSFlexGrid& profileList() { return *dialog->GetProfileGrid(); }
    CCamProfile& profile() { return *dialog->GetCurrentProfile(); }

    QString cell(long row, long col) { return segmentGrid().GetCellText(row, col); }
    // Data rows of the segment table.
    long tableRows() { return segmentGrid().GetRows() - 1; }

    // Types the text into a cell of the grid and presses Enter; false when no editor opened or the
    // text was refused (the edit is then given up).
    static bool enter(CVSFlexGrid& grid, long row, long col, const QString& text)
    {
        grid.SetCurrentRow(row);
        grid.SetCurrentCol(col);
        QApplication::processEvents();
        const QModelIndex index = grid.model()->index(int(row), int(col));
        grid.edit(index);
        QWidget* editor = grid.indexWidget(index);
        if (!editor)
            return false;
        controls::GridDelegate::setEditorText(editor, text);
        QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enterKey);
        QApplication::processEvents();
        if (!grid.isEditing())
            return true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(grid.indexWidget(index), &escape);
        QApplication::processEvents();
        return false;
    }

    bool enter(long row, long col, const QString& text) { return enter(segmentGrid(), row, col, text); }

    // Runs the curve-shape dialog of the row with the script (nothing more when it is empty).
    void pressCurveShapeButton(long row, std::function<void(CCurveShapeDlg&)> script)
    {
        fw::interaction().answerNextModal([script = std::move(script)](QDialog& shown) {
            if (script)
                script(dynamic_cast<CCurveShapeDlg&>(shown));
        });
        segmentGrid().emitCellButtonClick(row, Shape);
        QApplication::processEvents();
    }

    // Chooses the shape in the curve-shape dialog of the row and presses OK.
    void chooseShape(long row, int shapeIndex)
    {
        pressCurveShapeButton(row, [shapeIndex](CCurveShapeDlg& shapes) {
            shapes.GetShapeList()->setCurrentIndex(shapeIndex);
            shapes.OnOK();
        });
    }

    // Fills the row's Master End, Slave End and Master Step and gives it a shape.
    void enterSegment(long row, int masterEnd, int slaveEnd, int step, int shapeIndex = 0)
    {
        ASSERT_TRUE(enter(row, MEnd, QString::number(masterEnd)));
        ASSERT_TRUE(enter(row, SEnd, QString::number(slaveEnd)));
        ASSERT_TRUE(enter(row, Step, QString::number(step)));
        chooseShape(row, shapeIndex);
    }

    // The next file dialog chooses the file.
    static void chooseFile(const QString& path)
    {
        fw::interaction().answerNextModal([path](QDialog& shown) {
            auto& files = dynamic_cast<QFileDialog&>(shown);
            files.selectFile(path);
            static_cast<QDialog&>(files).accept();
        });
    }

    FakeCamApp app;
    FakeCamHost* host = nullptr;
    std::unique_ptr<CCamDoc> document = std::make_unique<CCamDoc>();
    std::unique_ptr<CElectronicCamDlg> dialog;
    QTemporaryDir folder;
};
