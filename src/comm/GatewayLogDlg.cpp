#include "comm/GatewayLogDlg.h"

#include "comm/GatewayServer.h"
#include "comm/TrafficText.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

CGatewayLogDlg::CGatewayLogDlg(CGatewayServer& server, QWidget* parent)
    : fw::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Terminal"));
    setWindowFlag(Qt::Tool);
    m_pLog = new QPlainTextEdit(this);
    m_pLog->setReadOnly(true);
    m_pLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLog);
    RegisterControl(res::IDC_GATEWAY_LOG, m_pLog);
    connect(&server, &CGatewayServer::logAppended, this, &CGatewayLogDlg::AppendLog);
}

bool CGatewayLogDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    fw::TranslateWindow(this);
    return true;
}

void CGatewayLogDlg::AppendLog(const QString& text)
{
    m_pLog->setPlainText(comm::AppendTrafficText(m_pLog->toPlainText(), text));
    m_pLog->verticalScrollBar()->setValue(m_pLog->verticalScrollBar()->maximum());
}

QString CGatewayLogDlg::LogText() const
{
    return m_pLog->toPlainText();
}
