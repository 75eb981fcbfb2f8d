/*
 * Checks how fw::DocTemplate builds a document with its frame and views, and how these are taken
 * down again. A typical test registers a template through addTemplate, calls OpenDocumentFile and
 * then reads the journal, the document list or the frame count. A frame closed by itself is not
 * destroyed within its close event, so such tests run processEvents before they look at the
 * outcome. Some tests build their own template or replace the main window instead of using what
 * the fixture provides.
 */
#include "FrameworkFixture.h"

#include "fw/Interaction.h"
#include "fw/Splitter.h"
#include "fw/WindowTag.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>

namespace {

using fwtest::FrameworkTest;
using fwtest::JournalView;

class DocTemplateTest : public FrameworkTest
{
protected:
    // Counts hidden frames too. The cast makes the result unsigned, to match literals such as 3u.
    std::size_t frameCount() const { return std::size_t(mainFrame->GetChildFrames().size()); }
};

TEST_F(DocTemplateTest, DocStringFieldsOfTheResourceString)
{
    struct Case
    {
        QString resource;
        fw::DocTemplate::DocStringIndex index;
        QString expected;
    };
    // The index picks a field between newlines. "\nPar\nPar" splits into an empty field, "Par" and
    // "Par", so windowTitle is empty because nothing stands before the first newline. A string
    // with too few fields gives an empty result, not an error.
    const std::vector<Case> cases = {
        {"\nProgram\nProgram", fw::DocTemplate::docName, "Program"},
        {"\nPar\nPar", fw::DocTemplate::docName, "Par"},
        {"\nPar\nPar", fw::DocTemplate::windowTitle, ""},
        {"\nChart\nChart", fw::DocTemplate::fileNewName, "Chart"},
        {"\nCam\nCam", fw::DocTemplate::filterExt, ""}, // past the last field
        {"", fw::DocTemplate::docName, ""},
        {"Title\nDoc\nNew\nProject (*.VUZ)\n.VUZ", fw::DocTemplate::filterName, "Project (*.VUZ)"},
    };
    for (const Case& c : cases) {
        // The factories can be null because this template opens nothing; only its string is read.
        const fw::DocTemplate docTemplate(1, c.resource, nullptr, nullptr, nullptr);
        EXPECT_EQ(docTemplate.GetDocString(c.index), c.expected) << c.resource.toStdString();
    }
}

TEST_F(DocTemplateTest, NewAndOpenedDocumentsGetViewsBeforeTheyLoad)
{
    fw::DocTemplate* docTemplate = addTemplate("\nProgram\nProgram");

    // An empty path asks for a new document, and the second argument says whether its frame is
    // shown.
    fw::Document* fresh = docTemplate->OpenDocumentFile({}, true);
    ASSERT_NE(fresh, nullptr);
    fw::Document* second = docTemplate->OpenDocumentFile({}, false);
    ASSERT_NE(second, nullptr);
    // No such file is needed, because JournalDocument only records the path and does not read it.
    fw::Document* opened = docTemplate->OpenDocumentFile("/projects/line one.VUZ", true);
    ASSERT_NE(opened, nullptr);

    // The count views=1 shows that the view was already attached when the document was created or
    // loaded. The initial update comes after that step, so a view finds its document filled.
    EXPECT_EQ(journal.events, (QStringList{"new views=1", "initial update", "new views=1", "initial update",
                                           "open /projects/line one.VUZ views=1", "initial update"}));
    // New documents are titled with the document name and a running number, so the second gets
    // Program2 although it is hidden. An opened one takes the file name without its folder.
    EXPECT_EQ(fresh->GetTitle(), "Program1");
    EXPECT_EQ(second->GetTitle(), "Program2");
    EXPECT_EQ(opened->GetTitle(), "line one.VUZ");
    EXPECT_EQ(opened->GetPathName(), "/projects/line one.VUZ");
    EXPECT_EQ(opened->GetFrames().front()->windowTitle(), "line one.VUZ");

    EXPECT_EQ(docTemplate->GetDocuments(), (std::vector<fw::Document*>{fresh, second, opened}));
    EXPECT_EQ(frameCount(), 3u);
    EXPECT_TRUE(second->GetFrames().front()->isHidden()); // not made visible
    EXPECT_EQ(mainFrame->MDIGetActive(), opened->GetFrames().front());
    EXPECT_EQ(fresh->GetDocTemplate(), docTemplate);
}

TEST_F(DocTemplateTest, AFailedOpenLeavesNoFrameAndNoDocument)
{
    struct Case
    {
        const char* name;
        TemplateOptions options;
        QString path;
    };
    // The path chooses the route: the empty one leads to OnNewDocument, where failNew acts, and
    // the others are meant for opening a file. With failCreate the frame refuses in OnCreate.
    const std::vector<Case> cases = {
        {"open fails", {.failOpen = true}, "/projects/broken.VUZ"},
        {"new fails", {.failNew = true}, ""},
        {"frame creation fails", {.failCreate = true}, "/projects/any.VUZ"},
    };
    for (const Case& c : cases) {
        // The template's factories keep a pointer to the options and read them when they make
        // objects, so this copy must live until OpenDocumentFile has returned. It also drops the
        // const of c, which addTemplate would not accept.
        TemplateOptions options = c.options;
        fw::DocTemplate* docTemplate = addTemplate("\nProgram\nProgram", &options);
        // The journal is shared by the passes, so entries of the pass before must not count in
        // this one.
        journal.events.clear();

        EXPECT_EQ(docTemplate->OpenDocumentFile(c.path, true), nullptr) << c.name;
        EXPECT_EQ(docTemplate->GetDocumentCount(), 0u) << c.name;
        EXPECT_EQ(frameCount(), 0u) << c.name;
        EXPECT_EQ(mainFrame->MDIGetActive(), nullptr) << c.name;
        // A view must not be told to update from a document that failed to load.
        EXPECT_FALSE(journal.events.contains("initial update")) << c.name;
    }
}

TEST_F(DocTemplateTest, AnUnreadableFileIsReportedByTheDefaultOpen)
{
    // Uses plain fw::Document, because JournalDocument overrides OnOpenDocument without calling
    // the base class, and the message comes from that default.
    auto owned = std::make_unique<fw::DocTemplate>(
        103, "\nProgram\nProgram", [] { return std::make_unique<fw::Document>(); },
        [] { return std::make_unique<fw::ChildFrame>(); }, [] { return std::make_unique<fw::View>(); });
    fw::DocTemplate* docTemplate = owned.get();
    application.AddDocTemplate(std::move(owned));
    // FrameworkTest does not reset the interaction object, so this test does it before and after
    // its work. Otherwise an older text could spoil the exact comparison below.
    fw::interaction().reset();

    EXPECT_EQ(docTemplate->OpenDocumentFile("/nonexistent/folder/project.VUZ", true), nullptr);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Failed to open document."});
    EXPECT_EQ(docTemplate->GetDocumentCount(), 0u);
    EXPECT_EQ(frameCount(), 0u);
    fw::interaction().reset();
}

TEST_F(DocTemplateTest, WithoutAnMDIMainWindowNothingOpens)
{
    fw::DocTemplate* docTemplate = addTemplate("\nChart\nChart");
    // From here on the main window is a plain QWidget that cannot hold child frames.
    // OpenDocumentFile must then return null and leave no document behind.
    application.SetMainWnd(std::make_unique<QWidget>());
    EXPECT_EQ(docTemplate->OpenDocumentFile({}, true), nullptr);
    EXPECT_EQ(docTemplate->GetDocumentCount(), 0u);
}

TEST_F(DocTemplateTest, AFrameThatHidesOnCloseKeepsFrameViewAndDocument)
{
    TemplateOptions options{.hideOnClose = true};
    fw::DocTemplate* docTemplate = addTemplate("\nPar\nPar", &options);
    fw::Document* document = docTemplate->OpenDocumentFile({}, true);
    ASSERT_NE(document, nullptr);
    QPointer<fw::ChildFrame> frame = document->GetFrames().front();
    // Maximized first, so that the later isMaximized check has something to detect.
    frame->showMaximized();

    // False means the close was turned down: the frame hides itself and stays alive.
    EXPECT_FALSE(frame->close());
    // Gives a queued destruction the chance to run, so that finding the frame afterwards means it
    // was really kept.
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_FALSE(frame->isMaximized()); // shown normally before it was hidden
    EXPECT_EQ(mainFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(docTemplate->GetDocumentCount(), 1u);
    EXPECT_EQ(document->GetViews().size(), 1u);

    frame->ActivateFrame(fw::SW_SHOW);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(mainFrame->MDIGetActive(), frame);

    // Closing the document destroys the frame all the same.
    docTemplate->CloseAllDocuments(false);
    EXPECT_FALSE(frame);
    EXPECT_EQ(docTemplate->GetDocumentCount(), 0u);
}

TEST_F(DocTemplateTest, ClosingTheLastFrameOfADocumentClosesTheDocument)
{
    fw::DocTemplate* docTemplate = addTemplate("\nProgram\nProgram");
    fw::Document* kept = docTemplate->OpenDocumentFile({}, true);
    fw::Document* closed = docTemplate->OpenDocumentFile({}, true);
    ASSERT_TRUE(kept && closed);
    // These pointers turn null when their objects are destroyed, which lets the test see that the
    // view goes along with its frame.
    QPointer<fw::ChildFrame> frame = closed->GetFrames().front();
    QPointer<fw::View> view = frame->GetActiveView();

    frame->close();
    ASSERT_TRUE(frame); // never destroyed inside its own close event
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame);
    EXPECT_FALSE(view);
    EXPECT_EQ(docTemplate->GetDocuments(), std::vector<fw::Document*>{kept});
    EXPECT_EQ(frameCount(), 1u);
}

TEST_F(DocTemplateTest, ApplicationClosesEveryTemplatesDocuments)
{
    // Hiding on close must not protect a document when the application closes everything, nor must
    // a frame that was never shown, as with the chart below.
    TemplateOptions hiding{.hideOnClose = true};
    fw::DocTemplate* program = addTemplate("\nProgram\nProgram", &hiding);
    fw::DocTemplate* chart = addTemplate("\nChart\nChart");
    ASSERT_NE(program->OpenDocumentFile({}, true), nullptr);
    ASSERT_NE(chart->OpenDocumentFile({}, false), nullptr);
    EXPECT_EQ(application.GetDocTemplates(), (std::vector<fw::DocTemplate*>{program, chart}));

    application.CloseAllDocuments(false);
    EXPECT_EQ(program->GetDocumentCount() + chart->GetDocumentCount(), 0u);
    EXPECT_EQ(frameCount(), 0u);
}

TEST_F(DocTemplateTest, MainFrameCloseClosesDocumentsUnlessTheOverrideRefuses)
{
    // Closing happens in the base OnClose, so an override that returns without calling it refuses
    // the close.
    class RefusingFrame : public fw::MDIFrame
    {
    public:
        bool refuse = true;

    protected:
        void OnClose() override
        {
            if (!refuse)
                fw::MDIFrame::OnClose();
        }
    };
    auto owned = std::make_unique<RefusingFrame>();
    RefusingFrame* frame = owned.get();
    // Takes the place of the fixture's main frame, so the rest of the test works with the local
    // pointer and not with mainFrame. This comes before the document is opened, so that its frame
    // belongs to the new window.
    application.SetMainWnd(std::move(owned));
    frame->show();
    fw::DocTemplate* docTemplate = addTemplate("\nProgram\nProgram");
    ASSERT_NE(docTemplate->OpenDocumentFile({}, true), nullptr);

    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(docTemplate->GetDocumentCount(), 1u);

    frame->refuse = false;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(docTemplate->GetDocumentCount(), 0u);
}

// A frame split into a list pane and a grid pane above a description pane, all views of one
// document.
class SplitFrame : public fw::ChildFrame
{
public:
    explicit SplitFrame(fwtest::Journal& journal)
        : m_journal(journal)
    {}
    // Splitter sizes and pane positions are given as row, then column. The outer splitter has one
    // row of two columns, and its right cell holds the inner one with two rows, which gives three
    // views. Each is made from the same context, which ties them to one document.
    bool OnCreateClient(fw::CreateContext& context) override
    {
        auto* outer = new fw::Splitter(1, 2);
        auto* inner = new fw::Splitter(2, 1);
        outer->SetPane(0, 0, CreateView(std::make_unique<JournalView>(m_journal), context));
        outer->SetPane(0, 1, inner);
        inner->SetPane(0, 0, CreateView(std::make_unique<JournalView>(m_journal), context));
        inner->SetPane(1, 0, CreateView(std::make_unique<JournalView>(m_journal), context));
        outer->SetColumnWidth(0, 100);
        setWidget(outer);
        // With several views the frame needs to be told which is active; the upper right pane is
        // chosen.
        SetActiveView(qobject_cast<fw::View*>(inner->GetPane(0, 0)));
        return true;
    }
    fw::Splitter* outer() const { return qobject_cast<fw::Splitter*>(widget()); }
    // Goes through outer(), so it may be called only after OnCreateClient has installed the
    // splitters.
    fw::Splitter* inner() const { return qobject_cast<fw::Splitter*>(outer()->GetPane(0, 1)); }

private:
    fwtest::Journal& m_journal;
};

TEST_F(DocTemplateTest, SplitFramesHoldSeveralViewsOfOneDocument)
{
    // The view factory is null because SplitFrame creates its own views in OnCreateClient.
    auto docTemplate = std::make_unique<fw::DocTemplate>(
        139, "\nPar\nPar", [this] { return std::make_unique<fwtest::JournalDocument>(journal); },
        [this] { return std::make_unique<SplitFrame>(journal); }, nullptr);
    fw::DocTemplate* par = docTemplate.get();
    application.AddDocTemplate(std::move(docTemplate));

    fw::Document* document = par->OpenDocumentFile({}, true);
    ASSERT_NE(document, nullptr);
    // The cast holds because this template's frame factory makes nothing but SplitFrame.
    auto* frame = static_cast<SplitFrame*>(document->GetFrames().front());
    ASSERT_EQ(document->GetFrames().size(), 1u);
    ASSERT_EQ(document->GetViews().size(), 3u);
    EXPECT_EQ(journal.events.count("initial update"), 3);

    auto* list = qobject_cast<fw::View*>(frame->outer()->GetPane(0, 0));
    auto* grid = qobject_cast<fw::View*>(frame->inner()->GetPane(0, 0));
    auto* description = qobject_cast<fw::View*>(frame->inner()->GetPane(1, 0));
    ASSERT_TRUE(list && grid && description);
    EXPECT_EQ(frame->GetActiveView(), grid);
    // The inner splitter has rows 0 and 1 only. A position outside the grid gives null, whether
    // too large or negative.
    EXPECT_EQ(frame->inner()->GetPane(2, 0), nullptr);
    EXPECT_EQ(frame->outer()->GetPane(0, -1), nullptr);
    EXPECT_EQ(list->GetParentFrame(), frame);
    EXPECT_EQ(description->GetDocument(), document);

    // Every view but the sender hears of a change.
    journal.events.clear();
    // Three views less the sender leave two entries, each carrying the hint 7.
    document->UpdateAllViews(grid, 7);
    EXPECT_EQ(journal.events, (QStringList{"update 7", "update 7"}));

    // The view that takes the focus becomes the active view.
    QApplication::setActiveWindow(mainFrame);
    // Focus moves only within an active window, hence the activation before it. The ASSERT below
    // confirms that it moved, since otherwise the last check would say nothing about the frame.
    description->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), description);
    EXPECT_EQ(frame->GetActiveView(), description);
}

TEST_F(DocTemplateTest, WindowTagsAndSavingUnderANewPath)
{
    fw::DocTemplate* docTemplate = addTemplate("\nProgram\nProgram");
    fw::Document* document = docTemplate->OpenDocumentFile({}, true);
    ASSERT_NE(document, nullptr);
    fw::ChildFrame* frame = document->GetFrames().front();
    frame->SetWindowTag("PROG");
    EXPECT_EQ(frame->GetWindowTag(), "PROG");
    EXPECT_EQ(fw::FindWindowByTag(mainFrame, "PROG"), frame);
    EXPECT_EQ(fw::FindWindowByTag(mainFrame, "PAR"), nullptr);

    // Marked as modified first, so that the cleared flag afterwards is an effect of the save.
    document->SetModifiedFlag();
    EXPECT_TRUE(document->DoSave("/projects/saved.VUZ"));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetPathName(), "/projects/saved.VUZ");
    EXPECT_EQ(frame->windowTitle(), "saved.VUZ");
}

} // namespace
