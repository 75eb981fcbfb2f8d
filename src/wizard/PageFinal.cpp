/*
 * Ends the wizard: shows a picture and, on Finish, has the sheet apply the pages.
 */
#include "wizard/PageFinal.h"

#include "fw/FormBuilder.h"
#include "res/ResourceIds.h"
#include "wizard/WizSheet.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

using namespace res;

namespace {

// The page's picture, when the program's resources hold it.
QPixmap finalPicture()
{
    const QString path = QStringLiteral(":/BMP/%1").arg(IDB_WIZ_FINAL);
    // Without the resource the pixmap is null and the label stays blank.
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

} // namespace

CPageFinal::CPageFinal(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_FINAL, {QStringLiteral("Final"), QString()})
{
    fw::FormBuilder form(*this);
    QLabel* picture = form.AddLabel(0, {});
    picture->setPixmap(finalPicture());
}

bool CPageFinal::OnSetActive()
{
    ShowBanner();
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

bool CPageFinal::OnWizardFinish()
{
    // The pages' choices are applied before true is returned to end the wizard.
    Sheet().ApplyPages();
    return true;
}
