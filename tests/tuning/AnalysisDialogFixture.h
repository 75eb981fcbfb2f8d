#pragma once

// The Mechanical Analysis window on its own: opened as the main frame opens it, with the scripted
// interaction service answering its questions and file dialogs.
#include "support/EventLoopWait.h"
#include "support/QStringPrinter.h"

#include "controls/Chart2D.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"
#include "tuning/AnalysisGraph.h"
#include "tuning/MechanicalAnalysisDlg.h"

#include <QAction>
#include <QFileDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

class AnalysisDialogFixture : public testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }
    void TearDown() override
    {
        if (dialog)
            dialog->OnClose();
        dialog.reset();
        fw::interaction().reset();
    }

    void open(bool connect = false, const tuning::AnalysisConnection& connection = {})
    {
        dialog = std::make_unique<tuning::CMechanicalAnalysisDlg>(connection);
        dialog->m_bConnect = connect;
        dialog->OnInitDialog();
        dialog->resize(1100, 640);
        dialog->show();
        // The chart's geometry is the one laid out.
        ASSERT_TRUE(waitFor([this] { return chart().width() > 400; }));
    }

    tuning::AnalysisGraph& graph() const { return dialog->Graph(); }
    CChart2D& chart() const { return graph().chart(); }
    CChartData data(long group) const { return chart().GetChartGroups().GetItem(group).GetData(); }
    CChartAxis axis(const char* name) const
    {
        return chart().GetChartArea().GetAxes().GetItem(QString::fromLatin1(name));
    }
    bool startEnabled() const { return dialog->GetDlgItem(res::IDC_MECH_START)->isEnabled(); }
    template <class T>
    T* item(int id) const
    {
        return dialog->GetDlgItemAs<T>(id);
    }

    // A response of the given point count over 3.90625 Hz steps (a 250 us measurement): the gain falls
    // from 12 dB to -37.2 dB, the phase from -90 to -200 degrees.
    static uxquilo::AnalysisResult response(int points = 410)
    {
        uxquilo::AnalysisResult result;
        result.minimumFrequency = 3.90625f;
        result.resolution = 3.90625f;
        for (int i = 0; i < points; ++i) {
            result.frequency.push_back(3.90625 * (i + 1));
            result.gainDb.push_back(12.0 - 49.2 * i / (points - 1));
            result.phaseDeg.push_back(-90.0 - 110.0 * i / (points - 1));
        }
        result.resonance = {276, -1, -1};
        result.antiResonance = 159;
        return result;
    }

    // The next file dialog chooses the path.
    static void chooseFile(const QString& path)
    {
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.selectFile(path);
            QMetaObject::invokeMethod(&files, "accept");
        });
    }

    std::unique_ptr<tuning::CMechanicalAnalysisDlg> dialog;
};
