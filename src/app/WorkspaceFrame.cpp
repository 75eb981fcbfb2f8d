/*
 * Builds the workspace window, with the two tree pages above and a description below. The panes
 * are made on demand: setVisible and Sheet(), through which ProjectPage() and CommandPage() go,
 * call OnCreateClient, which builds them once. From then on the frame passes the pages' signals
 * along: descriptions go to the text pane, project information requests out as its own signal, and
 * edit requests to m_fnEditCommand.
 */
#include "app/WorkspaceFrame.h"

#include "app/PropPageCmnd.h"
#include "app/PropPageProj.h"
#include "fw/Splitter.h"
#include "fw/Translation.h"
#include "fw/WindowTag.h"

#include <QPainter>

namespace {
constexpr int kSheetHeight = 350;
constexpr int kDescriptionHeight = 50;
} // namespace

CPropSheet::CPropSheet(QWidget* parent)
    : QTabWidget(parent)
    , m_pProjectPage(new CPropPageProj(this))
    , m_pCommandPage(new CPropPageCmnd(this))
{
    // The order of the tabs must match kProjectPage and kCommandPage, because SetActivePage takes
    // the tab index.
    addTab(m_pProjectPage, fw::TranslateText(QStringLiteral("Project")));
    addTab(m_pCommandPage, fw::TranslateText(QStringLiteral("Command")));
    setDocumentMode(true);
}

CWorkSpaceText::CWorkSpaceText(QWidget* parent)
    : QWidget(parent)
{}

void CWorkSpaceText::SetText(const QString& text)
{
    m_strText = text;
    update();
}

void CWorkSpaceText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     m_strText);
}

CWorkspaceFrame::CWorkspaceFrame(QWidget* parent)
    : fw::MiniFrame(parent)
{}

bool CWorkspaceFrame::Create(const QString& title, const QRect& rect, QWidget* parent)
{
    if (!parent)
        return false;
    // Comes before setGeometry because the rectangle is in the parent's coordinates.
    setParent(parent);
    setWindowTitle(title);
    setGeometry(rect);
    fw::SetWindowTag(this, QStringLiteral("PROJ"));
    return true;
}

bool CWorkspaceFrame::OnCreateClient()
{
    // Also ends the nested calls made further down, where ProjectPage() and CommandPage() come
    // back here through Sheet().
    if (m_pSplitter)
        return true;
    m_pSplitter = new fw::Splitter(2, 1, this);
    m_pSheet = new CPropSheet;
    m_pText = new CWorkSpaceText;
    if (!m_pSplitter->SetPane(0, 0, m_pSheet) || !m_pSplitter->SetPane(1, 0, m_pText))
        return false;
    // Extra height goes to the sheet; the description keeps its own.
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    m_pSplitter->SetRowHeight(0, kSheetHeight);
    m_pSplitter->SetRowHeight(1, kDescriptionHeight);
    SetClient(m_pSplitter);

    // m_pSheet must be set by now, since these calls return its pages.
    connect(ProjectPage(), &CPropPageProj::ProjectInformationRequested, this,
            &CWorkspaceFrame::ProjectInformationRequested);
    connect(ProjectPage(), &CPropPageProj::DescriptionChanged, this, &CWorkspaceFrame::SetDescription);
    connect(CommandPage(), &CPropPageCmnd::DescriptionChanged, this, &CWorkspaceFrame::SetDescription);
    connect(CommandPage(), &CPropPageCmnd::EditCommand, this, [this](int opCode) {
        // Looked up at each signal, so the handler may be set after the panes are built; without
        // one the request is dropped.
        if (m_fnEditCommand)
            m_fnEditCommand(opCode, nullptr);
    });
    return true;
}

CPropSheet* CWorkspaceFrame::Sheet()
{
    OnCreateClient();
    return m_pSheet;
}

CPropPageProj* CWorkspaceFrame::ProjectPage()
{
    return Sheet() ? m_pSheet->ProjectPage() : nullptr;
}

CPropPageCmnd* CWorkspaceFrame::CommandPage()
{
    return Sheet() ? m_pSheet->CommandPage() : nullptr;
}

void CWorkspaceFrame::setVisible(bool visible)
{
    // Built before the base class shows the window, so it appears with its contents.
    if (visible)
        OnCreateClient();
    fw::MiniFrame::setVisible(visible);
}

QString CWorkspaceFrame::Description() const
{
    // Does not build the panes; until they exist the description is empty.
    return m_pText ? m_pText->Text() : QString();
}

void CWorkspaceFrame::SetDescription(const QString& text)
{
    if (m_pText)
        m_pText->SetText(text);
}
