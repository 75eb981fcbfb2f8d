#pragma once

#include "fw/PropertySheet.h"

class CCamProfile;
class CCamPropertySheet;

namespace cam {

// What the pages of the cam property sheet need of the dialog that holds the sheet.
class CamSheetOwner
{
public:
    virtual ~CamSheetOwner() = default;

    // The dialog's Print button follows the page shown.
    virtual void EnablePrint(bool enable) = 0;
    // The current profile's size changed: the profile list shows it.
    virtual void ShowProfileSize(int size) = 0;
    // Marks the project modified.
    virtual void SetModified() = 0;
    // The main frame's Debug setting.
    virtual bool IsDebug() const = 0;
    // The file the cam document is kept in (the project's); empty when it has none yet.
    virtual QString DocumentFile() const = 0;
};

// A page of the cam property sheet: it shows the sheet's current profile.
class CamSheetPage : public fw::PropertyPage
{
    Q_OBJECT
public:
    using fw::PropertyPage::PropertyPage;

    CCamPropertySheet* GetCamSheet() const;
    // The sheet's current profile; nullptr when none (or outside a sheet).
    CCamProfile* GetProfile() const;
    // The dialog that holds the sheet; nullptr outside one.
    CamSheetOwner* GetOwner() const;
};

} // namespace cam
