// The status bar: the message pane, the indicator panes and their update handlers.
#include "app/MainFrame.h"

#include "app/MainFrameStatusPane.h"
#include "comm/StatusWord.h"
#include "fw/CommandRouter.h"
#include "platform/HotKey.h"
#include "res/ResourceIds.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace {

// What a pane starts with, before its first update; icon 0 means no icon.
struct PaneDefinition
{
    int id;
    const char* text; // the string resource of the same id
    int icon;
};

// The order here is the order of the panes on the bar, from left to right after the prompt pane.
constexpr PaneDefinition kPanes[] = {
    {res::ID_INDICATOR_AXIS, "Axis", 0}, {res::ID_INDICATOR_RUN, " ", 0},
    {res::ID_INDICATOR_RESET, " ", 0},   {res::ID_INDICATOR_ONLINE, "Off - Line", res::IDI_OFFLINE},
    {res::ID_INDICATOR_SERVO, "Off", 0},
};

// The lock-key indicators, after the panes above.
enum LockPane { kCapsPane = -1, kNumPane = -2, kScrollPane = -3 };
// A pressed lock key shows on the bar after a quarter of a second at the latest, as long as the
// event loop runs.
constexpr int kLockKeyPollMs = 250;

// The texts a pane shows in turn (English), and whether it carries an icon with them.
struct PaneTexts
{
    // In English, as they are compared to nothing here; createStatusBar translates them before
    // they are measured.
    QStringList texts;
    bool icon = false;
};

// Gives the texts for which a pane keeps room, so that the bar does not shift when the drive
// changes state. The axis pane falls to the default and reserves nothing: its width follows the
// axis or node it shows.
PaneTexts TextsOfPane(int id)
{
    // Every pane text of the status word: all flags clear and servo on, running, needing a reset.
    const auto idle = comm::DecodeStatusWord(QStringLiteral("0000"));
    const auto busy = comm::DecodeStatusWord(QStringLiteral("C004"));
    switch (id) {
    case comm::kServoPane:
        return {{idle->servoPane.text, busy->servoPane.text}, true};
    case comm::kRunStopPane:
        return {{idle->runPane.text, busy->runPane.text}, true};
    case comm::kResetPane:
        return {{idle->resetPane.text, busy->resetPane.text}, true};
    case res::ID_INDICATOR_ONLINE:
        return {{QStringLiteral("On-line"), QStringLiteral("Off-line")}, true};
    default:
        return {};
    }
}

// The stretching pane at the left: the menu prompts and the messages of the bar.
QLabel* CreatePromptPane(QStatusBar* bar)
{
    auto* prompt = new QLabel(bar);
    prompt->setObjectName(QStringLiteral("promptPane"));
    prompt->setContentsMargins(2, 0, 2, 0);
    // A long message does not widen the bar: it takes the room the indicators leave.
    prompt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Added as a permanent widget, since Qt hides the normal ones while a message is shown. The
    // stretch of 1 gives it the room the other panes leave, as they are added without stretch.
    bar->addPermanentWidget(prompt, 1);
    // showMessage raises messageChanged, and this passes the text to the label; the empty text
    // sent when a message ends clears it.
    QObject::connect(bar, &QStatusBar::messageChanged, prompt, &QLabel::setText);
    return prompt;
}

} // namespace

// Builds the bar from left to right: the prompt pane, the indicators of the table and, where the
// keyboard can be read, the lock keys. The indicators are updated by the command router, the lock
// keys by a timer of their own.
bool CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    if (!bar)
        return false;
    CreatePromptPane(bar);
    fw::CommandRouter& router = commandRouter();
    for (const PaneDefinition& definition : kPanes) {
        auto* pane = new MainFrameStatusPane(definition.id, QString::fromUtf8(definition.text), bar);
        pane->setObjectName(QStringLiteral("pane%1").arg(definition.id));
        pane->setIcon(definition.icon);
        // Translated before reserve, because the width has to fit the words in the language shown.
        PaneTexts shown = TextsOfPane(definition.id);
        for (QString& text : shown.texts)
            text = TranslateText(text);
        pane->reserve(shown.texts, shown.icon);
        bar->addPermanentWidget(pane);
        // The router's element holds a reference to the pane, which belongs to the bar.
        router.AddUpdateElement(std::make_unique<MainFrameStatusPaneUI>(*pane));
    }

    platform::LockKeyState keys;
    // If the lock keys cannot be read, neither their panes nor the timer are created.
    m_bLockKeyPanes = platform::ReadLockKeyState(keys);
    if (m_bLockKeyPanes) {
        // The lock panes get no update element, so a command refresh does not touch them. Their
        // negative numbers serve only to find them again through pane().
        const std::pair<int, const char*> lockPanes[] = {
            {kCapsPane, "CAP"}, {kNumPane, "NUM"}, {kScrollPane, "SCRL"}};
        for (const auto& [id, text] : lockPanes) {
            auto* pane = new MainFrameStatusPane(id, QString::fromLatin1(text), bar);
            pane->setObjectName(QStringLiteral("pane%1").arg(QLatin1String(text)));
            bar->addPermanentWidget(pane);
        }
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &CMainFrame::OnUpdateLockKeys);
        timer->start(kLockKeyPollMs);
        // Shows the present state at once instead of after the first 250 ms.
        OnUpdateLockKeys();
    }
    return true;
}

// Searches the bar's children on each call and gives null for an unknown id, which callers have to
// check.
MainFrameStatusPane* CMainFrame::pane(int id) const
{
    for (auto* candidate : statusBar()->findChildren<MainFrameStatusPane*>()) {
        if (candidate->id() == id)
            return candidate;
    }
    return nullptr;
}

// The pane stays enabled when the drive is off-line, because a disabled pane hides its text and
// "Off-line" has to be readable.
void CMainFrame::OnUpdateOnLinePane(fw::CmdUI& ui)
{
    ui.Enable(true);
    // The icon is not part of the general update interface, so it is set only when the element
    // being updated is a pane.
    if (auto* paneUi = dynamic_cast<MainFrameStatusPaneUI*>(&ui))
        paneUi->pane().setIcon(drive().m_bOnLine ? res::IDI_ONLINE : res::IDI_OFFLINE);
    m_strOnLineText =
        TranslateText(drive().m_bOnLine ? QStringLiteral("On-line") : QStringLiteral("Off-line"));
    ui.SetText(m_strOnLineText);
}

// Disabling the pane off-line blanks it, while m_strServoText keeps the last text that
// ShowDriveStatus stored.
void CMainFrame::OnUpdateServoPane(fw::CmdUI& ui)
{
    ui.Enable(drive().m_bOnLine);
    ui.SetText(m_strServoText);
}

// Over the serial line the pane shows the axis, for example "Axis-3" for axis 3. With the library
// it shows the node instead: the remote one followed by "(Remote)", or the direct one.
void CMainFrame::OnUpdateAxisPane(fw::CmdUI& ui)
{
    if (!drive().m_bUseLibrary) {
        ui.SetText(TranslateText(QStringLiteral("Axis-")) + QString::number(drive().m_nAxis));
        return;
    }
    QString text = TranslateText(QStringLiteral("Node-"));
    if (drive().m_bRemote)
        text += m_strRemoteNode + TranslateText(QStringLiteral(" (Remote)"));
    else
        text += m_strDirectNode;
    ui.SetText(text);
}

// A key that is off disables its pane, which blanks the text. The pane keeps its place, as its
// width is taken from the stored text and not from the shown one.
void CMainFrame::OnUpdateLockKeys()
{
    platform::LockKeyState keys;
    if (!platform::ReadLockKeyState(keys))
        return;
    const std::pair<int, bool> states[] = {
        {kCapsPane, keys.caps}, {kNumPane, keys.num}, {kScrollPane, keys.scroll}};
    for (const auto& [id, on] : states) {
        if (MainFrameStatusPane* lockPane = pane(id))
            lockPane->setPaneEnabled(on);
    }
}
