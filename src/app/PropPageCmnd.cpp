/*
 * Shows the command catalogue as a tree and emits EditCommand when a command that the work mode
 * allows is chosen. FillCommandTree rebuilds the items together with a lookup by op-code, and
 * UpdateCommandImages then uses the lookup to give each command its picture. The picture number is
 * stored in the item, and OnDblClickTree decides by it, so the pictures must be updated whenever
 * the mode changes. Double click and Enter both end in OnDblClickTree, Enter by way of a posted
 * message.
 */
#include "app/PropPageCmnd.h"

#include "fw/Interaction.h"
#include "res/ResourceIds.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {
constexpr unsigned kEnterMessage = fw::WM_APP + 1;
}

CPropPageCmnd::CPropPageCmnd(QWidget* parent)
    : QWidget(parent)
    , m_pTree(CreatePageTree(this, res::IDC_COMMAND_TREE))
    , m_images(res::IDB_COMMAND_TREE)
{
    setObjectName(QStringLiteral("Command"));
    m_pTree->installEventFilter(this);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this] { OnDblClickTree(); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnSelectionChanged(item); });
    // Enter is posted back to the page, so that the key handling has finished when the command runs.
    RegisterMessage(kEnterMessage, [this](fw::WPARAM, fw::LPARAM) {
        OnDblClickTree();
        // Gives the keyboard back to the tree, whatever the receivers of EditCommand did with the
        // focus.
        m_pTree->setFocus();
        return fw::LRESULT(0);
    });
}

void CPropPageCmnd::FillCommandTree(const QStringList& groups,
                                    const QList<comm::CommandDefinition>& catalogue, int workMode)
{
    m_pTree->clear();
    m_commands.clear();
    // The description was of an item of the old tree.
    emit DescriptionChanged(QString());
    for (const comm::CommandDefinition& command : catalogue) {
        // insert would replace an earlier entry, so the test keeps the first. A later duplicate
        // still gets its own tree item, but shares the first one's description and availability.
        if (!m_commands.contains(command.opCode))
            m_commands.insert(command.opCode, {command.description, command.immediate != 0,
                                               command.sequential != 0, command.program != 0});
    }
    for (const QString& group : groups)
        AddGroup(group, catalogue);
    UpdateCommandImages(workMode);
}

// A group without commands still gets its root, while a command whose group is not in the list
// gets no item.
void CPropPageCmnd::AddGroup(const QString& group, const QList<comm::CommandDefinition>& catalogue)
{
    auto* root = new QTreeWidgetItem(m_pTree, {group});
    // Op-code 0 marks a group; OnDblClickTree needs it to pass over a group that has no children.
    root->setData(0, OpCodeRole, 0);
    SetImage(root, kGroupImage);
    for (const comm::CommandDefinition& command : catalogue) {
        if (command.group != group)
            continue;
        auto* item = new QTreeWidgetItem(root, {command.name});
        item->setData(0, OpCodeRole, command.opCode);
        SetImage(item, kAvailableImage);
    }
}

void CPropPageCmnd::UpdateCommandImages(int workMode)
{
    m_nWorkMode = workMode;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = m_pTree->topLevelItem(i);
        for (int j = 0; j < root->childCount(); ++j) {
            QTreeWidgetItem* item = root->child(j);
            const auto command = m_commands.constFind(item->data(0, OpCodeRole).toInt());
            if (command == m_commands.cend())
                continue; // keeps its picture
            SetImage(item, AllowedIn(*command, workMode) ? kAvailableImage : kUnavailableImage);
        }
    }
}

// A command with only the immediate flag is allowed in mode 2 and in no other. Outside modes 2 to
// 4, as with the initial 0, nothing is allowed.
bool CPropPageCmnd::AllowedIn(const Availability& command, int workMode) const
{
    return (workMode == 2 && command.immediate) || (workMode == 3 && command.sequential) ||
           (workMode == 4 && command.program);
}

void CPropPageCmnd::SetImage(QTreeWidgetItem* item, int image)
{
    item->setData(0, ImageRole, image);
    // Pictures come in pairs: image 2 uses 2 normally and 3 when selected, image 6 uses 6 and 7.
    item->setIcon(0, m_images.Icon(image, image + 1));
}

void CPropPageCmnd::OnDblClickTree()
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item || item->childCount() > 0)
        return;
    const int opCode = item->data(0, OpCodeRole).toInt();
    if (opCode == 0)
        return;
    // Tests the stored picture, not the mode, so the answer is the one the user sees in the tree.
    if (item->data(0, ImageRole).toInt() == kAvailableImage)
        emit EditCommand(opCode);
    else
        fw::MessageBeep();
}

void CPropPageCmnd::OnSelectionChanged(QTreeWidgetItem* item)
{
    // Without a current item the description stays; FillCommandTree empties it itself.
    if (!item)
        return;
    const auto command = m_commands.constFind(item->data(0, OpCodeRole).toInt());
    // A group is normally not in the lookup, so its own name is shown.
    emit DescriptionChanged(command != m_commands.cend() ? command->description : item->text(0));
}

bool CPropPageCmnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pTree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fw::PostMessage(this, kEnterMessage);
            // Consumes the key, so the tree does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
