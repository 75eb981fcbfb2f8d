#pragma once

#include "fw/ChildFrame.h"
#include "fw/MDIFrame.h"
#include "fw/View.h"

#include <QPointer>

class CVariablesDlg;
class QMenu;

// The one main window. Its creation reads the language setting, loads the translator's
// dictionary and makes the windows that live as long as the program.
class CMainFrame : public fw::MDIFrame
{
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the menus of the resource and creates the frame; false when creation fails.
    bool LoadFrame(int resourceId);
    // Returns 0 on success, -1 on failure.
    virtual int OnCreate();

    // Set by the frames and the chart view themselves when they are created.
    QPointer<fw::ChildFrame> m_pParametersFrame;
    QPointer<fw::ChildFrame> m_pProgramFrame;
    QPointer<fw::ChildFrame> m_pChartFrame;
    QPointer<fw::ChildFrame> m_pCamFrame;
    QPointer<fw::View> m_pChartView;

    // The variables window, owned by the frame (Qt parent) for the whole run.
    CVariablesDlg* m_pVariablesDlg = nullptr;

private:
    void buildMenus();
    QMenu* addMenu(const QString& title);
    void loadDictionary();
    void OnHelp();
};

// The application's main frame, or nullptr.
CMainFrame* GetMainFrame();
