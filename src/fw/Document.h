#pragma once

#include "fw/CommandTarget.h"

#include <QObject>
#include <QString>

#include <vector>

namespace fw {

class ChildFrame;
class DocTemplate;
class View;

// A document: the data behind one or more views. Documents made by a DocTemplate are owned
// by it; OnCloseDocument destroys the document's frames and then the document itself.
class Document : public QObject, public CommandTarget
{
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    QString GetTitle() const { return m_strTitle; }
    // Also retitles the frames that show the document.
    virtual void SetTitle(const QString& title);
    QString GetPathName() const { return m_strPathName; }
    // Sets the path and makes the file name the title.
    virtual void SetPathName(const QString& path);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    DocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    const std::vector<View*>& GetViews() const { return m_views; }
    View* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    // The frames that hold this document's views, each once, in view order.
    std::vector<ChildFrame*> GetFrames() const;
    void AddView(View* view);
    void RemoveView(View* view);

    // Calls OnUpdate on every view except sender.
    void UpdateAllViews(View* sender, qintptr hint = 0, QObject* hintObject = nullptr);

    // A new, empty document: DeleteContents, not modified.
    virtual bool OnNewDocument();
    // Loads the document from path. The default empties the document and checks that the file
    // can be read (reporting "Failed to open document." when not); documents override it to read
    // their data and return false when that fails.
    virtual bool OnOpenDocument(const QString& path);
    // Saves the document to path. The default writes nothing and clears the modified flag;
    // documents override it.
    virtual bool OnSaveDocument(const QString& path);
    // Destroys the document's frames (whether or not they hide on close), empties the document
    // and, when a template owns it, deletes it. Do not touch the document afterwards.
    virtual void OnCloseDocument();
    // Empties the document's data.
    virtual void DeleteContents();

    // Saves to path through OnSaveDocument; with replace the path becomes the document's path.
    bool DoSave(const QString& path, bool replace = true);

private:
    friend class DocTemplate;
    void setDocTemplate(DocTemplate* docTemplate) { m_pDocTemplate = docTemplate; }

    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    DocTemplate* m_pDocTemplate = nullptr;
    std::vector<View*> m_views;
};

} // namespace fw
