#pragma once

// What a user would see wrong in a window as it is laid out: a control outside its parent, a text
// cut or elided (labels, buttons, choices, tabs, headers, cells), two controls on top of each other,
// a window larger than the screen. Measured with each control's own font.
#include "controls/Chart2D.h"
#include "support/TextFits.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

#include <functional>

namespace layoutfaults {

inline QString nameOf(const QWidget& widget)
{
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (const QVariant id = widget.property("controlId"); id.isValid())
        name += u'#' + id.toString();
    else if (!widget.objectName().isEmpty())
        name += u' ' + widget.objectName();
    return name;
}

inline QString describe(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Widgets whose children Qt places itself (scroll bars, a spin box's editor, a tab widget's bar).
inline bool placesItsOwnParts(const QWidget& widget)
{
    return qobject_cast<const QAbstractScrollArea*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QTabWidget*>(&widget) ||
           qobject_cast<const QToolBar*>(&widget) || qobject_cast<const QMdiSubWindow*>(&widget) ||
           qobject_cast<const QScrollBar*>(&widget) || qobject_cast<const QTabBar*>(&widget);
}

// Widgets drawn around others: a group box, a frame, a stack of pages, a picture without text.
inline bool isContainer(const QWidget& widget)
{
    if (qobject_cast<const QGroupBox*>(&widget) || qobject_cast<const QStackedWidget*>(&widget) ||
        qobject_cast<const QTabWidget*>(&widget) || qobject_cast<const QSplitter*>(&widget))
        return true;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text().isEmpty();
    const QString className = QString::fromLatin1(widget.metaObject()->className());
    return className == u"QFrame" || className == u"QWidget";
}

// The controls the window shows: visible descendants, without the parts Qt places inside its own
// composite widgets and without the contents of item views (cells are checked as cells).
inline QList<QWidget*> shownControls(const QWidget& window)
{
    QList<QWidget*> controls;
    std::function<void(const QWidget&)> visit = [&](const QWidget& parent) {
        for (QObject* child : parent.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow() || !widget->isVisible())
                continue;
            controls << widget;
            if (const auto* table = qobject_cast<QTableView*>(widget))
                controls << table->horizontalHeader() << table->verticalHeader();
            else if (const auto* tree = qobject_cast<QTreeView*>(widget))
                controls << tree->header();
            // Windows in the client area are windows of their own.
            if (!qobject_cast<QAbstractItemView*>(widget) && !qobject_cast<QComboBox*>(widget) &&
                !qobject_cast<QAbstractSpinBox*>(widget) && !qobject_cast<QMdiArea*>(widget))
                visit(*widget);
        }
    };
    visit(window);
    controls.removeIf([](const QWidget* control) { return !control->isVisible(); });
    return controls;
}

// Parts of a scroll area (its viewport, bars and what scrolls in it) may lie outside what is shown.
inline bool scrolls(const QWidget& control)
{
    const QWidget* parent = control.parentWidget();
    if (!parent)
        return false;
    if (qobject_cast<const QAbstractScrollArea*>(parent))
        return true;
    const QWidget* grandParent = parent->parentWidget();
    return grandParent && qobject_cast<const QAbstractScrollArea*>(grandParent) &&
           static_cast<const QAbstractScrollArea*>(grandParent)->viewport() == parent;
}

inline void outsideParent(const QWidget& control, QStringList& faults)
{
    const QWidget* parent = control.parentWidget();
    if (!parent || scrolls(control) || placesItsOwnParts(*parent))
        return;
    if (!parent->rect().contains(control.geometry()))
        faults << nameOf(control) + " " + describe(control.geometry()) + " lies outside " + nameOf(*parent) +
                      " " + describe(parent->rect());
}

inline void overlapping(const QWidget& parent, QStringList& faults)
{
    if (placesItsOwnParts(parent))
        return;
    QList<const QWidget*> siblings;
    for (QObject* child : parent.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible() && !widget->geometry().isEmpty() &&
            !qobject_cast<const QSplitterHandle*>(widget) && !qobject_cast<const QSizeGrip*>(widget))
            siblings << widget;
    }
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        for (qsizetype j = i + 1; j < siblings.size(); ++j) {
            const QRect a = siblings[i]->geometry();
            const QRect b = siblings[j]->geometry();
            if (!a.intersects(b))
                continue;
            if ((a.contains(b) && isContainer(*siblings[i])) || (b.contains(a) && isContainer(*siblings[j])))
                continue;
            faults << nameOf(*siblings[i]) + " " + describe(a) + " overlaps " + nameOf(*siblings[j]) + " " +
                          describe(b);
        }
    }
}

// A choice of a drop-down list shown whole in its field.
inline ::testing::AssertionResult choiceShowsWhole(const QComboBox& combo)
{
    if (combo.isEditable())
        return ::testing::AssertionSuccess();
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.currentText = combo.currentText();
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    return textfits::fits(combo.currentText(),
                          QFontMetrics(combo.font()).horizontalAdvance(combo.currentText()), field.width());
}

// Every tab whole and inside its bar (not elided, not behind the scroll buttons).
inline void tabsShowWhole(const QTabBar& tabs, QStringList& faults)
{
    const QFontMetrics metrics(tabs.font());
    const int padding = tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect tab = tabs.tabRect(i);
        const QString text = QString(tabs.tabText(i)).remove(u'&');
        if (!tabs.rect().contains(tab))
            faults << "tab \"" + text + "\" lies outside its bar";
        else if (const auto result =
                     textfits::fits(text, metrics.horizontalAdvance(text) + padding, tab.width());
                 !result)
            faults << "tab " + QString::fromStdString(result.message());
    }
}

inline void headerShowsWhole(const QHeaderView& header, QStringList& faults)
{
    const QAbstractItemModel* model = header.model();
    if (!model)
        return;
    const QFontMetrics metrics(header.font());
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section) || header.sectionSize(section) == 0)
            continue;
        const QString text = model->headerData(section, header.orientation(), Qt::DisplayRole).toString();
        const int needed =
            header.orientation() == Qt::Horizontal ? textfits::widestLine(metrics, text) : metrics.height();
        const int available = header.orientation() == Qt::Horizontal ? header.sectionSize(section)
                                                                     : header.sectionSize(section) + margin;
        if (const auto result = textfits::fits(text, needed + 2 * margin, available); !result)
            faults << "header " + QString::fromStdString(result.message());
    }
}

// The width a cell's text needs with its picture and check box, between the margins the style keeps.
inline int cellNeeds(const QAbstractItemView& view, const QModelIndex& index)
{
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : view.font());
    const QStyle* style = view.style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const QString text = index.data(Qt::DisplayRole).toString();
    int needed = text.isEmpty() ? 0 : textfits::widestLine(metrics, text) + 2 * margin;
    if (!index.data(Qt::DecorationRole).isNull())
        needed += view.iconSize().isValid() ? view.iconSize().width() + 2 * margin
                                            : style->pixelMetric(QStyle::PM_SmallIconSize) + 2 * margin;
    if (index.data(Qt::CheckStateRole).isValid())
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &view) + 2 * margin;
    return needed;
}

// A view that breaks a cell's text into lines at its spaces.
inline bool wrapsWords(const QAbstractItemView& view)
{
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return table->wordWrap();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return tree->wordWrap();
    return false;
}

// A text broken into lines at its spaces within the cell's width, each word whole and the lines
// within the cell's height.
inline ::testing::AssertionResult wrappedTextFits(const QAbstractItemView& view, const QModelIndex& index,
                                                  const QRect& cell)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : view.font());
    const int margins = cellNeeds(view, index) - (text.isEmpty() ? 0 : textfits::widestLine(metrics, text));
    int widestWord = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widestWord = qMax(widestWord, metrics.horizontalAdvance(word));
    if (auto result = textfits::fits(text, widestWord + margins, cell.width()); !result)
        return result;
    const int lines =
        metrics.boundingRect(QRect(0, 0, cell.width() - margins, 1 << 20), Qt::TextWordWrap, text).height();
    if (lines <= cell.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << '"' << text.toStdString() << "\" needs " << lines << " px in height, has " << cell.height();
}

// A column the user can widen by its header (a visible header with an interactive section).
inline bool userWidens(const QAbstractItemView& view, int column)
{
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        header = table->horizontalHeader();
    else if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        header = tree->header();
    return header && header->isVisible() && header->sectionResizeMode(column) == QHeaderView::Interactive;
}

// Cells in sight: in a column the user cannot widen each text whole, and a cell past the view's edge
// only where the view scrolls to it.
inline void cellsShowWhole(const QAbstractItemView& view, QStringList& faults)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const QRect shown = view.viewport()->rect();
    const bool scrollsSideways = view.horizontalScrollBar()->isVisible();
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QRect cell = view.visualRect(index);
                if (cell.isEmpty() || !cell.intersects(shown))
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (cell.right() > shown.right() && !scrollsSideways)
                    faults << "cell \"" + text + "\" is cut by the edge of " + nameOf(view);
                else if (userWidens(view, column))
                    continue;
                else if (const auto result = wrapsWords(view)
                                                 ? wrappedTextFits(view, index, cell)
                                                 : textfits::fits(text, cellNeeds(view, index), cell.width());
                         !result)
                    faults << "cell " + QString::fromStdString(result.message());
            }
            const QModelIndex first = model->index(row, 0, parent);
            if (tree && tree->isExpanded(first))
                visit(first);
        }
    };
    visit(view.rootIndex());
}

inline void textsShowWhole(const QWidget& control, QStringList& faults)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control); edit && !edit->isReadOnly())
        return; // what the user types may scroll
    if (const auto result = textfits::ShowsWhole(control); !result)
        faults << nameOf(control) + ": " + QString::fromStdString(result.message());
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        if (const auto result = choiceShowsWhole(*combo); !result)
            faults << nameOf(control) + ": " + QString::fromStdString(result.message());
    if (const auto* tabs = qobject_cast<const QTabBar*>(&control))
        tabsShowWhole(*tabs, faults);
    if (const auto* header = qobject_cast<const QHeaderView*>(&control))
        headerShowsWhole(*header, faults);
    else if (const auto* view = qobject_cast<const QAbstractItemView*>(&control))
        cellsShowWhole(*view, faults);
}

// A window with its frame and a caption inside the screen; a window inside another (the main
// frame's client area) inside that.
inline void fitsScreen(const QWidget& window, const QRect& screen, QStringList& faults)
{
    if (!window.isWindow()) {
        const QWidget* placed = window.parentWidget() && qobject_cast<QMdiSubWindow*>(window.parentWidget())
                                    ? window.parentWidget()
                                    : &window;
        const QWidget* area = placed->parentWidget();
        if (area && !area->rect().contains(placed->geometry()))
            faults << "the window " + describe(placed->geometry()) + " lies outside " + nameOf(*area) + " " +
                          describe(area->rect());
        return;
    }
    QRect framed = window.frameGeometry();
    // A platform without decorations still needs room for the caption a desktop puts on top.
    const int caption = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    if (window.geometry().top() - framed.top() < caption)
        framed.setTop(window.geometry().top() - caption);
    if (!window.isMaximized() && !screen.contains(framed))
        faults << "the window " + describe(framed) + " does not fit the screen " + describe(screen);
}

// A chart's header drawn above the chart's area (where its legend and plot lie), in the header's font.
inline void chartHeaderClearsArea(const CChart2D& chart, QStringList& faults)
{
    const CChartTitle header = chart.GetTitle1();
    const QString text = header.GetText().GetText();
    if (text.isEmpty())
        return;
    QFont font(header.GetFont().GetName());
    font.setPointSizeF(header.GetFont().GetSize());
    font.setBold(header.GetFont().GetBold());
    constexpr int kTop = 2; // where the header's first line starts
    const int bottom =
        kTop + QFontMetrics(font)
                   .boundingRect(QRect(0, 0, chart.width(), 1 << 20), Qt::AlignHCenter | Qt::AlignTop, text)
                   .height();
    const long areaTop = chart.GetChartArea().GetLocation().GetTop().GetValue();
    if (bottom > areaTop)
        faults << nameOf(chart) + ": the header \"" + text + "\" reaches " + QString::number(bottom) +
                      " px, into the chart's area from " + QString::number(areaTop);
}

// A tool bar with every button in sight: none behind the overflow button Qt adds where they do not fit.
inline void toolBarShowsEveryButton(const QToolBar& bar, QStringList& faults)
{
    const auto* overflow = bar.findChild<const QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
    if (!overflow || !overflow->isVisible())
        return;
    QStringList hidden;
    for (QAction* action : bar.actions()) {
        const QWidget* button = bar.widgetForAction(action);
        if (!action->isSeparator() && action->isVisible() && (!button || !button->isVisible()))
            hidden << QString(action->text()).remove(u'&');
    }
    faults << nameOf(bar) + " hides behind its overflow button: " + hidden.join(u", ");
}

// The room the window could still take on the screen (beside its frame), or in the area it lies in.
inline int roomToWiden(const QWidget& window, const QRect& screen)
{
    if (window.isWindow())
        return window.isMaximized() ? 0 : screen.width() - window.frameGeometry().width();
    const QWidget* placed = window.parentWidget() && qobject_cast<QMdiSubWindow*>(window.parentWidget())
                                ? window.parentWidget()
                                : &window;
    const QWidget* area = placed->parentWidget();
    return area ? area->width() - placed->width() : 0;
}

// Columns that hide behind a view's scroll bar although the window could widen enough to show them all.
inline void columnsBehindScrollBar(const QWidget& window, const QRect& screen, QStringList& faults)
{
    const int room = roomToWiden(window, screen);
    for (const QWidget* control : shownControls(window)) {
        const auto* view = qobject_cast<const QAbstractItemView*>(control);
        if (!view || !view->horizontalScrollBar()->isVisible())
            continue;
        const QHeaderView* header = nullptr;
        if (const auto* table = qobject_cast<const QTableView*>(view))
            header = table->horizontalHeader();
        else if (const auto* tree = qobject_cast<const QTreeView*>(view))
            header = tree->header();
        if (!header)
            continue;
        // Shown whole, the bar would go and give its height back; the width the columns lack is what counts.
        const int hidden = header->length() - view->viewport()->width();
        if (hidden > 0 && hidden <= room)
            faults << "the columns of " + nameOf(*view) + " hide " + QString::number(hidden) +
                          " px behind its scroll bar; the window has room for them";
    }
}

// Every fault of the window as it is shown now.
inline QStringList Find(const QWidget& window, const QRect& screen)
{
    QStringList faults;
    fitsScreen(window, screen, faults);
    overlapping(window, faults);
    columnsBehindScrollBar(window, screen, faults);
    for (const QWidget* control : shownControls(window)) {
        outsideParent(*control, faults);
        overlapping(*control, faults);
        textsShowWhole(*control, faults);
        if (const auto* chart = qobject_cast<const CChart2D*>(control))
            chartHeaderClearsArea(*chart, faults);
        if (const auto* bar = qobject_cast<const QToolBar*>(control))
            toolBarShowsEveryButton(*bar, faults);
    }
    return faults;
}

} // namespace layoutfaults
