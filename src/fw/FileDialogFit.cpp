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

void FileDialogFit::FitColumns(QFileDialog& dialog)
{
    // Qt sizes the columns of its list of files to sample texts ("10/29/81 02:02PM"), not to their titles;
    // a column narrower than its title takes the room from the names, which Qt makes wide.
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files || !files->model())
        return;
    QHeaderView* header = files->header();
    const QFontMetrics metrics(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const auto titleWidth = [&](int section) {
        return metrics.horizontalAdvance(files->model()->headerData(section, Qt::Horizontal).toString()) +
               2 * margin;
    };
    for (int section = 1; section < header->count(); ++section) {
        const int missing = titleWidth(section) - header->sectionSize(section);
        const int spare = header->sectionSize(0) - titleWidth(0);
        if (header->isSectionHidden(section) || missing <= 0 || spare < missing)
            continue;
        header->resizeSection(section, header->sectionSize(section) + missing);
        header->resizeSection(0, header->sectionSize(0) - missing);
    }
}

bool FileDialogFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            FitPlaces(*dialog);
            FitColumns(*dialog);
        }
    return QObject::eventFilter(watched, event);
}

} // namespace fw
