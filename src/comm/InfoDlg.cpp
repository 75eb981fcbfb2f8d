#include "comm/InfoDlg.h"

#include "controls/ZBTranslator.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"

#include <QDebug>
#include <QLabel>
#include <QStyle>

#include <algorithm>

CInfoMessageDlg::CInfoMessageDlg(QWidget* parent, const QString& text, const QString& caption,
                                 CZBTranslator* translator)
    : fw::Dialog(parent)
    , m_strText(text)
    , m_strCaption(caption)
    , m_pTranslator(translator)
{
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::WindowStaysOnTopHint);
    setModal(false);
    fw::FormBuilder form(*this);
    m_icon = form.AddLabel(res::IDC_INFO_ICON, QString());
    m_message = form.AddLabel(res::IDC_INFO_TEXT, QString());
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_message->setWordWrap(true);
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}});
}

bool CInfoMessageDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    m_message->setText(m_strText);
    setWindowTitle(m_strCaption);
    if (QWidget* owner = parentWidget()) {
        adjustSize(); // the size the text needs, so that the centre is the right one
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    }
    if (m_pTranslator)
        m_pTranslator->TranslateWindow(this);
    return true;
}

void CInfoMessageDlg::OnOK()
{
    DestroyWindow();
}

void CInfoMessageDlg::OnCancel()
{
    DestroyWindow();
}

CInfoMessageList::~CInfoMessageList()
{
    DestroyAll();
}

CInfoMessageDlg* CInfoMessageList::Show(QWidget* parent, const QString& text, const QString& caption,
                                        CZBTranslator* translator)
{
    for (const QPointer<CInfoMessageDlg>& window : m_windows) {
        if (window && window->Text() == text) {
            window->show();
            window->raise();
            window->activateWindow();
            return window;
        }
    }
    if (!parent) {
        qWarning() << "An information window needs an owner; not shown:" << text;
        return nullptr;
    }
    std::erase_if(m_windows, [](const QPointer<CInfoMessageDlg>& entry) { return entry.isNull(); });
    auto* window = new CInfoMessageDlg(parent, text, caption, translator); // owned by parent, self-deleting
    window->SetAutoDelete(true);
    m_windows.emplace_back(window);
    QObject::connect(window, &fw::Dialog::windowDestroyed, window, [this, window] { Remove(window); });
    window->Create(parent);
    window->raise();
    return window;
}

void CInfoMessageList::DestroyAll()
{
    const std::vector<QPointer<CInfoMessageDlg>> windows = m_windows;
    for (const QPointer<CInfoMessageDlg>& window : windows) {
        if (window)
            window->DestroyWindow();
    }
    m_windows.clear();
}

std::vector<CInfoMessageDlg*> CInfoMessageList::Windows() const
{
    std::vector<CInfoMessageDlg*> windows;
    for (const QPointer<CInfoMessageDlg>& window : m_windows) {
        if (window) // a window deleted with its parent has gone without a word
            windows.push_back(window);
    }
    return windows;
}

void CInfoMessageList::Remove(CInfoMessageDlg* window)
{
    // Found by address: earlier entries may have gone.
    std::erase_if(m_windows, [window](const QPointer<CInfoMessageDlg>& entry) {
        return entry == window || entry.isNull();
    });
}
