// The program editor's part of the main frame: the insert flag, the Edit menu and the variables
// window as the receiver of the drive's variable values.
#include "app/MainFrame.h"

#include "comm/ReplyDispatcher.h"
#include "comm/TerminalEngine.h"
#include "fw/CommandRouter.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

QString CMainFrame::ToggleInsertMode()
{
    m_bInsert = !m_bInsert;
    return m_bInsert ? QStringLiteral("Insert") : QStringLiteral("OverWrite");
}

void CMainFrame::ClearLastReply()
{
    // Replies go to their requests' owners: no buffer holds one for later.
}

void CMainFrame::SendCommandRequest(int code, const QString& tail)
{
    // Part of the idle polling: its reply must not pass for the one that another window's request waits
    // for (a Terminal read would show the watch's status word).
    m_pSession->Engine().SendCommandRequest(comm::kIdleTag,
                                            comm::CommandRequest::Of(comm::kRequestOutstanding, code, tail));
}

QString CMainFrame::RequestInFlight() const
{
    return m_pSession->Engine().RequestInFlight();
}

void CMainFrame::createProgramCommands()
{
    // The Edit menu after the File menu; the program view handles its commands.
    const QList<QAction*> menus = menuBar()->actions();
    auto* edit = new QMenu(TranslateText(QStringLiteral("&Edit")), menuBar());
    const std::pair<int, const char*> items[] = {
        {res::ID_EDIT_CUT, "Cu&t"}, {res::ID_EDIT_COPY, "&Copy"}, {res::ID_EDIT_PASTE, "&Paste"}};
    for (const auto& [id, text] : items) {
        QAction* action = commandRouter().action(id);
        action->setText(TranslateText(QString::fromUtf8(text)));
        edit->addAction(action);
    }
    menuBar()->insertMenu(menus.size() > 1 ? menus[1] : nullptr, edit);
    commandRouter().AttachMenu(edit);
}
