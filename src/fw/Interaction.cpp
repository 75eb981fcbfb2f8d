/*
 * Runs message boxes, beeps and modal dialogs through one shared service, either with real Qt
 * windows or, in scripted mode, with queued answers and no waiting. messageBox takes one of two
 * paths, records the outcome in m_shown and then tells the observer. Both paths draw on the same
 * table of buttons, so a click and a scripted default give the same answer codes. Scripts and
 * answers are used up in the order they were queued.
 */
#include "fw/Interaction.h"

#include "fw/Translation.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace fw {

namespace {
QMessageBox::Icon iconFor(unsigned style)
{
    // The icon is one number in bits 4 to 7, not a set of flags: MB_YESNO with MB_ICONWARNING is
    // 0x34, which masks to 0x30 and gives Warning.
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonChoice
{
    QMessageBox::StandardButton button;
    int answer;
    const char* text; // English; shown translated
};

// The order of the entries matters: the first is the scripted default answer, and MB_DEFBUTTON2
// and MB_DEFBUTTON3 count along the list. It is never empty, because unlisted types fall back to a
// single OK.
std::vector<ButtonChoice> buttonsFor(unsigned style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK, "OK"}, {QMessageBox::Cancel, IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT, "Abort"},
                {QMessageBox::Retry, IDRETRY, "Retry"},
                {QMessageBox::Ignore, IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES, "&Yes"},
                {QMessageBox::No, IDNO, "&No"},
                {QMessageBox::Cancel, IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES, "&Yes"}, {QMessageBox::No, IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY, "Retry"}, {QMessageBox::Cancel, IDCANCEL, "Cancel"}};
    default:
        return {{QMessageBox::Ok, IDOK, "OK"}};
    }
}
} // namespace

Interaction& interaction()
{
    static Interaction service;
    return service;
}

int Interaction::messageBox(const QString& text, const QString& caption, unsigned style, QWidget* parent)
{
    const QString shownCaption = caption.isEmpty() ? m_defaultCaption : caption;
    const int answer = m_scripted ? scriptedAnswer(style) : realMessageBox(text, shownCaption, style, parent);
    // Recorded only once the answer is known, so a box opened while this one is up comes earlier
    // in the list.
    m_shown.push_back({text, shownCaption, style, answer});
    if (m_observer)
        m_observer(m_shown.back());
    return answer;
}

void Interaction::beep()
{
    ++m_beeps;
    if (!m_scripted)
        QApplication::beep();
}

int Interaction::runModal(QDialog& dialog)
{
    ++m_modalRuns;
    if (!m_scripted)
        return dialog.exec();

    // show returns at once where exec would wait for a user; the modal flag has to be set before
    // it to take effect.
    dialog.setModal(true);
    dialog.show();
    if (!m_modalScripts.empty()) {
        // Taken off the queue before it runs, so a script that opens another modal dialog gets the
        // next entry and not itself.
        ModalScript script = std::move(m_modalScripts.front());
        m_modalScripts.pop_front();
        script(dialog);
    }
    // A dialog the script has already closed keeps its result; with no script queued the dialog is
    // rejected straight away.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

QStringList Interaction::shownTexts() const
{
    QStringList texts;
    for (const ShownMessage& message : m_shown)
        texts << message.text;
    return texts;
}

// Scripted mode, the default caption and the observer stay as they are.
void Interaction::reset()
{
    m_messageAnswers.clear();
    m_modalScripts.clear();
    m_shown.clear();
    m_beeps = 0;
    m_modalRuns = 0;
}

int Interaction::scriptedAnswer(unsigned style)
{
    if (!m_messageAnswers.empty()) {
        const int answer = m_messageAnswers.front();
        m_messageAnswers.pop_front();
        return answer;
    }
    // With an empty queue MB_YESNO answers IDYES, even when the style names the second button as
    // default.
    return buttonsFor(style).front().answer;
}

int Interaction::realMessageBox(const QString& text, const QString& caption, unsigned style, QWidget* parent)
{
    // The parent may end while the box is open (a window the lost connection closes) and take the box
    // with it; otherwise the box is deleted here.
    const QPointer<QMessageBox> box = new QMessageBox(iconFor(style), caption, text, QMessageBox::NoButton,
                                                      parent ? parent : QApplication::activeWindow());
    // The default button is an index into this list: MB_DEFBUTTON2 is 0x100, shifted down to 1,
    // which is No for MB_YESNO. An index past the end is ignored.
    const std::vector<ButtonChoice> choices = buttonsFor(style);
    // The buttons speak the program's language, not Qt's.
    for (const ButtonChoice& choice : choices)
        box->addButton(choice.button)->setText(TranslateText(QString::fromLatin1(choice.text)));
    // The style may name the button that Enter presses (the safe answer of a question).
    if (const std::size_t index = (style & MB_DEFMASK) >> 8; index > 0 && index < choices.size())
        box->setDefaultButton(choices[index].button);
    box->exec();
    // Stays NoButton if the box died with its parent, which then counts as closing without a
    // button.
    QMessageBox::StandardButton clicked = QMessageBox::NoButton;
    if (box) {
        clicked = box->standardButton(box->clickedButton());
        delete box.data();
    }
    for (const ButtonChoice& choice : choices) {
        if (choice.button == clicked)
            return choice.answer;
    }
    // Closed without a button: the answer Escape gives.
    return (style & MB_TYPEMASK) == MB_OK ? IDOK : (style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}

} // namespace fw
