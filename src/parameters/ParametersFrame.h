#pragma once

#include "fw/ChildFrame.h"
#include "fw/Splitter.h"
#include "parameters/ParDescription.h"
#include "parameters/ParGroup.h"
#include "parameters/ParametersView.h"

#include <QPointer>

// The parameters MDI frame: the group list beside the parameters grid, the description pane
// below the grid. Registers itself with the main frame, carries the tag "PAR" and hides instead
// of closing; its parameter edit window closes with it.
class CParametersFrame : public fw::ChildFrame
{
    Q_OBJECT
public:
    explicit CParametersFrame(QWidget* parent = nullptr);

    bool OnCreate(fw::CreateContext& context) override;
    bool OnCreateClient(fw::CreateContext& context) override;

    // Height of the grid pane for a frame created cy pixels high.
    static int GridPaneHeight(int cy);

    // File > Print Parameters: prints the grid with the frame's title (the printer is chosen
    // first), the description column narrowed to a quarter for the print.
    void OnFilePrintParameters();

    CParametersView* GetParametersView() const { return m_pParametersView; }
    CParGroup* GetParGroup() const { return m_pParGroup; }
    CParDescription* GetParDescription() const { return m_pDescription; }
    fw::Splitter* GetInnerSplitter() const { return m_pInnerSplitter; }

protected:
    // Closed or hidden, the frame takes the parameter edit window with it.
    void hideEvent(QHideEvent* event) override;

private:
    void keepPanesReadable(fw::Splitter& inner, CParametersView& view, QWidget& description);

    QPointer<fw::Splitter> m_pInnerSplitter;
    QPointer<CParametersView> m_pParametersView;
    QPointer<CParGroup> m_pParGroup;
    QPointer<CParDescription> m_pDescription;
};
