/*
 * Carries the application object through its life and makes it reachable through app(). Run calls
 * InitInstance, the Qt event loop and ExitInstance in turn, and derived classes override the
 * virtual defaults given here. Documents are closed through the templates, so the templates have
 * to outlive the main window's destruction.
 */
#include "fw/Application.h"

#include "fw/DocTemplate.h"
#include "fw/FileDialogFit.h"

#include <QCoreApplication>

namespace fw {

namespace {
Application* liveApplication = nullptr;
}

Application* app()
{
    return liveApplication;
}

Application::Application(QObject* parent)
    : QObject(parent)
{
    liveApplication = this;
    FileDialogFit::Install(this);
}

Application::~Application()
{
    DestroyMainWnd();
    // Cleared only now, because DestroyMainWnd still closes the documents through them.
    m_templates.clear();
    // An object constructed later may have taken over the pointer; it then stays live.
    if (liveApplication == this)
        liveApplication = nullptr;
}

bool Application::InitInstance()
{
    return true;
}

int Application::ExitInstance()
{
    return 0;
}

int Application::Run()
{
    // A failed start skips the event loop but still closes what was opened and takes its exit code
    // from ExitInstance.
    if (!InitInstance()) {
        DestroyMainWnd();
        return ExitInstance();
    }
    QCoreApplication::exec();
    return ExitInstance();
}

QString Application::TranslateText(const QString& text) const
{
    return text;
}

void Application::TranslateWindow(QWidget* /*window*/) {}

void Application::WinHelp(quintptr /*data*/, unsigned /*command*/) {}

void Application::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate)
{
    // A null template is dropped, so the loops over m_templates need no check.
    if (docTemplate)
        m_templates.push_back(std::move(docTemplate));
}

std::vector<DocTemplate*> Application::GetDocTemplates() const
{
    std::vector<DocTemplate*> templates;
    for (const std::unique_ptr<DocTemplate>& docTemplate : m_templates)
        templates.push_back(docTemplate.get());
    return templates;
}

void Application::CloseAllDocuments(bool endSession)
{
    for (const std::unique_ptr<DocTemplate>& docTemplate : m_templates)
        docTemplate->CloseAllDocuments(endSession);
}

void Application::SetMainWnd(std::unique_ptr<QWidget> window)
{
    m_mainWnd = std::move(window);
}

void Application::DestroyMainWnd()
{
    CloseAllDocuments(true);
    m_mainWnd.reset();
}

} // namespace fw
