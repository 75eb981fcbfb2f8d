#pragma once

// The parameters window of an open project, on-line with the simulated drive: its grid, its edit
// window, and what the drive holds.
#include "ParameterTransferFixture.h"

#include "controls/VSFlexGrid.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersView.h"
#include "support/GridInput.h"
#include "support/UserInput.h"

#include <QToolButton>

class ParameterWindowDrive : public ParameterTransfer
{
protected:
    // The drive seeded with the program's parameter database (and the registers given), the project
    // Project.VUZ opened through File > Open, and on-line.
    void startOnLine(const QByteArray& registers = {}, const QByteArray& parameterSection = {})
    {
        startWith({"--database", folder->filePath("Quintaver_300.mdb")}, registers);
        openProject(parameterSection);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(lineIdle());
        fw::interaction().reset();
    }
    // Project.VUZ with the parameter section given, opened through File > Open.
    void openProject(const QByteArray& parameterSection)
    {
        folder->writeFile("Project.VUZ", "[Versions]\r\nBuild=300\r\n" + parameterSection);
        chooseFile(folder->filePath("Project.VUZ"));
        frame->commandRouter().UpdateAllCommands();
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));
        ASSERT_NE(frame->m_pParametersFrame, nullptr);
        auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        takeDocument(*doc);
    }
    void takeDocument(CParametersDoc& doc)
    {
        grid = doc.m_pGrid;
        table = &doc.Table();
        parametersFrame = qobject_cast<CParametersFrame*>(doc.GetFrames().front());
    }

    // A key of the drive's dump.
    QString dumped(const QString& key)
    {
        for (const QString& line : drive->control("dump"))
            if (line.startsWith(key + u'='))
                return line.section(u'=', 1);
        return {};
    }
    bool programUnlocked() const { return frame->Session().State().m_nUnlocked != 0; }

    // Until the drive has had the lock write for the n-th time, the progress window is gone and the
    // polls after it show that its answer has come back.
    bool lockWriteAnswered(qsizetype n)
    {
        return waitFor(
                   [this, n] {
                       return writes().count("20049999") >= n &&
                              frame->Session().State().m_nRequestTag == 0 && !frame->Session().m_pProgressDlg;
                   },
                   kTransferTimeout) &&
               morePolls();
    }

    // A right click on the row's key: the edit window opens and reads the parameter from the drive.
    CParamEditDlg* openEditWindow(const QString& key)
    {
        parametersFrame->GetParametersView()->SelectGroup("ALL");
        const long row = grid->FindRow(key, 1, CParametersView::ColId);
        grid->scrollTo(grid->model()->index(int(row), CParametersView::ColId));
        const QRect cell = grid->visualRect(grid->model()->index(int(row), CParametersView::ColId));
        userinput::click(grid->viewport(), cell.center(), Qt::RightButton);
        auto* dialog = qobject_cast<CParamEditDlg*>(frame->m_pParamEditDlg.data());
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
        return dialog;
    }
    // The row's value cell opened with Enter and the text typed over its value, the editor left open.
    void typeWithoutEnter(const QString& key, const QString& text)
    {
        parametersFrame->GetParametersView()->SelectGroup("ALL");
        const long row = grid->FindRow(key, 1, CParametersView::ColId);
        grid->scrollTo(grid->model()->index(int(row), CParametersView::ColValue));
        gridinput::clickCell(*grid, row, CParametersView::ColId);
        gridinput::key(grid, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(grid->isEditing()) << key.toStdString();
        QWidget* editor = gridinput::keyTarget(*grid);
        gridinput::key(editor, Qt::Key_Backspace);
        for (const QChar c : text)
            gridinput::key(editor, c == u'-' ? int(Qt::Key_Minus) : Qt::Key_0 + c.digitValue(), QString(c));
    }
    // The same, taken with Enter.
    void typeValue(const QString& key, const QString& text)
    {
        typeWithoutEnter(key, text);
        if (::testing::Test::HasFatalFailure())
            return;
        gridinput::key(gridinput::keyTarget(*grid), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_FALSE(grid->isEditing()) << key.toStdString() << " <- " << text.toStdString();
        ASSERT_EQ(table->Value(table->FindRow(key)), text);
    }
    static void clickUp(CParamEditDlg& dialog, int digit)
    {
        userinput::click(dialog.Spin(digit)->findChildren<QToolButton*>().front());
    }

    CVSFlexGrid* grid = nullptr;
    parameters::ParameterTable* table = nullptr;
    CParametersFrame* parametersFrame = nullptr;
};
