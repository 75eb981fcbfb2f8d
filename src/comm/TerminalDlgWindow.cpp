// The Terminal window's controls: manual register reads and writes, the value converters and the
// traffic text.
#include "comm/CalcConversions.h"
#include "comm/DriveState.h"
#include "comm/TerminalDlg.h"
#include "comm/TerminalEngine.h"
#include "comm/TrafficText.h"
#include "fw/FormBuilder.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The address list: 0802 to 081e, then 3000.
QStringList AddressChoices()
{
    QStringList addresses;
    for (int i = 2; i <= 30; ++i)
        addresses << QStringLiteral("0") + QString::number(2048 + i, 16);
    addresses << QStringLiteral("3000");
    return addresses;
}

} // namespace

void CTerminalDlg::BuildWindow()
{
    setWindowTitle(fw::TranslateText(QStringLiteral("Terminal")));
    setWindowFlag(Qt::Tool);
    fw::FormBuilder form(*this);
    m_pRequestEdit = form.AddEdit(res::IDC_TERMINAL_REQUEST);
    m_pTraffic = new QPlainTextEdit(this);
    m_pTraffic->setReadOnly(true);
    m_pTraffic->setUndoRedoEnabled(false);
    form.AddControl(res::IDC_TERMINAL_TRAFFIC, m_pTraffic);
    m_pModeButtons[0] =
        form.AddRadioButton(res::IDC_TERMINAL_READ, fw::TranslateText(QStringLiteral("Read")));
    m_pModeButtons[1] =
        form.AddRadioButton(res::IDC_TERMINAL_WRITE, fw::TranslateText(QStringLiteral("Write")));
    m_pModeButtons[2] =
        form.AddRadioButton(res::IDC_TERMINAL_BLOCK_READ, fw::TranslateText(QStringLiteral("Block Read")));
    m_pModeButtons[0]->setChecked(true);
    m_pAddress = form.AddComboBox(res::IDC_TERMINAL_ADDRESS,
                                  fw::TranslateText(QStringLiteral("Address/Par Number")), true);
    m_pAddress->addItems(AddressChoices());
    m_pHexValue =
        form.AddEdit(res::IDC_TERMINAL_HEX_VALUE, fw::TranslateText(QStringLiteral("Par Value (Hex)")));
    QPushButton* calcHex =
        form.AddPushButton(res::IDC_TERMINAL_CALC_HEX, fw::TranslateText(QStringLiteral("Calc Hex ^")));
    QPushButton* calcDec =
        form.AddPushButton(res::IDC_TERMINAL_CALC_DEC, fw::TranslateText(QStringLiteral("Calc Dec ")));
    m_pDecValue =
        form.AddEdit(res::IDC_TERMINAL_DEC_VALUE, fw::TranslateText(QStringLiteral("Decimal Value")));
    QPushButton* send = form.AddPushButton(res::IDC_TERMINAL_SEND, fw::TranslateText(QStringLiteral("Send")));
    // The value fields take upper case.
    for (QLineEdit* edit : {m_pHexValue, m_pDecValue})
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            const int cursor = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(cursor);
        });
    connect(send, &QPushButton::clicked, this, &CTerminalDlg::OnSend);
    connect(calcHex, &QPushButton::clicked, this, &CTerminalDlg::OnCalcHex);
    connect(calcDec, &QPushButton::clicked, this, &CTerminalDlg::OnCalcDec);
}

int CTerminalDlg::AccessMode() const
{
    for (int mode = 0; mode < 3; ++mode)
        if (m_pModeButtons[mode]->isChecked())
            return mode;
    return 0;
}

void CTerminalDlg::OnSend()
{
    m_engine.State().m_nRequestTag = 4;
    m_strReply.clear();
    SendDriveRequest(m_pAddress->currentText(), m_pHexValue->text(), AccessMode());
    m_pRequestEdit->setText(m_strRequest);
}

void CTerminalDlg::OnCalcDec()
{
    m_pHexValue->setText(m_pHexValue->text().toUpper());
    m_pDecValue->setText(comm::CalcDec(m_pHexValue->text()));
}

void CTerminalDlg::OnCalcHex()
{
    m_pHexValue->setText(comm::CalcHex(m_pDecValue->text()));
}

void CTerminalDlg::SetHexValue(const QString& value)
{
    m_pHexValue->setText(value);
}

QString CTerminalDlg::HexValue() const
{
    return m_pHexValue->text();
}

QString CTerminalDlg::TrafficText() const
{
    return m_pTraffic->toPlainText();
}

void CTerminalDlg::AppendTraffic(const QString& text)
{
    comm::AppendTrafficText(*m_pTraffic->document(), text);
    m_pTraffic->verticalScrollBar()->setValue(m_pTraffic->verticalScrollBar()->maximum());
}
