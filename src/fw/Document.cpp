/*
 * Holds what documents have in common: title, path, modified flag and the list of views. Views are
 * not owned; AddView and RemoveView keep the list and each view's document pointer in step, and
 * the frames are found through the views. Closing destroys the frames first, then empties the
 * document and gives it up to its template.
 */
#include "fw/Document.h"

#include "fw/ChildFrame.h"
#include "fw/DocTemplate.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "fw/View.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace fw {

Document::Document(QObject* parent)
    : QObject(parent)
{}

Document::~Document()
{
    // Views may outlive the document, so they must not keep a pointer to it.
    for (View* view : m_views)
        view->setDocument(nullptr);
}

void Document::SetTitle(const QString& title)
{
    m_strTitle = title;
    for (ChildFrame* frame : GetFrames())
        frame->setWindowTitle(title);
}

void Document::SetPathName(const QString& path)
{
    m_strPathName = path;
    SetTitle(QFileInfo(path).fileName());
}

std::vector<ChildFrame*> Document::GetFrames() const
{
    std::vector<ChildFrame*> frames;
    for (View* view : m_views) {
        ChildFrame* frame = view->GetParentFrame();
        // Several views can share one frame, which is listed once.
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    return frames;
}

void Document::AddView(View* view)
{
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    // A view has one document at a time. The old one lets go first, because RemoveView clears the
    // pointer that is set below.
    if (Document* previous = view->GetDocument())
        previous->RemoveView(view);
    m_views.push_back(view);
    view->setDocument(this);
}

void Document::RemoveView(View* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->setDocument(nullptr);
}

void Document::UpdateAllViews(View* sender, qintptr hint, QObject* hintObject)
{
    // A copy: a view's update may add or remove views.
    const std::vector<View*> views = m_views;
    for (View* view : views) {
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

bool Document::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnOpenDocument(const QString& path)
{
    // Opened only to test that it can be read; on failure the present contents stay untouched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        interaction().messageBox(TranslateText("Failed to open document."), {}, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnSaveDocument(const QString&)
{
    SetModifiedFlag(false);
    return true;
}

void Document::OnCloseDocument()
{
    for (ChildFrame* frame : GetFrames())
        frame->DestroyFrame();
    DeleteContents();
    if (m_pDocTemplate) {
        // Deletes this document.
        m_pDocTemplate->RemoveDocument(this);
    }
}

void Document::DeleteContents() {}

bool Document::DoSave(const QString& path, bool replace)
{
    // A failed save leaves path and title as they were.
    if (!OnSaveDocument(path))
        return false;
    if (replace)
        SetPathName(path);
    return true;
}

} // namespace fw
