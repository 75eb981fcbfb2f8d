/*
 * Builds a document and its frame window as a pair and owns the documents in m_documents until
 * RemoveDocument hands them out. OpenDocumentFile calls the document factory, then the frame
 * factory, lets the frame set itself up from a CreateContext, and only then loads or empties the
 * document and runs the initial update. A step that fails undoes the ones before it, so no
 * half-built pair stays behind.
 */
#include "fw/DocTemplate.h"

#include "fw/Application.h"
#include "fw/ChildFrame.h"
#include "fw/Document.h"
#include "fw/MDIFrame.h"
#include "fw/Translation.h"
#include "fw/View.h"

#include <QStringList>

#include <algorithm>

namespace fw {

DocTemplate::DocTemplate(int resourceId, const QString& resourceString, DocumentFactory documentFactory,
                         FrameFactory frameFactory, ViewFactory viewFactory)
    : m_nResourceId(resourceId)
    , m_strDocStrings(resourceString)
    , m_documentFactory(std::move(documentFactory))
    , m_frameFactory(std::move(frameFactory))
    , m_viewFactory(std::move(viewFactory))
{}

// Defined here because deleting the unique_ptr<Document> elements needs the complete Document
// type, which the header only declares.
DocTemplate::~DocTemplate() = default;

QString DocTemplate::GetDocString(DocStringIndex index) const
{
    // "\nProgram\nProgram" splits into "", "Program", "Program": fileNewName (2) gives "Program",
    // while filterName (3) is past the end and gives an empty string.
    const QStringList fields = m_strDocStrings.split(QLatin1Char('\n'));
    return index >= 0 && index < fields.size() ? fields.at(index) : QString();
}

Document* DocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    Application* application = app();
    auto* mainFrame = application ? qobject_cast<MDIFrame*>(application->GetMainWnd()) : nullptr;
    if (!mainFrame)
        return nullptr;

    Document* document = CreateNewDocument();
    if (!document)
        return nullptr;
    ChildFrame* frame = CreateNewFrame(document, *mainFrame);
    if (!frame) {
        // CreateNewFrame has already destroyed a frame whose OnCreate failed, so only the document
        // is left to remove.
        destroyFailedOpen(nullptr, document);
        return nullptr;
    }

    if (path.isEmpty()) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            destroyFailedOpen(frame, document);
            return nullptr;
        }
    } else {
        if (!document->OnOpenDocument(path)) {
            destroyFailedOpen(frame, document);
            return nullptr;
        }
        document->SetPathName(path);
    }
    frame->InitialUpdateFrame(document, makeVisible);
    return document;
}

void DocTemplate::CloseAllDocuments(bool)
{
    // The loop runs over a copy, since OnCloseDocument erases from m_documents. A pointer in the
    // copy may already be deleted, so it is only compared until it is found to be still owned.
    for (Document* document : GetDocuments()) {
        const bool stillOwned =
            std::any_of(m_documents.begin(), m_documents.end(),
                        [document](const auto& owned) { return owned.get() == document; });
        if (stillOwned)
            document->OnCloseDocument();
    }
}

std::vector<Document*> DocTemplate::GetDocuments() const
{
    std::vector<Document*> documents;
    for (const std::unique_ptr<Document>& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

Document* DocTemplate::CreateNewDocument()
{
    std::unique_ptr<Document> document = m_documentFactory ? m_documentFactory() : nullptr;
    if (!document)
        return nullptr;
    document->setDocTemplate(this);
    // The returned raw pointer stays valid when the vector grows, because only the unique_ptr
    // moves, not the document.
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

ChildFrame* DocTemplate::CreateNewFrame(Document* document, MDIFrame& mainFrame)
{
    std::unique_ptr<ChildFrame> owned = m_frameFactory ? m_frameFactory() : nullptr;
    if (!owned)
        return nullptr;
    ChildFrame* frame = owned.release();
    mainFrame.AddChildFrame(frame); // the MDI area owns it from here
    CreateContext context{document, this};
    if (!frame->OnCreate(context)) {
        frame->DestroyFrame();
        return nullptr;
    }
    return frame;
}

std::unique_ptr<View> DocTemplate::CreateView() const
{
    return m_viewFactory ? m_viewFactory() : nullptr;
}

void DocTemplate::SetDefaultTitle(Document* document)
{
    if (!document)
        return;
    QString name = GetDocString(fileNewName);
    if (name.isEmpty())
        name = TranslateText("Untitled");
    // The counter only goes up, so the number of a closed or failed document is not used again.
    document->SetTitle(name + QString::number(++m_nUntitledCount));
}

std::unique_ptr<Document> DocTemplate::RemoveDocument(Document* document)
{
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const auto& owned) { return owned.get() == document; });
    if (it == m_documents.end())
        return nullptr;
    // Moved out before the erase, which would otherwise delete the document. A caller that ignores
    // the result deletes it.
    std::unique_ptr<Document> removed = std::move(*it);
    m_documents.erase(it);
    removed->setDocTemplate(nullptr);
    return removed;
}

void DocTemplate::destroyFailedOpen(ChildFrame* frame, Document* document)
{
    if (frame)
        frame->DestroyFrame();
    RemoveDocument(document);
}

} // namespace fw
