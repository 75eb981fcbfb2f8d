#pragma once

// The workspace's Command tree as the user works it: a command found by its op-code and double-clicked
// with the mouse, its tab clicked and its group opened first.
#include "app/MainFrame.h"
#include "app/PropPageCmnd.h"
#include "app/WorkspaceFrame.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace commandtree {

inline QTreeWidgetItem* item(CMainFrame& frame, int opCode)
{
    QTreeWidget* tree = frame.m_pWorkspaceFrame->CommandPage()->Tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
            QTreeWidgetItem* command = tree->topLevelItem(i)->child(j);
            if (command->data(0, CPropPageCmnd::OpCodeRole).toInt() == opCode)
                return command;
        }
    }
    return nullptr;
}

inline void doubleClick(CMainFrame& frame, int opCode)
{
    frame.m_pWorkspaceFrame->show();
    QTreeWidgetItem* command = item(frame, opCode);
    ASSERT_NE(command, nullptr);
    QTreeWidget* tree = command->treeWidget();
    auto* tabs =
        qobject_cast<QTabWidget*>(frame.m_pWorkspaceFrame->CommandPage()->parentWidget()->parentWidget());
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(userinput::clickTab(tabs->tabBar(), "Command"));
    ASSERT_TRUE(tree->isVisible());
    tree->expandItem(command->parent());
    tree->scrollToItem(command);
    QApplication::processEvents();
    userinput::doubleClick(tree->viewport(), tree->visualItemRect(command).center());
}

} // namespace commandtree
