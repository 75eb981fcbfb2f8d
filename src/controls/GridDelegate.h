#pragma once

#include <QStyledItemDelegate>

class CVSFlexGrid;
class QKeyEvent;

namespace controls {

// Draws the grid's cells (check boxes, cell buttons, owner drawing) and makes its editors:
// a line edit, or a combo box for a choice list. Committing is left to the grid.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(CVSFlexGrid* grid);

    // The choice list of the edit about to start.
    void setPendingList(const QString& list) { m_pendingList = list; }
    // Area of a cell's button within the cell's rectangle.
    static QRect cellButtonRect(const QRect& cell);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Text in an editor made by this delegate.
    static QString editorText(const QWidget* editor);
    static void setEditorText(QWidget* editor, const QString& text);
    // Index of the chosen item in a combo editor, -1 for typed text or a line edit.
    static int editorChoiceIndex(const QWidget* editor);
    // The key that opened the editor: the editor's text for a line or an editable list, the first
    // key of a search in a drop-down list.
    static void typeIntoEditor(QWidget* editor, QKeyEvent* key);
    // Whether the keys typed into a drop-down list (they search its items: the first that begins
    // with them, or the next one for a key typed again and again) name none of its items.
    static bool typedTextNamesNoItem(const QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool hasCellButton(const QModelIndex& index) const;
    bool filterEditorKey(QWidget* editor, QKeyEvent* event);

    CVSFlexGrid* m_grid;
    QString m_pendingList;
};

} // namespace controls
