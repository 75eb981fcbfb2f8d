// A chart saved in one language and opened in the other keeps its trigger: the file names the trigger
// and show rows by their English names in either language; a file that names them as a German session of
// earlier versions did (the German names) opens too.
#include "fw/PropertySheet.h" // the wizard's Finish, which the print fixture answers with

#include "PrintFixture.h"

#include "controls/VSFlexGrid.h"
#include "support/GridInput.h"
#include "trace/ChartsView.h"
#include "trace/TraceEntryCheck.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

namespace {

class ChartFileLanguage : public PrintFixture
{
protected:
    // The rows of the file renamed as the German grid shows them.
    static void nameRowsInGerman(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QByteArray text = file.readAll();
        file.close();
        const char* const names[][2] = {
            {"Source", "Quelle"}, {"Slope", "Flanke"}, {"Level", "Pegel"}, {"Caption", "Beschriftung"}};
        for (const auto& name : names) {
            const QByteArray english = QByteArray("\n") + name[0] + "=";
            ASSERT_TRUE(text.contains(english)) << name[0];
            text.replace(english, QByteArray("\n") + name[1] + "=");
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(text);
    }
};

TEST_F(ChartFileLanguage, AChartSavedInOneLanguageOpensInTheOtherWithItsTrigger)
{
    const struct
    {
        const char* saved;
        const char* opened;
        bool germanNames; // the file's rows renamed as a German session of earlier versions wrote them
    } cases[] = {{"DEU", "ENG", false}, {"ENG", "DEU", false}, {"DEU", "DEU", true}};
    QTemporaryDir folder;
    using trace::TriggerRow;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + " to " + c.opened + (c.germanNames ? ", German names" : ""));
        const QString path =
            folder.filePath(QStringLiteral("%1-%2-%3.dat").arg(c.saved, c.opened).arg(c.germanNames));
        ASSERT_NO_FATAL_FAILURE(startWithProject(QString::fromLatin1(c.saved)));
        CChartsView* view = openChart();
        ASSERT_NE(view, nullptr);
        CVSFlexGrid& trigger = *view->TriggerGrid();
        gridinput::chooseInCell(trigger, TriggerRow::TriggerSlopeRow, 1, 1); // rising edge
        gridinput::typeIntoCell(trigger, TriggerRow::TriggerLevelRow, 1, "250");
        ASSERT_EQ(trigger.GetCellText(TriggerRow::TriggerSlopeRow, 2), "01");
        chooseFile(path);
        command(res::ID_CHART_SAVE);
        ASSERT_TRUE(QFile::exists(path)) << fw::interaction().shownTexts().join('|').toStdString();
        for (const char* key : {"Source", "Slope", "Level"})
            EXPECT_NE(GetPrivateProfileString("TRIGER", key, "<none>", 256, path), "<none>") << key;
        EXPECT_NE(GetPrivateProfileString("SHOW", "Caption", "<none>", 256, path), "<none>");
        if (c.germanNames) {
            ASSERT_NO_FATAL_FAILURE(nameRowsInGerman(path));
        }

        ASSERT_NO_FATAL_FAILURE(startWithProject(QString::fromLatin1(c.opened)));
        view = openChart();
        ASSERT_NE(view, nullptr);
        chooseFile(path);
        command(res::ID_CHART_OPEN);
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
            << fw::interaction().shownTexts().join('|').toStdString();
        CVSFlexGrid& opened = *view->TriggerGrid();
        EXPECT_EQ(opened.GetCellText(TriggerRow::TriggerSlopeRow, 2), "01");
        EXPECT_EQ(opened.GetCellText(TriggerRow::TriggerLevelRow, 2), "250");
        EXPECT_EQ(view->SetupFromGrids().slopeCode, "01");
        EXPECT_EQ(view->SetupFromGrids().levelText, "250");
        frame->SetModified(false);
    }
}

} // namespace
