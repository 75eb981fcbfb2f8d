/*
 * Provides a fixture with an application, a visible MDI main frame and templates whose documents
 * and views record their callbacks. SetUp gives the frame to the application and keeps a bare
 * pointer to it; addTemplate then registers a template whose factories create the recording
 * classes. Documents and views write to one shared Journal, so its entries show the order of calls
 * across objects.
 */
#pragma once

#include "fw/Application.h"
#include "fw/ChildFrame.h"
#include "fw/DocTemplate.h"
#include "fw/Document.h"
#include "fw/MDIFrame.h"
#include "fw/ShowWindow.h"
#include "fw/View.h"
#include "support/QStringPrinter.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace fwtest {

// Everything the documents, views and frames of a test did, in order.
struct Journal
{
    QStringList events;
};

class JournalDocument : public fw::Document
{
public:
    explicit JournalDocument(Journal& journal)
        : m_journal(journal)
    {}
    bool failNew = false;
    bool failOpen = false;

    // Records before it decides, so a refused document leaves an entry as well.
    bool OnNewDocument() override
    {
        m_journal.events << QString("new views=%1").arg(GetViews().size());
        return !failNew && fw::Document::OnNewDocument();
    }
    // Does not call the base class, so the path need not name a real file.
    bool OnOpenDocument(const QString& path) override
    {
        m_journal.events << QString("open %1 views=%2").arg(path).arg(GetViews().size());
        return !failOpen;
    }

private:
    Journal& m_journal;
};

class JournalView : public fw::View
{
public:
    explicit JournalView(Journal& journal)
        : m_journal(journal)
    {}
    void OnInitialUpdate() override { m_journal.events << "initial update"; }
    void OnUpdate(fw::View*, qintptr hint, QObject*) override
    {
        m_journal.events << QString("update %1").arg(hint);
    }

private:
    Journal& m_journal;
};

class JournalFrame : public fw::ChildFrame
{
public:
    bool failCreate = false;
    // A refusal skips the base OnCreate altogether.
    bool OnCreate(fw::CreateContext& context) override
    {
        return !failCreate && fw::ChildFrame::OnCreate(context);
    }
};

// An application object with an MDI main frame, shown on the offscreen platform.
class FrameworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto frame = std::make_unique<fw::MDIFrame>();
        mainFrame = frame.get();
        application.SetMainWnd(std::move(frame));
        mainFrame->resize(800, 600);
        mainFrame->show();
    }

    // A template whose documents, frames and views write to the journal; the options shape
    // the next objects it makes.
    struct TemplateOptions
    {
        bool failNew = false;
        bool failOpen = false;
        bool failCreate = false;
        bool hideOnClose = false;
    };
    // The factories read options each time they make an object, not here, so the struct must
    // outlive the last OpenDocumentFile call. Null means every option is off. The returned pointer
    // is borrowed, as the application owns the template.
    fw::DocTemplate* addTemplate(const QString& resourceString, TemplateOptions* options = nullptr)
    {
        auto docTemplate = std::make_unique<fw::DocTemplate>(
            100, resourceString,
            [this, options] {
                auto document = std::make_unique<JournalDocument>(journal);
                document->failNew = options && options->failNew;
                document->failOpen = options && options->failOpen;
                return document;
            },
            [options] {
                auto frame = std::make_unique<JournalFrame>();
                frame->failCreate = options && options->failCreate;
                frame->SetHideOnClose(options && options->hideOnClose);
                return frame;
            },
            [this] { return std::make_unique<JournalView>(journal); });
        fw::DocTemplate* raw = docTemplate.get();
        application.AddDocTemplate(std::move(docTemplate));
        return raw;
    }

    // Declared before application and therefore destroyed after it, so documents and views that
    // live until then still have a valid journal.
    Journal journal;
    fw::Application application;
    fw::MDIFrame* mainFrame = nullptr;
};

} // namespace fwtest
