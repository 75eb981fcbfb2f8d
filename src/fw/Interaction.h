#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace fw {

// Message box styles and answers with the numbers callers and stored settings use.
enum MessageBoxStyle : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_DEFBUTTON1 = 0x0,
    MB_DEFBUTTON2 = 0x100, // Enter gives the second button's answer
    MB_DEFBUTTON3 = 0x200,
    MB_TYPEMASK = 0xF,
    MB_ICONMASK = 0xF0,
    MB_DEFMASK = 0xF00,
};

enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct ShownMessage
{
    QString text;
    QString caption;
    unsigned style = MB_OK;
    int answer = IDOK;
};

// The one path for message boxes, beeps and modal runs. Tests switch it to
// scripted mode: nothing blocks, answers come from a queue, everything is recorded.
class Interaction
{
public:
    using ModalScript = std::function<void(QDialog&)>;

    int messageBox(const QString& text, const QString& caption = {}, unsigned style = MB_OK,
                   QWidget* parent = nullptr);
    void beep();
    // Runs the dialog modally and returns its result code.
    int runModal(QDialog& dialog);

    void setDefaultCaption(const QString& caption) { m_defaultCaption = caption; }
    QString defaultCaption() const { return m_defaultCaption; }

    // Scripting (tests).
    void setScripted(bool scripted) { m_scripted = scripted; }
    bool isScripted() const { return m_scripted; }
    void answerNextMessageBox(int answer) { m_messageAnswers.push_back(answer); }
    // The script runs once the dialog is shown; a dialog still open after it is rejected.
    void answerNextModal(ModalScript script) { m_modalScripts.push_back(std::move(script)); }
    const std::vector<ShownMessage>& shownMessages() const { return m_shown; }
    QStringList shownTexts() const;
    int beepCount() const { return m_beeps; }
    int modalRunCount() const { return m_modalRuns; }
    void reset();

    // Called for every message box after it is recorded (e.g. to print it in a log).
    void setObserver(std::function<void(const ShownMessage&)> observer) { m_observer = std::move(observer); }

private:
    int scriptedAnswer(unsigned style);
    int realMessageBox(const QString& text, const QString& caption, unsigned style, QWidget* parent);

    bool m_scripted = false;
    QString m_defaultCaption;
    std::deque<int> m_messageAnswers;
    std::deque<ModalScript> m_modalScripts;
    std::vector<ShownMessage> m_shown;
    std::function<void(const ShownMessage&)> m_observer;
    int m_beeps = 0;
    int m_modalRuns = 0;
};

// The process's interaction service.
Interaction& interaction();

// Shorthands in the style callers expect.
inline int MessageBox(const QString& text, const QString& caption = {}, unsigned style = MB_OK)
{
    return interaction().messageBox(text, caption, style);
}
inline void MessageBeep()
{
    interaction().beep();
}

} // namespace fw
