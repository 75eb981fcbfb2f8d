#pragma once

#include "fw/CommandTarget.h"
#include "fw/FileFolders.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace fw {

class DocTemplate;

// The one application object (not the QApplication: it lives inside one). It holds the document
// templates in order and the main window, translates user-interface texts, and is the last
// command target of the route. fw::app() returns the live one.
class Application : public QObject, public CommandTarget
{
    Q_OBJECT
public:
    explicit Application(QObject* parent = nullptr);
    // Closes every document, destroys the main window, then the templates.
    ~Application() override;

    // Start-up; false ends the program. The default does nothing and returns true.
    virtual bool InitInstance();
    // Shut-down; its result is the program's exit code. The default returns 0.
    virtual int ExitInstance();
    // InitInstance, the event loop while it succeeded, ExitInstance; returns the exit code.
    int Run();

    // Translates one English user-interface text; the default returns it unchanged.
    virtual QString TranslateText(const QString& text) const;
    // Translates every text of a window; the default leaves it as it is.
    virtual void TranslateWindow(QWidget* window);
    // Shows the program's help; the default has none to show.
    virtual void WinHelp(quintptr data, unsigned command);

    void AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    // The templates in the order they were added.
    std::vector<DocTemplate*> GetDocTemplates() const;
    void CloseAllDocuments(bool endSession);

    // The main window; the application owns it.
    void SetMainWnd(std::unique_ptr<QWidget> window);
    QWidget* GetMainWnd() const { return m_mainWnd.get(); }
    // Destroys the main window now (it closes every document first).
    void DestroyMainWnd();

    // Where the file dialogs start.
    FileFolders& Folders() { return m_folders; }

private:
    FileFolders m_folders;
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
    std::unique_ptr<QWidget> m_mainWnd;
};

// The live application object, or nullptr.
Application* app();

} // namespace fw
