/*
 * Shows a help text, HTML or plain, in a resizable window with a Close button. The constructor
 * fills the browser through SetText, which can be called again to replace text and title together.
 * ShowBeside displays the window, first tying it to a modal dialog if it is given one.
 */
#include "app/HelpWindow.h"

#include "fw/Translation.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// About 70 characters by 30 lines of the dialog's font, within the screen the parent is on.
QSize readableSize(const QWidget& window)
{
    const QFontMetrics metrics(window.font());
    QSize size(metrics.averageCharWidth() * 70, metrics.lineSpacing() * 30);
    // On a screen with 1000 by 600 usable pixels the size is capped at 900 by 540.
    if (const QScreen* screen = window.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    return size;
}
} // namespace

HelpWindow::HelpWindow(const QString& text, QWidget* parent)
    : QDialog(parent)
    , m_pBrowser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setSizeGripEnabled(true);
    m_pBrowser->setOpenLinks(true);
    m_pBrowser->setOpenExternalLinks(false);
    SetText(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(fw::TranslateText(QStringLiteral("Close")));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pBrowser);
    layout->addWidget(buttons);
    resize(readableSize(*this));
}

void HelpWindow::SetText(const QString& text)
{
    if (Qt::mightBeRichText(text))
        m_pBrowser->setHtml(text);
    else
        m_pBrowser->setPlainText(text);
    // Plain text carries no document title, so it gets the fallback.
    const QString title = m_pBrowser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Quintaver") : title);
}

void HelpWindow::ShowBeside(QWidget* modalDialog)
{
    if (modalDialog && modalDialog != this) {
        // A window is not blocked by a modal dialog that it belongs to.
        QWindow* dialogWindow = modalDialog->window()->windowHandle();
        // Asking for the id creates the native window; until then windowHandle() can be null and
        // there would be nothing to attach to the dialog.
        winId();
        if (dialogWindow && windowHandle())
            windowHandle()->setTransientParent(dialogWindow);
    }
    show();
    raise();
    activateWindow();
}
