#pragma once

#include "fw/View.h"

#include <QPointer>

class QTreeWidget;
class CParametersView;
namespace platform {
class Database;
}

// The group list of the parameters window: "ALL" and the catalogue's parameter groups. Choosing
// a group (click or keyboard) filters the parameters grid by it.
class CParGroup : public fw::View
{
    Q_OBJECT
public:
    // The database defaults to the application's.
    explicit CParGroup(QWidget* parent = nullptr);
    CParGroup(platform::Database* db, QWidget* parent = nullptr);

    // Registers the list in its document; call once the view is attached.
    void OnCreate();
    // Fills the list from "Parameters Group" and selects "ALL".
    void OnInitialUpdate() override;
    // "ALL" first, then the display text of every field of each record, up to the row cap.
    void FillFromTable(const QString& table);

    QTreeWidget* GetListCtrl() const { return m_pList; }
    // Filters the parameters grid by the group and hides the value edit dialog.
    void ApplyGroup(const QString& group);

    QPointer<CParametersView> m_pParametersView; // set by the parameters view

private:
    platform::Database* m_pDB = nullptr;
    QTreeWidget* m_pList = nullptr; // child
    bool m_bFilled = false;
};
