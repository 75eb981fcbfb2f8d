/*
 * Shows the wait window of an upload and runs the caller's start function once the window is set
 * up.
 */
#include "trace/TraceUploadDlg.h"

#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <utility>

namespace {
constexpr int kMessageId = 1000;
}

CTraceUploadDlg::CTraceUploadDlg(std::function<void()> onStart, QWidget* parent)
    : fw::Dialog(parent)
    , m_onStart(std::move(onStart))
{
    setProperty("dialogId", res::IDD_TRACE_UPLOAD);
    setWindowTitle(QStringLiteral("Trace"));
    fw::FormBuilder form(*this);
    form.AddLabel(kMessageId, QStringLiteral("Uploading data .."));
    form.AddButtonRow({{fw::IDCANCEL, QStringLiteral("Cancel")}});
}

bool CTraceUploadDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    fw::TranslateWindow(this);
    // Comes after the translation, so the callback meets a finished dialog; calling an empty
    // function would throw.
    if (m_onStart)
        m_onStart();
    return true;
}
