#include "fw/FileDialogFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>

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

bool FileDialogFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            FitPlaces(*dialog);
    return QObject::eventFilter(watched, event);
}

} // namespace fw
