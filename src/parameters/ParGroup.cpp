/*
 * Fills a one-column tree with group names from a database table and hands the chosen name to the
 * parameters view. OnInitialUpdate rebuilds the list with m_bFilled false, so the current-item
 * changes that filling causes do not filter the grid; afterwards a click or a keyboard move leads
 * to ApplyGroup. The "ALL" item shows a translated text but carries its untranslated name as item
 * data, which groupOf prefers to the text. A choice has no effect until m_pParametersView is set.
 */
#include "parameters/ParGroup.h"

#include "fw/Dialog.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersHost.h"
#include "parameters/ParametersView.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"

#include <QApplication>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

platform::Database* parameterDatabaseOfApp()
{
    parameters::ParametersApp* app = parameters::FindParametersApp();
    return app ? app->ParameterDatabase() : nullptr;
}

const QString kAllGroups = QStringLiteral("ALL");

// The group an item stands for: its text, or for "ALL" the English name.
QString groupOf(const QTreeWidgetItem* item)
{
    // The current item can be null, and the empty name returned for it is ignored by ApplyGroup.
    if (!item)
        return {};
    const QVariant group = item->data(0, Qt::UserRole);
    return group.isValid() ? group.toString() : item->text(0);
}
} // namespace

CParGroup::CParGroup(QWidget* parent)
    : CParGroup(parameterDatabaseOfApp(), parent)
{}

CParGroup::CParGroup(platform::Database* db, QWidget* parent)
    : fw::View(parent)
    , m_pDB(db)
    , m_pList(new QTreeWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(1);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click applies the clicked item, also when it is already selected; the keyboard applies
    // the item it moves to.
    connect(m_pList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ApplyGroup(groupOf(item)); });
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && m_bFilled)
            ApplyGroup(groupOf(item));
    });
}

void CParGroup::OnCreate()
{
    if (auto* doc = qobject_cast<CParametersDoc*>(GetDocument()))
        doc->m_pParGroup = this;
}

void CParGroup::OnInitialUpdate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pList->setUpdatesEnabled(false);
    // Must be cleared before clear() and the fill, both of which can change the current item.
    m_bFilled = false;
    m_pList->clear();
    m_pList->setHeaderLabels({fw::TranslateText(QStringLiteral("Group"))});
    FillFromTable(QStringLiteral("Parameters Group"));
    m_pList->resizeColumnToContents(0);
    // The pane widens to show the longest group name in the font at hand.
    setMinimumWidth(m_pList->columnWidth(0) + 2 * m_pList->frameWidth());
    m_pList->setUpdatesEnabled(true);
    // "ALL" becomes current while m_bFilled is still false, so this selection does not call
    // ApplyGroup.
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0));
    m_bFilled = true;
    QApplication::restoreOverrideCursor();
}

void CParGroup::FillFromTable(const QString& table)
{
    // "ALL" is shown in the user's language and applied as "ALL".
    auto* all = new QTreeWidgetItem(QStringList{fw::TranslateText(kAllGroups)});
    all->setData(0, Qt::UserRole, kAllGroups);
    m_pList->insertTopLevelItem(0, all);
    parameters::ParametersApp* app = parameters::FindParametersApp();
    const int cap = app ? app->ListCap() : 200;
    int counter = 1;
    int loaded = 0;
    // Without a database the list still offers "ALL".
    if (!m_pDB)
        return;
    try {
        const auto rs = m_pDB->OpenRecordset(QStringLiteral("Select * From [") + table + QStringLiteral("]"));
        for (; !rs->IsEOF(); rs->MoveNext(), ++counter) {
            // Records past the cap are stepped over only to be counted. "ALL" takes one place:
            // with a cap of 200 and 250 records, 199 are loaded, the counter ends at 251 and the
            // message gets 199 and 250.
            if (counter >= cap)
                continue;
            ++loaded;
            for (int i = 0; i < rs->GetFieldCount(); ++i) {
                const QString text = VariantToText(rs->GetFieldValue(i));
                m_pList->insertTopLevelItem(m_pList->topLevelItemCount(),
                                            new QTreeWidgetItem(QStringList{text}));
            }
        }
    } catch (const platform::DaoException& exception) {
        // Items inserted before the failure stay in the list.
        ReportDaoException(exception);
    }
    if (counter >= cap) // the counter started at 1, for "ALL"
        fw::interaction().messageBox(CParametersView::LoadedRecordsText(loaded, counter - 1));
}

void CParGroup::ApplyGroup(const QString& group)
{
    if (group.isEmpty())
        return;
    if (!m_pParametersView)
        return;
    m_pParametersView->SelectGroup(group);
    // Hidden, not closed: the dialog object lives on and can be shown again.
    if (CParamEditDlg* dialog = m_pParametersView->GetEditDialog())
        dialog->hide();
}
