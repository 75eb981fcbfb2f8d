#pragma once

#include "fw/Dialog.h"

#include <QString>

#include <vector>

class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace fw {

// Ids of a property sheet's own buttons (GetDlgItem finds them, with IDOK and IDCANCEL).
enum PropertySheetButtonId : int {
    ID_APPLY_NOW = 0x3021,
    ID_WIZBACK = 0x3023,
    ID_WIZNEXT = 0x3024,
    ID_WIZFINISH = 0x3025, // also what DoModal returns when a wizard ends with Finish
};

// Flags of PropertySheet::SetWizardButtons.
enum WizardButtonFlags : unsigned {
    PSWIZB_BACK = 0x1,
    PSWIZB_NEXT = 0x2,
    PSWIZB_FINISH = 0x4,
    PSWIZB_DISABLEDFINISH = 0x8,
};

// Buttons for PropertySheet::PressButton.
enum PropertySheetButton : int {
    PSBTN_BACK = 0,
    PSBTN_NEXT = 1,
    PSBTN_FINISH = 2,
    PSBTN_OK = 3,
    PSBTN_CANCEL = 5,
};

class PropertySheet;

// One page of a property sheet: a dialog without buttons of its own, built in its constructor
// like any fw::Dialog. The sheet creates it (runs OnInitDialog) the first time it is shown and
// keeps it until the sheet is destroyed.
class PropertyPage : public Dialog
{
    Q_OBJECT
public:
    explicit PropertyPage(int templateId, const QString& caption = {});

    int GetTemplateId() const { return m_templateId; }
    PropertySheet* GetParentSheet() const { return m_sheet; }
    // True once the page was created (its OnInitDialog has run).
    bool HasWindow() const { return m_bCreated; }

    // The page is about to show; false refuses it. The default returns true.
    virtual bool OnSetActive();
    // The page is about to be left; false keeps it. The default takes the controls' data.
    virtual bool OnKillActive();
    // Back and Next of a wizard: 0 goes to the page before or after, -1 stays, any other
    // value is the template id of the page to go to. The defaults return 0.
    virtual int OnWizardBack();
    virtual int OnWizardNext();
    // Finish of a wizard: false keeps the sheet open. The default returns true.
    virtual bool OnWizardFinish();
    // Cancel of the sheet: false keeps it open. The default returns true.
    virtual bool OnQueryCancel();
    // Notifications that the sheet ended with OK or Cancel; the defaults do nothing.
    void OnOK() override;
    void OnCancel() override;

    // Enter and Escape inside the page act on the sheet.
    void accept() override;
    void reject() override;

private:
    friend class PropertySheet;

    const int m_templateId;
    PropertySheet* m_sheet = nullptr;
    bool m_bCreated = false;
};

// A dialog of pages: tabs with OK and Cancel, or, in wizard mode, one page at a time with Back,
// Next, Finish and Cancel. The pages are usually members of the derived sheet, added in its
// constructor; the sheet does not own them.
//
// Wizard steps follow the system's property sheets: Next asks the page to be left
// (OnKillActive), then OnWizardNext picks the page; Back asks OnWizardBack first, then
// OnKillActive; Finish asks only OnWizardFinish and ends DoModal with ID_WIZFINISH.
class PropertySheet : public Dialog
{
    Q_OBJECT
public:
    explicit PropertySheet(const QString& caption = {}, QWidget* parent = nullptr, int selectPage = 0);
    ~PropertySheet() override;

    void AddPage(PropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    PropertyPage* GetPage(int index) const;
    int GetPageIndex(const PropertyPage* page) const;
    PropertyPage* GetActivePage() const { return GetPage(m_activeIndex); }
    int GetActiveIndex() const { return m_activeIndex; }
    // Leaves the active page (which may refuse) and shows the page; false when it did not change.
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage* page);

    void SetWizardMode();
    bool IsWizardMode() const { return m_bWizard; }
    // PSWIZB_* flags: Finish takes the place of Next when PSWIZB_FINISH or PSWIZB_DISABLEDFINISH
    // is given; Back and Next are enabled by their flags.
    void SetWizardButtons(unsigned flags);
    // Shows only Finish and Cancel from now on, Finish with this text.
    void SetFinishText(const QString& text);
    // Acts as if the button was pressed (nothing when it is hidden or disabled); true when the
    // step was taken.
    bool PressButton(int button);

    // A band across the top of the sheet, above the pages (a wizard's banner).
    void SetHeader(QWidget* header);

    // Creates and shows the page selected at construction.
    bool OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool leaveActivePage();
    void showPage(int index);
    int pageIndexOfTemplate(int templateId) const;
    bool wizardBack();
    bool wizardNext();
    bool wizardFinish();
    bool okPressed();
    bool cancelPressed();
    static bool isUsable(const QPushButton* button);
    void updateButtons();
    void updateTitle();
    void pressDefault();
    QPushButton* addButton(int id, const QString& text);

    friend class PropertyPage;

    std::vector<PropertyPage*> m_pages;
    QString m_caption;
    int m_startIndex = 0;
    int m_activeIndex = -1;
    bool m_bWizard = false;
    unsigned m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    bool m_bFinishTextSet = false;

    QVBoxLayout* m_layout = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace fw
