#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace fw {

class ChildFrame;
class Document;
class MDIFrame;
class View;

// Pairs a document class with its child frame and view classes (an MDI template) and owns the
// documents it made. The resource string has the fields "windowTitle\ndocName\nfileNewName\n
// filterName\nfilterExt\nregFileTypeId\nregFileTypeName", e.g. "\nProgram\nProgram".
class DocTemplate
{
public:
    enum DocStringIndex {
        windowTitle = 0,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<std::unique_ptr<ChildFrame>()>;
    using ViewFactory = std::function<std::unique_ptr<View>()>;

    DocTemplate(int resourceId, const QString& resourceString, DocumentFactory documentFactory,
                FrameFactory frameFactory, ViewFactory viewFactory);
    ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    int GetResourceId() const { return m_nResourceId; }
    // The field of the resource string; empty when the string has no such field.
    QString GetDocString(DocStringIndex index) const;

    // Makes a document, its frame and its views (views exist before the document loads), then
    // calls OnNewDocument (empty path) or OnOpenDocument(path). On success the frame gets its
    // initial update and, with makeVisible, is shown and activated. On any failure the frame and
    // the document are destroyed and nullptr is returned. Needs the application's main window to
    // be an MDIFrame.
    Document* OpenDocumentFile(const QString& path, bool makeVisible = true);
    // Closes every document of this template (their frames too).
    void CloseAllDocuments(bool endSession);

    std::vector<Document*> GetDocuments() const;
    std::size_t GetDocumentCount() const { return m_documents.size(); }

    // Building blocks of OpenDocumentFile, for callers that need them one by one.
    Document* CreateNewDocument();
    ChildFrame* CreateNewFrame(Document* document, MDIFrame& mainFrame);
    std::unique_ptr<View> CreateView() const;
    // Gives the document a title for a new, unnamed document ("Program1", "Program2", ...).
    void SetDefaultTitle(Document* document);

    // Takes a document out of the template's ownership (Document::OnCloseDocument uses it).
    std::unique_ptr<Document> RemoveDocument(Document* document);

private:
    void destroyFailedOpen(ChildFrame* frame, Document* document);

    int m_nResourceId;
    QString m_strDocStrings;
    DocumentFactory m_documentFactory;
    FrameFactory m_frameFactory;
    ViewFactory m_viewFactory;
    std::vector<std::unique_ptr<Document>> m_documents;
    int m_nUntitledCount = 0;
};

} // namespace fw
