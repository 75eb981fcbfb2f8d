#pragma once

#include "StartupFixture.h"
#include "app/MainFrame.h"
#include "fw/DocTemplate.h"

#include <QApplication>
#include <QMdiArea>

// A started program with the project's three editors open and the main frame sized so that its MDI
// client area has the size asked for.
class LayoutFixture : public StartupFixture
{
protected:
    CMainFrame& frame() { return *app->GetMainFrame(); }
    QWidget* client() { return frame().mdiArea()->viewport(); }

    void startWithEditors()
    {
        ASSERT_TRUE(start(pressOK));
        app->m_nProjectState = 1;
        for (fw::DocTemplate* docTemplate :
             {app->GetProgramTemplate(), app->GetParametersTemplate(), app->GetCamTemplate()})
            ASSERT_NE(docTemplate->OpenDocumentFile(QString(), true), nullptr);
        ASSERT_TRUE(frame().m_pProgramFrame && frame().m_pParametersFrame && frame().m_pCamFrame);
    }

    // Resizes the main frame until its client area has the size (the frame's own parts keep theirs).
    void setClientSize(const QSize& size)
    {
        frame().showNormal();
        for (int attempt = 0; attempt < 5 && client()->size() != size; ++attempt) {
            frame().resize(frame().size() + size - client()->size());
            QApplication::processEvents();
        }
        ASSERT_EQ(client()->size(), size);
    }

    // A window's rectangle in the client area: its own, or its floating frame's.
    QRect placedRect(QWidget* window);
};
