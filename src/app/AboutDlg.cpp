/*
 * Fills the About dialog in two stages: the constructor creates the picture, the empty labels and
 * the OK button, and OnInitDialog() sets the texts by control id. The build number comes from the
 * application object, so it is read when the dialog opens.
 */
#include "app/AboutDlg.h"

#include "app/KPXApp.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

const char* const CAboutDlg::kSoftwareVersion = "3.0.1 (beta2)";

namespace {
const char* const kTrademarkLine = "Quintaver and Torvanite are trademarks of Vox.";
constexpr int kPictureSize = 48;
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : fw::Dialog(parent)
{
    fw::FormBuilder form(*this);
    QLabel* picture = form.AddLabel(res::IDC_ABOUT_PICTURE, QString());
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(kPictureSize));
    form.AddLabel(res::IDC_ABOUT_NAME, QString());
    form.AddLabel(res::IDC_ABOUT_VERSION, QString());
    form.AddLabel(res::IDC_ABOUT_TRADEMARK, QString());
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}});
}

bool CAboutDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    CKPXApp* application = GetKPXApp();
    // Without an application object the build stays empty and the version line reads "3.0.1
    // (beta2) ( Build  )".
    const QString build = application ? application->m_strBuild : QString();

    SetDlgItemText(res::IDC_ABOUT_NAME, QStringLiteral("Quintaver") + QStringLiteral(" Version"));
    setWindowTitle(fw::TranslateText(QStringLiteral("About Quintaver")));
    SetDlgItemText(res::IDC_ABOUT_VERSION, QString::fromLatin1(kSoftwareVersion) +
                                               QStringLiteral(" ( Build ") + build + QStringLiteral(" )"));
    SetDlgItemText(res::IDC_ABOUT_TRADEMARK, QString::fromLatin1(kTrademarkLine));
    // The translation pass runs last, when the labels already hold their texts.
    if (application)
        application->m_translator.TranslateWindow(this);
    return true;
}
