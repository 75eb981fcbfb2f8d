#pragma once

#include "fw/ChildFrame.h"

class CChartsView;
class QToolBar;

// The chart MDI frame: the chart tool bar above the charts view. Registers itself with the main frame,
// carries the tag "Chart" and hides instead of closing; its chart-file, zoom and print commands go to
// the charts view.
class CChartsFrame : public fw::ChildFrame
{
    Q_OBJECT
public:
    explicit CChartsFrame(QWidget* parent = nullptr);

    bool OnCreate(fw::CreateContext& context) override;
    bool OnCreateClient(fw::CreateContext& context) override;

    QToolBar* ToolBar() const { return m_pToolBar; }
    CChartsView* ChartsView() const;

    // Open Chart: the file dialog, then the view reads the file.
    void OnOpenChart();

private:
    void registerCommands();
    void buildToolBar();

    QToolBar* m_pToolBar = nullptr;
};
