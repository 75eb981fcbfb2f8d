/*
 * Runs the open and save dialogs of the trace windows through one shared setup. Saving adds its
 * own question before an existing file is replaced, while opening returns the dialog's result
 * directly.
 */
#include "trace/TraceFileDialog.h"

#include "fw/FileFolders.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QFileDialog>
#include <QFileInfo>

namespace trace {

namespace {

QString runFileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                      QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, fw::TranslateText(title), QString(), fw::TranslateText(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's own overwrite prompt is off because RunSaveFileDialog asks; with both, the user would
    // be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    return fw::RunFileDialog(dialog, suffix);
}

} // namespace

QString RunSaveFileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& suffix)
{
    const QString path = runFileDialog(parent, title, filter, suffix, QFileDialog::AcceptSave);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return path;
    // The name is inserted after translation, so the lookup key stays the fixed text with "%1".
    const QString question =
        fw::TranslateText(QStringLiteral("%1 already exists.\nDo you want to replace it?"))
            .arg(QFileInfo(path).fileName());
    // Declining returns an empty text, which callers cannot tell from a cancelled dialog.
    return fw::MessageBox(question, title, fw::MB_YESNO | fw::MB_ICONWARNING) == fw::IDYES ? path : QString();
}

QString RunOpenFileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& suffix)
{
    return runFileDialog(parent, title, filter, suffix, QFileDialog::AcceptOpen);
}

} // namespace trace
