#include "comm/PlcEntryEditDlg.h"

#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "gwlink/gwlink.h"
#include "res/ResourceIds.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// The configuration box's room: lines of so many characters.
constexpr int kShownColumns = 72;
constexpr int kShownLines = 8;

// A configuration is one line of at most the library's length: line breaks typed or pasted go.
void keepOneLine(QPlainTextEdit& edit)
{
    const QString text = edit.toPlainText();
    QString kept = text;
    kept.remove(u'\n').remove(u'\r');
    kept.truncate(int(GWL_CONFIG_SIZE) - 1);
    if (kept == text)
        return;
    const int position = qMin(edit.textCursor().position(), int(kept.size()));
    edit.setPlainText(kept);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(position);
    edit.setTextCursor(cursor);
}

} // namespace

CPlcEntryEditDlg::CPlcEntryEditDlg(const QString& name, const QString& configuration, QWidget* parent)
    : fw::Dialog(parent)
    , m_strName(name)
    , m_strConfig(configuration)
{
    setWindowTitle(QStringLiteral("Properties"));
    fw::FormBuilder form(*this);
    form.AddLabel(res::IDC_PLC_ENTRY_NAME, name);
    // In lines that break anywhere (a configuration has no spaces), as wide and tall as a usual one.
    auto* config = new QPlainTextEdit;
    config->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    config->setTabChangesFocus(true);
    const QFontMetrics metrics(config->font());
    const int frame = 2 * (config->frameWidth() + int(config->document()->documentMargin()));
    config->setMinimumSize(metrics.averageCharWidth() * kShownColumns + frame,
                           metrics.lineSpacing() * kShownLines + frame);
    connect(config, &QPlainTextEdit::textChanged, this, [config] { keepOneLine(*config); });
    form.AddControl(res::IDC_PLC_ENTRY_CONFIG, config, QStringLiteral("Configuration"));
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}, {fw::IDCANCEL, QStringLiteral("Cancel")}});
}

bool CPlcEntryEditDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    fw::TranslateWindow(this);
    return true;
}

void CPlcEntryEditDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(res::IDC_PLC_ENTRY_CONFIG, m_strConfig);
}

void CPlcEntryEditDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_fnApply && !m_fnApply(m_strConfig))
        return;
    EndDialog(fw::IDOK);
}
