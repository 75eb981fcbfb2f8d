#include "comm/GatewayLogDlg.h"

#include "comm/GatewayServer.h"
#include "comm/TrafficBox.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QScreen>
#include <QVBoxLayout>

#include <iterator>

namespace {

// What the log shows when it opens: frames of this many characters on a line, this many lines.
constexpr int kShownColumns = 128;
constexpr int kShownLines = 16;

// The ASCII names of the control characters, for those the log does not act on.
constexpr const char* kControlNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                         "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                         "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                         "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
constexpr char16_t kDelete = 0x7F;

} // namespace

QString CGatewayLogDlg::ReadableText(const QString& text)
{
    QString readable;
    readable.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Backspaces, line feeds and carriage returns keep their part in the log's line rules.
        if (code == u'\b' || code == u'\n' || code == u'\r')
            readable += c;
        else if (code < std::size(kControlNames))
            readable += u'<' + QLatin1String(kControlNames[code]) + u'>';
        else if (code == kDelete)
            readable += QStringLiteral("<DEL>");
        else
            readable += c;
    }
    return readable;
}

CGatewayLogDlg::CGatewayLogDlg(CGatewayServer& server, QWidget* parent)
    : fw::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Terminal"));
    setWindowFlag(Qt::Tool);
    m_pLog = new comm::TrafficBox(kShownColumns, kShownLines, this);
    m_pLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLog);
    RegisterControl(res::IDC_GATEWAY_LOG, m_pLog);
    connect(&server, &CGatewayServer::logAppended, this, &CGatewayLogDlg::AppendLog);
}

bool CGatewayLogDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    fw::TranslateWindow(this);
    // As wide as the frames need, as far as the screen allows.
    const QScreen* shownOn = screen();
    resize(shownOn ? sizeHint().boundedTo(shownOn->availableGeometry().size()) : sizeHint());
    return true;
}

void CGatewayLogDlg::showEvent(QShowEvent* event)
{
    fw::Dialog::showEvent(event);
    // The window's own frame, known once it shows, stays on the screen too.
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QSize frame = frameGeometry().size() - size();
    const QSize room = shownOn->availableGeometry().size() - frame;
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
}

void CGatewayLogDlg::AppendLog(const QString& text)
{
    m_pLog->Append(ReadableText(text));
}

QString CGatewayLogDlg::LogText() const
{
    return m_pLog->Text();
}
