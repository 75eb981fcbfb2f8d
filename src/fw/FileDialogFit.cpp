#include "fw/FileDialogFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace fw {

FileDialogFit* FileDialogFit::Install(QObject* parent)
{
    auto* filter = new FileDialogFit(parent);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(filter);
    return filter;
}

void FileDialogFit::FitPlaces(QFileDialog& dialog)
{
    // The names Qt gives the parts of its own dialog.
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!places || !splitter || splitter->count() != 2)
        return;
    const QScrollBar* bar = places->verticalScrollBar();
    const int needed = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                       (bar->isVisible() ? bar->sizeHint().width() : 0);
    const QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2 || sizes[0] >= needed)
        return;
    splitter->setSizes({needed, std::max(0, sizes[0] + sizes[1] - needed)});
}

namespace {

int titleWidth(const QTreeView& files, int section)
{
    const QHeaderView* header = files.header();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return QFontMetrics(header->font())
               .horizontalAdvance(files.model()->headerData(section, Qt::Horizontal).toString()) +
           2 * margin;
}

// The dialog's list of files (the name Qt gives it), with its model.
QTreeView* filesOf(QFileDialog& dialog)
{
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    return files && files->model() ? files : nullptr;
}

} // namespace

void FileDialogFit::FitColumns(QFileDialog& dialog)
{
    // Qt sizes the columns of its list of files to sample texts ("10/29/81 02:02PM"), not to their titles;
    // a column narrower than its title takes the room from the names, which Qt makes wide.
    QTreeView* files = filesOf(dialog);
    if (!files)
        return;
    QHeaderView* header = files->header();
    for (int section = 1; section < header->count(); ++section) {
        const int missing = titleWidth(*files, section) - header->sectionSize(section);
        const int spare = header->sectionSize(0) - titleWidth(*files, 0);
        if (header->isSectionHidden(section) || missing <= 0 || spare < missing)
            continue;
        header->resizeSection(section, header->sectionSize(section) + missing);
        header->resizeSection(0, header->sectionSize(0) - missing);
    }
    FitColumnsToWidth(files->viewport());
}

bool FileDialogFit::FitColumnsToWidth(QObject* viewport)
{
    auto* files = qobject_cast<QTreeView*>(viewport ? viewport->parent() : nullptr);
    if (!files || files->viewport() != viewport || files->objectName() != QLatin1String("treeView") ||
        !files->model() || !qobject_cast<QFileDialog*>(files->window()))
        return false;
    QHeaderView* header = files->header();
    const int excess = header->length() - files->viewport()->width();
    const int spare = header->sectionSize(0) - titleWidth(*files, 0);
    if (excess > 0 && spare > 0)
        header->resizeSection(0, header->sectionSize(0) - std::min(excess, spare));
    return true;
}

bool FileDialogFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            FitPlaces(*dialog);
            FitColumns(*dialog);
        }
    } else if (event->type() == QEvent::Resize) {
        // The list's scroll bar comes once the files are listed, and narrows the list.
        FitColumnsToWidth(watched);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace fw
