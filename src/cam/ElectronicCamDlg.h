#pragma once

#include "cam/CamDoc.h"
#include "cam/CamPropertySheet.h"
#include "cam/CamSheetPage.h"
#include "fw/Dialog.h"

#include <QPointer>

#include <memory>

class CCamProfile;
class CVSFlexGrid;
class QLineEdit;
class QPushButton;

namespace cam {
class CamHost;
}

// The Electronic Cam dialog: the profiles of the cam document in a list, with Add, Delete and Print,
// and the property sheet on the current profile. Every change lands in the document at once;
// Finish and Cancel only close the dialog.
class CElectronicCamDlg : public fw::Dialog, public cam::CamSheetOwner
{
    Q_OBJECT
public:
    enum Column { ColNumber = 0, ColType = 1, ColSize = 2 };

    // The document may be missing (no project): the dialog then shows nothing to edit.
    CElectronicCamDlg(CCamDoc* document, cam::CamHost* host, bool debug, QWidget* parent = nullptr);
    ~CElectronicCamDlg() override;

    // The profile, by its index in the document, that the dialog shows first (0 by default).
    void SetFirstProfile(int index) { m_nFirstProfile = index; }

    bool OnInitDialog() override;

    void OnAddProfile();
    void OnDeleteProfile();
    void OnPrint();
    // Makes the profile with the number current in the dialog and its pages.
    void SelectProfile(int number);
    // Inserts the profile sorted by number, as the document does.
    CCamProfile* AddProfile(int number, quint16 type, std::unique_ptr<CCamProfile> profile);

    CCamDoc* GetDocument() const { return m_pDocument; }
    CCamProfile* GetCurrentProfile() const { return m_pProfile; }
    CVSFlexGrid* GetProfileGrid() const { return m_pProfileGrid; }
    CCamPropertySheet& GetSheet() { return m_sheet; }

    // cam::CamSheetOwner
    void EnablePrint(bool enable) override;
    void ShowProfileSize(int size) override;
    void SetModified() override;
    bool IsDebug() const override { return m_bDebug; }
    QString DocumentFile() const override;

    // Finish and Cancel only close the dialog; the cam list then follows the profile shown last. Finish,
    // like showing another profile or adding one, takes a value still in a cell's editor first and stays
    // when the page refuses it, or when the user keeps a segment row that has no curve shape yet. Cancel
    // (and closing the window) drops a refused value instead of staying for it.
    void OnOK() override;
    void OnCancel() override;

private:
    void fillProfileGrid();
    void fillProfileRows();
    long rowOfNumber(int number) const;
    int numberInRow(long row) const;
    void enableEditing(bool enable);
    void onProfileCursorMoving(long oldRow, long oldCol, long newRow, long newCol, bool* cancel);
    void onProfileCursorMoved(long oldRow, long oldCol, long newRow, long newCol);
    void onProfileKeyUp(short* keyCode, short shift);
    void updateCamViews();
    bool leaveCurrentProfile();
    bool takeOpenEdits();
    void dropOpenEdits();
    bool leaveUnfinishedSegment();

    CVSFlexGrid* m_pProfileGrid = nullptr; // owned through the Qt parent
    QLineEdit* m_pNumber = nullptr;        // owned through the Qt parent
    QPushButton* m_pDelete = nullptr;      // owned through the Qt parent
    QPushButton* m_pPrint = nullptr;       // owned through the Qt parent
    CCamPropertySheet m_sheet;
    QPointer<CCamDoc> m_pDocument;
    CCamProfile* m_pProfile = nullptr;
    int m_nFirstProfile = 0;
    cam::CamHost* m_pHost = nullptr;
    bool m_bDebug = false;
};
