/*
 * Tests the cam list from project text to grid cells, and from mouse clicks back to the document.
 * openProject writes the text to a file, opens it through the cam template and fetches the
 * document, view and grid, so it has to run before anything else in a test. The application, host,
 * folder and editor dialog are used from the base fixture. The host records what the view asks of
 * it, such as the modified flag and the editor calls.
 */
#include "CamEditorFixture.h"

#include "fw/ShowWindow.h"
#include "fw/WindowTag.h"
#include "support/MouseInput.h"

#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The cam frame and its list view opened through the cam template on a project file.
class CamViewTest : public CamEditorTest
{
protected:
    void openProject(const QByteArray& text)
    {
        const QString path = folder.filePath("Project.vuz");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closed before the document is opened, so that the whole text is on disk when it is read.
        file.close();
        host->resize(900, 600);
        // The window is shown and pending events are run below, so that the cells have real
        // positions for the simulated clicks.
        host->show();
        camDocument = qobject_cast<CCamDoc*>(app.camTemplate()->OpenDocumentFile(path));
        ASSERT_NE(camDocument, nullptr);
        view = qobject_cast<CCamView*>(camDocument->GetFirstView());
        ASSERT_NE(view, nullptr);
        grid = view->GetGrid();
        QApplication::processEvents();
    }

    QStringList rowTexts()
    {
        QStringList rows;
        for (long row = CCamView::HeaderRows; row < grid->GetRows(); ++row)
            rows << QStringLiteral("%1 %2 %3")
                        .arg(grid->GetCellText(row, 0), grid->GetCellText(row, 1), grid->GetCellText(row, 2));
        return rows;
    }

    // Clicks the middle of the Download cell. The events go to the viewport, whose coordinates
    // visualRect uses, and sendEvent returns only after they are handled, so results can be
    // checked at once.
    void toggle(long row)
    {
        const QRect rect = grid->visualRect(grid->model()->index(int(row), CCamView::ColDownload));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(
                type, rect.center(), grid->viewport()->mapToGlobal(rect.center()), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }

    CCamDoc* camDocument = nullptr;
    CCamView* view = nullptr;
    CVSFlexGrid* grid = nullptr;
};

// Profile 2 has 11 + 4 points (size 13), profile 5 has 3 points (size 2).
const QByteArray kTwoProfiles = "[ECAM]\r\nProfiles=5,2,\r\n"
                                "[Profile_2]\r\nDownload=TRUE\r\n"
                                "Segment1=0,100,0,1000,10,Straight Line\r\n"
                                "Points1=0,100,200,300,400,500,600,700,800,900,1000\r\n"
                                "Segment2=100,130,1000,1100,10,Array\r\nPoints2=1000,1020,1090,1100\r\n"
                                "[Profile_5]\r\nDownload=false\r\n"
                                "Segment1=0,10,0,10,5,Straight Line\r\nPoints1=0,5,10\r\n";

TEST_F(CamViewTest, TheListShowsEachProfileWithItsDownloadFlagAndSize)
{
    openProject(kTwoProfiles);
    // The project lists 5 before 2, but the rows are ordered by number. Only profile 2 is flagged,
    // so the total is 13 and not 15.
    EXPECT_EQ(rowTexts(), (QStringList{"2 TRUE 13", "5 FALSE 2"}));
    EXPECT_EQ(grid->GetCellText(0, 0), "Download Size");
    EXPECT_EQ(grid->GetCellText(1, 0), "Profile#");
    EXPECT_EQ(grid->GetCellText(0, 2), "13");
    EXPECT_EQ(view->GetDownloadSize(), 13);
    EXPECT_EQ(grid->GetCurrentCol(), CCamView::ColDownload);
    // The frame is the cam frame and the cam list of the main frame, tagged "Cam".
    EXPECT_EQ(host->camFrame.data(), view->GetParentFrame());
    EXPECT_EQ(host->camListFrame.data(), view->GetParentFrame());
    EXPECT_EQ(fw::GetWindowTag(view->GetParentFrame()), "Cam");
}

TEST_F(CamViewTest, TheColumnHeadersAreShownWhole)
{
    openProject(kTwoProfiles);
    for (const long col : {CCamView::ColNumber, CCamView::ColDownload, CCamView::ColSize}) {
        const QString header = grid->GetCellText(1, col);
        EXPECT_GE(grid->columnWidth(int(col)), grid->fontMetrics().horizontalAdvance(header))
            << header.toStdString();
    }
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, which is what converting to whole pixels and back
    // may lose.
    EXPECT_GE(grid->GetColWidth(CCamView::ColNumber), 630 - 15); // twips, as set, give or take a pixel
    EXPECT_GE(grid->GetColWidth(CCamView::ColDownload), 830 - 15);
}

TEST_F(CamViewTest, TickingDownloadChangesTheDownloadSizeByTheProfilesSize)
{
    openProject(kTwoProfiles);
    struct Case
    {
        long row;
        int size;
        bool download;
    };
    // The cases build on each other, starting from 13: adding profile 5 gives 15, dropping profile
    // 2 leaves 2, dropping 5 leaves 0, and adding 2 gives 13 again. Their order matters.
    const Case cases[] = {{3, 15, true}, {2, 2, false}, {3, 0, false}, {2, 13, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Cleared before each click, so that every single toggle has to set it again.
        host->modified = false;
        toggle(c.row);
        EXPECT_EQ(view->GetDownloadSize(), c.size);
        EXPECT_EQ(grid->GetCellText(0, 2), QString::number(c.size));
        // Two header rows come before the profiles, so grid row 2 is profile index 0.
        EXPECT_EQ(camDocument->Profiles()[std::size_t(c.row - 2)]->download, c.download);
        EXPECT_TRUE(host->modified); // the flag is saved with the project
    }
    // Only the Download column takes the cursor and edits.
    grid->SetCurrentCol(CCamView::ColSize);
    EXPECT_EQ(grid->GetCurrentCol(), CCamView::ColDownload);
}

TEST_F(CamViewTest, AnEmptyDocumentShowsTheHeadersAndNoSize)
{
    // The section is there but lists no profiles, so only the header rows remain and the total is
    // 0.
    openProject("[ECAM]\r\n");
    EXPECT_EQ(grid->GetRows(), CCamView::HeaderRows);
    EXPECT_EQ(grid->GetCellText(0, 2), "0");
}

TEST_F(CamViewTest, ADoubleClickOpensTheEditorOnTheProfile)
{
    openProject(kTwoProfiles);
    const QModelIndex profile = grid->model()->index(3, CCamView::ColNumber);
    // Scrolled into view first, because the click has to land inside the viewport.
    grid->scrollTo(profile);
    mouseinput::doubleClick(grid->viewport(), grid->visualRect(profile).center());
    // The editor gets the index in the document, not the profile number or the grid row: row 3 is
    // index 1, profile 5.
    EXPECT_EQ(host->editorOpenedOn, std::vector<int>{1});
}

TEST_F(CamViewTest, ClosingTheFrameHidesIt)
{
    openProject(kTwoProfiles);
    fw::ChildFrame* frame = view->GetParentFrame();
    frame->ActivateFrame(fw::SW_SHOW);
    frame->close();
    // Lets queued effects of closing happen before the check. The same frame must then show again
    // with its view still inside.
    QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    frame->ActivateFrame(fw::SW_SHOW);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->widget(), view);
}

TEST_F(CamViewTest, TheEditorsChangesReachTheListWhenItCloses)
{
    openProject(kTwoProfiles);
    dialog = std::make_unique<CElectronicCamDlg>(camDocument, host, false);
    dialog->OnInitDialog();
    dialog->show();
    // The new profile has no segments yet, so it is listed with size 0, between 2 and 5 because of
    // its number.
    dialog->GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER)->setText("3");
    dialog->OnAddProfile();
    dialog->OnCancel();
    EXPECT_EQ(rowTexts(), (QStringList{"2 TRUE 13", "3 TRUE 0", "5 FALSE 2"}));
    EXPECT_EQ(grid->GetCurrentRow(), 3); // profile 3, the one shown last
}

} // namespace
