#pragma once

#include "app/MainFrame.h"
#include "app/StartupFixture.h"
#include "controls/GridDelegate.h"
#include "controls/VSFlexGrid.h"
#include "fw/DocTemplate.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersHost.h"
#include "parameters/ParametersView.h"

#include <QApplication>
#include <QKeyEvent>

// The drive state the parameters window reads, set by the test.
struct FakeDrive : parameters::ParametersHost
{
    bool onLine = false;
    bool unlocked = false;
    bool modified = false;
    QStringList reads;

    bool IsOnLine() const override { return onLine; }
    bool IsWritingUnlocked() const override { return unlocked; }
    void RequestParameterRead(const QString& address) override { reads << address; }
    void SetModified(bool on) override { modified = on; }
};

// The program started on build 320 with a project open in the parameters window.
class ParametersWindowTest : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        mainFrame = app->GetMainFrame();
        ASSERT_NE(mainFrame, nullptr);
        mainFrame->m_pParametersHost = &drive;
    }

    void TearDown() override
    {
        if (mainFrame)
            mainFrame->m_pParametersHost = nullptr;
        StartupFixture::TearDown();
    }

    // Opens the project file with the given contents in the parameters window.
    void openProject(const QByteArray& contents = "[Versions]\r\n")
    {
        folder->writeFile("Project.qpj", contents);
        fw::interaction().reset();
        doc = qobject_cast<CParametersDoc*>(app->GetParametersTemplate()->OpenDocumentFile(projectPath()));
        ASSERT_NE(doc, nullptr);
        frame = qobject_cast<CParametersFrame*>(doc->GetFrames().front());
        ASSERT_NE(frame, nullptr);
        view = frame->GetParametersView();
        grid = view->GetGrid();
    }

    QString projectPath() const { return folder->filePath("Project.qpj"); }

    long rowOf(const QString& key) const { return grid->FindRow(key, 1, CParametersView::ColId); }
    QString value(const QString& key) const
    {
        return grid->GetCellText(rowOf(key), CParametersView::ColValue);
    }
    QString cell(const QString& key, int col) const { return grid->GetCellText(rowOf(key), col); }

    // Opens the editor on the key's value, as a double click does; nullptr when it was refused.
    QWidget* openEditor(const QString& key)
    {
        grid->SetCurrentRow(rowOf(key));
        grid->SetCurrentCol(CParametersView::ColValue);
        view->OnDblClick();
        return grid->indexWidget(grid->model()->index(int(rowOf(key)), CParametersView::ColValue));
    }

    // Types the text into the key's value cell and presses Enter; false when no editor opened.
    bool enter(const QString& key, const QString& text)
    {
        QWidget* editor = openEditor(key);
        if (!editor)
            return false;
        controls::GridDelegate::setEditorText(editor, text);
        QKeyEvent key1(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &key1);
        QApplication::processEvents();
        if (grid->isEditing()) { // refused: the editor stays open with the text; give up the edit
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(
                grid->indexWidget(grid->model()->index(int(rowOf(key)), CParametersView::ColValue)), &escape);
            QApplication::processEvents();
        }
        return true;
    }

    FakeDrive drive;
    CMainFrame* mainFrame = nullptr;
    CParametersDoc* doc = nullptr;
    CParametersFrame* frame = nullptr;
    CParametersView* view = nullptr;
    CVSFlexGrid* grid = nullptr;
};
