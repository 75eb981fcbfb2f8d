#pragma once

#include "app/TreeImageList.h"
#include "comm/CommandDefinition.h"
#include "fw/Messages.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

// The workspace's Command page: the command catalogue as a tree, one root per command group.
// A command's picture says whether the work mode the page was last set for allows it; a double
// click or Enter on an allowed command asks for it to be edited, on any other command it beeps.
class CPropPageCmnd : public QWidget, public fw::MessageTarget
{
    Q_OBJECT
public:
    // Item data: the op-code of a command (0 for a group) and the item's normal picture.
    static constexpr int OpCodeRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;
    // Pictures (normal; the selected one follows it).
    static constexpr int kGroupImage = 0;
    static constexpr int kAvailableImage = 2;
    static constexpr int kUnavailableImage = 6;

    explicit CPropPageCmnd(QWidget* parent = nullptr);

    // Rebuilds the tree: a root per group name, in the order given, and under each the catalogue's
    // commands whose group is exactly that name, in catalogue order; then the pictures for the mode.
    void FillCommandTree(const QStringList& groups, const QList<comm::CommandDefinition>& catalogue,
                         int workMode);
    // Gives every command found in the catalogue the picture for the work mode: available in mode 2
    // when it allows immediate use, 3 sequential use, 4 program use; unavailable otherwise.
    void UpdateCommandImages(int workMode);
    int WorkMode() const { return m_nWorkMode; }

    // The double click (and Enter) on the selected item.
    void OnDblClickTree();

    QTreeWidget* Tree() const { return m_pTree; }

signals:
    // An allowed command was chosen: edit it.
    void EditCommand(int opCode);
    // The text for the description pane.
    void DescriptionChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Availability
    {
        QString description;
        bool immediate = false;
        bool sequential = false;
        bool program = false;
    };

    void AddGroup(const QString& group, const QList<comm::CommandDefinition>& catalogue);
    void SetImage(QTreeWidgetItem* item, int image);
    void OnSelectionChanged(QTreeWidgetItem* item);
    bool AllowedIn(const Availability& command, int workMode) const;

    QTreeWidget* m_pTree;
    TreeImageList m_images;
    QHash<int, Availability> m_commands; // the first catalogue entry of each op-code
    int m_nWorkMode = 0;
};
