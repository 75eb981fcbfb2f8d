#pragma once

#include "fw/Dialog.h"

#include <functional>

// The wait window of a trace upload: "Uploading data .." and Cancel. Its start begins the upload;
// the view closes it when both buffers have arrived. OK and Cancel both only close it.
class CTraceUploadDlg : public fw::Dialog
{
    Q_OBJECT
public:
    // onStart runs when the dialog starts (the upload's first block read).
    explicit CTraceUploadDlg(std::function<void()> onStart, QWidget* parent = nullptr);

    bool OnInitDialog() override;

private:
    std::function<void()> m_onStart;
};
