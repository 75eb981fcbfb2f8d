/*
 * Shows information messages in non-modal windows that stay on top, and keeps a list of those
 * open. Show brings up the window that already has the text, or creates one, enters it in the list
 * and moves it clear of the others' captions. Qt parents own the windows, so the list holds
 * guarded pointers that turn null when a window is deleted with its owner. While a modal dialog is
 * open a window is handed to that dialog, and it is handed back when the dialog finishes.
 */
#include "comm/InfoDlg.h"

#include "controls/ZBTranslator.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QScreen>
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
    // Icon and text stay empty until OnInitDialog fills them.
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
    // The text has to be in place before adjustSize below, which measures it.
    m_message->setText(m_strText);
    setWindowTitle(m_strCaption);
    if (QWidget* owner = parentWidget()) {
        adjustSize(); // the size the text needs, so that the centre is the right one
        // For an owner centred at (500, 400) and a window of 300 by 100, whose own centre is (149,
        // 49), the top left corner goes to (351, 351).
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
    // The windows' connections hold a pointer to this list, so the windows are destroyed before it
    // goes.
    DestroyAll();
}

CInfoMessageDlg* CInfoMessageList::Show(QWidget* parent, const QString& text, const QString& caption,
                                        CZBTranslator* translator)
{
    // Only the text is compared: a repeat with another caption brings up the old window with its
    // old caption.
    for (const QPointer<CInfoMessageDlg>& window : m_windows) {
        if (window && window->Text() == text) {
            // The window may have been opened before the present modal dialog, which would block
            // it, so its owner is checked first.
            keepReachable(window, parent);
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
    QWidget* owner = reachableOwner(parent);
    auto* window = new CInfoMessageDlg(owner, text, caption, translator); // owned by owner, self-deleting
    window->SetAutoDelete(true);
    // Listed before it is created, so that Remove and contains can find it from the start.
    m_windows.emplace_back(window);
    QObject::connect(window, &fw::Dialog::windowDestroyed, window, [this, window] { Remove(window); });
    window->Create(owner);
    returnWhenDialogEnds(window, parent);
    // Needs the window created and centred, since the steps start from its present frame.
    cascade(window);
    window->raise();
    return window;
}

// A window owned by the frame is blocked while a modal dialog is open: it belongs to that dialog
// then, and goes back to the frame (or the modal dialog below) when the dialog ends.
QWidget* CInfoMessageList::reachableOwner(QWidget* frame)
{
    QWidget* modal = QApplication::activeModalWidget();
    // An information window is not taken as owner, or the new message would be deleted along with
    // it.
    return modal && !qobject_cast<CInfoMessageDlg*>(modal) ? modal : frame;
}

void CInfoMessageList::keepReachable(CInfoMessageDlg* window, QWidget* frame)
{
    QWidget* owner = reachableOwner(frame);
    if (!owner || owner == window->parentWidget())
        return;
    // Changing the parent hides the window and may move it, so its place is kept and it is shown
    // again. Passing its flags along keeps it a top-level window instead of a child inside the
    // owner.
    const QPoint place = window->pos();
    window->setParent(owner, window->windowFlags());
    window->move(place);
    window->show();
    // The new owner may itself be a dialog above another one, so each move arranges the next: from
    // the upper dialog to the lower, then to the frame.
    returnWhenDialogEnds(window, frame);
}

void CInfoMessageList::returnWhenDialogEnds(CInfoMessageDlg* window, QWidget* frame)
{
    auto* dialog = qobject_cast<QDialog*>(window->parentWidget());
    // A window that already belongs to the frame has nowhere to return to, even when the frame is
    // a dialog.
    if (!dialog || dialog == frame)
        return;
    // The window is the connection's context, so the call is dropped if the window is deleted
    // first. The frame is guarded separately because it may go before the dialog finishes.
    QObject::connect(
        dialog, &QDialog::finished, window,
        [this, window, frameOwner = QPointer<QWidget>(frame)] {
            if (frameOwner && contains(window))
                keepReachable(window, frameOwner);
        },
        Qt::SingleShotConnection);
}

bool CInfoMessageList::contains(const CInfoMessageDlg* window) const
{
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [window](const QPointer<CInfoMessageDlg>& entry) { return entry == window; });
}

// Each new window steps down and right by a caption's height from where it was centred until it
// covers no open window's caption. A window that would leave the screen stays centred.
void CInfoMessageList::cascade(CInfoMessageDlg* window) const
{
    // With a step of 30 and one window open at (400, 300), its caption covers y 300 to 329, so a
    // new window centred there moves to (430, 330) and just clears it. With a second one open at
    // that place, the next goes to (460, 360).
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    std::vector<QRect> captions;
    for (CInfoMessageDlg* other : Windows()) {
        if (other != window && other->isVisible()) {
            const QRect frame = other->frameGeometry();
            captions.emplace_back(frame.topLeft(), QSize(frame.width(), step));
        }
    }
    const QScreen* screen = window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect centred = window->frameGeometry();
    const auto coversACaption = [&captions](const QRect& frame) {
        return std::any_of(captions.begin(), captions.end(),
                           [&frame](const QRect& caption) { return caption.intersects(frame); });
    };
    QRect place = centred;
    for (int slot = 1; coversACaption(place); ++slot) {
        place = centred.translated(slot * step, slot * step);
        // Without a screen the area is empty, and the window stays centred too.
        if (area.isEmpty() || !area.contains(place)) {
            place = centred; // no room left below
            break;
        }
    }
    window->move(place.topLeft());
}

void CInfoMessageList::DestroyAll()
{
    // Destroying a window can call Remove, which erases from m_windows, so the loop runs over a
    // copy. The copied pointers also turn null if a window goes in the meantime.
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
        // Entries whose window has gone are dropped in the same pass.
        return entry == window || entry.isNull();
    });
}
