/*
 * Both public functions set up the same Qt dialog and differ only in its mode: saving accepts a
 * name that does not exist yet, opening demands an existing file. The title and filter are
 * translated here, so callers pass them untranslated.
 */
#include "cam/CamFileDialog.h"

#include "fw/FileFolders.h"
#include "fw/Translation.h"

#include <QFileDialog>

namespace cam {

namespace {

QString choose(QWidget* parent, const FileChoice& choice, bool save)
{
    QFileDialog dialog(parent, fw::TranslateText(choice.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.suffix);
    dialog.setNameFilter(fw::TranslateText(choice.filter));
    return fw::RunFileDialog(dialog, choice.suffix);
}

} // namespace

QString ChooseFileToSave(QWidget* parent, const FileChoice& choice)
{
    return choose(parent, choice, true);
}

QString ChooseFileToOpen(QWidget* parent, const FileChoice& choice)
{
    return choose(parent, choice, false);
}

} // namespace cam
