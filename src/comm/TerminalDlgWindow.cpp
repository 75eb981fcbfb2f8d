// The Terminal window's controls: manual register reads and writes, the value converters and the
// traffic text.
#include "comm/CalcConversions.h"
#include "comm/DriveState.h"
#include "comm/TerminalDlg.h"

#include "comm/RequestTags.h"
#include "comm/TerminalEngine.h"
#include "comm/TrafficText.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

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

// Rows of the grid: the request, the access mode, the address, the hexadecimal value, the converters,
// the decimal value and Send; below them the traffic takes the spare height.
constexpr int kTrafficColumns = 48;
constexpr int kTrafficLines = 8;

enum GridRow { kRequestRow, kModeRow, kAddressRow, kHexRow, kConvertRow, kDecimalRow, kSendRow, kTrafficRow };

} // namespace

void CTerminalDlg::BuildWindow()
{
    setWindowTitle(fw::TranslateText(QStringLiteral("Terminal")));
    setWindowFlag(Qt::Tool);
    // The traffic under the request controls, as wide as its lines; in a main window smaller than
    // that the controls scroll instead of being cut off.
    auto* scroller = new QScrollArea(this);
    m_pScroller = scroller;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* content = new QWidget(scroller);
    scroller->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller);

    auto* grid = new QGridLayout(content);
    m_pRequestEdit = new QLineEdit(content);
    grid->addWidget(m_pRequestEdit, kRequestRow, 0, 1, 2);
    RegisterControl(res::IDC_TERMINAL_REQUEST, m_pRequestEdit);
    // Wide enough for "->" and the reply of an identification; a longer line scrolls, never breaks.
    m_pTraffic = new comm::TrafficBox(kTrafficColumns, kTrafficLines, content);
    m_pTraffic->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pTraffic->setMinimumWidth(m_pTraffic->sizeHint().width());
    grid->addWidget(m_pTraffic, kTrafficRow, 0, 1, 2);
    RegisterControl(res::IDC_TERMINAL_TRAFFIC, m_pTraffic);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(kTrafficRow, 1);
    buildRequestControls(*content, *grid);
}

// The access mode, the address and the values, above the traffic.
void CTerminalDlg::buildRequestControls(QWidget& content, QGridLayout& grid)
{
    auto* modes = new QHBoxLayout;
    const std::pair<int, const char*> modeButtons[] = {{res::IDC_TERMINAL_READ, "Read"},
                                                       {res::IDC_TERMINAL_WRITE, "Write"},
                                                       {res::IDC_TERMINAL_BLOCK_READ, "Block Read"}};
    for (int mode = 0; mode < 3; ++mode) {
        m_pModeButtons[mode] =
            new QRadioButton(fw::TranslateText(QLatin1String(modeButtons[mode].second)), &content);
        modes->addWidget(m_pModeButtons[mode]);
        RegisterControl(modeButtons[mode].first, m_pModeButtons[mode]);
    }
    m_pModeButtons[0]->setChecked(true);
    modes->addStretch(); // each button as wide as its text
    grid.addLayout(modes, kModeRow, 0, 1, 2);

    m_pAddress = new QComboBox(&content);
    m_pAddress->setEditable(true);
    m_pAddress->addItems(AddressChoices());
    m_pHexValue = new QLineEdit(&content);
    m_pDecValue = new QLineEdit(&content);
    const struct
    {
        int row;
        int id;
        const char* label;
        QWidget* field;
    } fields[] = {{kAddressRow, res::IDC_TERMINAL_ADDRESS, "Address/Par Number", m_pAddress},
                  {kHexRow, res::IDC_TERMINAL_HEX_VALUE, "Par Value (Hex)", m_pHexValue},
                  {kDecimalRow, res::IDC_TERMINAL_DEC_VALUE, "Decimal Value", m_pDecValue}};
    for (const auto& field : fields) {
        auto* label = new QLabel(fw::TranslateText(QLatin1String(field.label)), &content);
        label->setBuddy(field.field);
        grid.addWidget(label, field.row, 0);
        grid.addWidget(field.field, field.row, 1);
        RegisterControl(field.id, field.field);
    }

    auto* converters = new QHBoxLayout;
    QPushButton* calcHex = addButton(content, res::IDC_TERMINAL_CALC_HEX, "Calc Hex ^");
    QPushButton* calcDec = addButton(content, res::IDC_TERMINAL_CALC_DEC, "Calc Dec ");
    converters->addWidget(calcHex);
    converters->addWidget(calcDec);
    grid.addLayout(converters, kConvertRow, 0, 1, 2);
    QPushButton* send = addButton(content, res::IDC_TERMINAL_SEND, "Send");
    grid.addWidget(send, kSendRow, 0, 1, 2);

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

QPushButton* CTerminalDlg::addButton(QWidget& content, int id, const char* text)
{
    auto* button = new QPushButton(fw::TranslateText(QLatin1String(text)), &content);
    button->setAutoDefault(false);
    RegisterControl(id, button);
    return button;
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
    if (!m_engine.IsTicking()) {
        // The line is closed: a queued request would be dropped unseen when it opens again.
        fw::MessageBox(fw::TranslateText(QString::fromLatin1(kOffLineText)), {}, fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    SendDriveRequest(m_pAddress->currentText(), m_pHexValue->text(), AccessMode());
    ShowRequest(m_engine.RequestInFlight());
}

void CTerminalDlg::ShowRequest(const QString& request)
{
    if (!isVisible()) {
        m_hiddenRequest = request;
        return;
    }
    m_pRequestEdit->setText(request);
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

// The whole of the controls (a scroll area by itself asks for less than its contents need).
QSize CTerminalDlg::sizeHint() const
{
    return m_pScroller->widget()->sizeHint();
}

QString CTerminalDlg::TrafficText() const
{
    return m_pTraffic->Text();
}

void CTerminalDlg::AppendTraffic(const QString& text)
{
    m_pTraffic->Append(text);
}

void CTerminalDlg::showEvent(QShowEvent* event)
{
    fw::Dialog::showEvent(event);
    if (m_hiddenRequest) {
        m_pRequestEdit->setText(*m_hiddenRequest);
        m_hiddenRequest.reset();
    }
}
