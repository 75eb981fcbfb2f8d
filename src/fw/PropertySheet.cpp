/*
 * Runs a set of pages as one dialog, either behind tabs with OK and Cancel or as the steps of a
 * wizard. Button clicks go through PressButton to one method per step, which asks the active page
 * before it changes the page or ends the dialog. The page list, the tab bar and the stack keep the
 * same order, so one index serves all three. No page is active (index -1) until one is first
 * shown, and a page is initialised at that moment, not when it is added.
 */
#include "fw/PropertySheet.h"

#include "fw/Interaction.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace fw {

PropertyPage::PropertyPage(int templateId, const QString& caption)
    : m_templateId(templateId)
{
    // The window title doubles as the page's caption: AddPage copies it to the tab and updateTitle
    // to a wizard's title bar.
    setWindowTitle(caption);
}

bool PropertyPage::OnSetActive()
{
    return true;
}

bool PropertyPage::OnKillActive()
{
    // A false result keeps the page active, both in leaveActivePage and in wizardNext.
    return UpdateData(true);
}

int PropertyPage::OnWizardBack()
{
    return 0;
}

int PropertyPage::OnWizardNext()
{
    return 0;
}

bool PropertyPage::OnWizardFinish()
{
    return true;
}

bool PropertyPage::OnQueryCancel()
{
    return true;
}

void PropertyPage::OnOK() {}

void PropertyPage::OnCancel() {}

void PropertyPage::accept()
{
    // A page does not end itself: without a sheet Enter does nothing.
    if (m_sheet)
        m_sheet->pressDefault();
}

void PropertyPage::reject()
{
    if (m_sheet)
        m_sheet->reject();
}

PropertySheet::PropertySheet(const QString& caption, QWidget* parent, int selectPage)
    : Dialog(parent)
    , m_caption(caption)
    , m_startIndex(selectPage)
{
    setWindowTitle(caption);
    m_layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_stack = new QStackedWidget(this);
    m_layout->addWidget(m_tabs);
    m_layout->addWidget(m_stack, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    m_layout->addLayout(row);
    m_back = addButton(ID_WIZBACK, QStringLiteral("< &Back"));
    m_next = addButton(ID_WIZNEXT, QStringLiteral("&Next >"));
    m_finish = addButton(ID_WIZFINISH, QStringLiteral("Finish"));
    m_ok = addButton(IDOK, QStringLiteral("OK"));
    m_cancel = addButton(IDCANCEL, QStringLiteral("Cancel"));
    for (QPushButton* button : {m_back, m_next, m_finish, m_ok, m_cancel})
        row->addWidget(button);

    // Clicks take the same way as calls from code, so both obey the checks in PressButton.
    connect(m_back, &QPushButton::clicked, this, [this] { PressButton(PSBTN_BACK); });
    connect(m_next, &QPushButton::clicked, this, [this] { PressButton(PSBTN_NEXT); });
    connect(m_finish, &QPushButton::clicked, this, [this] { PressButton(PSBTN_FINISH); });
    connect(m_ok, &QPushButton::clicked, this, [this] { PressButton(PSBTN_OK); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { PressButton(PSBTN_CANCEL); });
    // The bar has already moved when this signal arrives, so a refused change must move it back;
    // the blocker keeps that from running the handler again.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index != m_activeIndex && !SetActivePage(index)) {
            const QSignalBlocker blocker(m_tabs);
            m_tabs->setCurrentIndex(m_activeIndex);
        }
    });
    updateButtons();
}

PropertySheet::~PropertySheet() = default;

QPushButton* PropertySheet::addButton(int id, const QString& text)
{
    auto* button = new QPushButton(text, this);
    // Otherwise the button with the focus would become the dialog's default and take Enter.
    button->setAutoDefault(false);
    RegisterControl(id, button);
    return button;
}

void PropertySheet::AddPage(PropertyPage* page)
{
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->m_sheet = this;
    // Drops the dialog's window flags, so that the page lies in the stack as a plain child widget.
    page->setWindowFlags(Qt::Widget);
    // The stack becomes the page's Qt parent. A page that is a member of the derived sheet is
    // destroyed before the stack and takes itself out of it.
    m_stack->addWidget(page);
    m_tabs->addTab(page->windowTitle());
    page->installEventFilter(this);
    // Must come after addTab: the first tab makes the bar emit currentChanged(0), and as
    // GetPage(0) is still null then, the page is not created while the sheet is being built.
    m_pages.push_back(page);
}

PropertyPage* PropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

int PropertySheet::GetPageIndex(const PropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[size_t(i)] == page)
            return i;
    }
    return -1;
}

bool PropertySheet::SetActivePage(int index)
{
    // The target is checked before the active page is asked to leave, so a bad index does not run
    // OnKillActive.
    if (!GetPage(index) || index == m_activeIndex)
        return false;
    if (!leaveActivePage())
        return false;
    showPage(index);
    return true;
}

bool PropertySheet::SetActivePage(PropertyPage* page)
{
    // A null or foreign page gives index -1, which is refused.
    return SetActivePage(GetPageIndex(page));
}

bool PropertySheet::leaveActivePage()
{
    PropertyPage* active = GetActivePage();
    return !active || !active->m_bCreated || active->OnKillActive();
}

// The index must name an existing page, which the callers check first. It does not ask the page
// being left; that has to be done before.
void PropertySheet::showPage(int index)
{
    PropertyPage* page = GetPage(index);
    if (!page->m_bCreated) {
        // Set before OnInitDialog, so that a nested call would not initialise the page twice.
        page->m_bCreated = true;
        page->OnInitDialog();
    }
    // Must precede updateTitle, which finds the page through this index.
    m_activeIndex = index;
    m_stack->setCurrentWidget(page);
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    updateTitle();
    page->OnSetActive();
}

// With duplicate template ids the first page wins; -1 means no such page, and the wizard steps
// then stay where they are.
int PropertySheet::pageIndexOfTemplate(int templateId) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[size_t(i)]->GetTemplateId() == templateId)
            return i;
    }
    return -1;
}

void PropertySheet::SetWizardMode()
{
    m_bWizard = true;
    updateButtons();
}

void PropertySheet::SetWizardButtons(unsigned flags)
{
    m_wizardButtons = flags;
    updateButtons();
}

void PropertySheet::SetFinishText(const QString& text)
{
    m_bFinishTextSet = true;
    m_finish->setText(text);
    updateButtons();
}

void PropertySheet::SetHeader(QWidget* header)
{
    if (!header)
        return;
    header->setParent(this);
    // Position 0 is above the tabs and above a header set earlier, which stays in place.
    m_layout->insertWidget(0, header);
    // A widget is hidden by setParent and has to be shown again.
    header->show();
}

bool PropertySheet::OnInitDialog()
{
    Dialog::OnInitDialog();
    updateButtons();
    // A page activated before the dialog runs is kept. A start index without a page falls back to
    // the first: with three pages, 5 shows page 0.
    if (m_activeIndex < 0 && GetPageCount() > 0)
        showPage(GetPage(m_startIndex) ? m_startIndex : 0);
    return true;
}

bool PropertySheet::PressButton(int button)
{
    switch (button) {
    case PSBTN_BACK:
        return m_bWizard && isUsable(m_back) && wizardBack();
    case PSBTN_NEXT:
        return m_bWizard && isUsable(m_next) && wizardNext();
    case PSBTN_FINISH:
        return m_bWizard && isUsable(m_finish) && wizardFinish();
    case PSBTN_OK:
        return !m_bWizard && okPressed();
    case PSBTN_CANCEL:
        return isUsable(m_cancel) && cancelPressed();
    default:
        return false;
    }
}

bool PropertySheet::wizardBack()
{
    PropertyPage* page = GetActivePage();
    if (!page)
        return false;
    const int answer = page->OnWizardBack();
    if (answer == -1)
        return false;
    // Answer 0 on page 2 leads to page 1; on page 0 it gives -1, which SetActivePage refuses.
    const int target = answer == 0 ? m_activeIndex - 1 : pageIndexOfTemplate(answer);
    return SetActivePage(target);
}

bool PropertySheet::wizardNext()
{
    PropertyPage* page = GetActivePage();
    if (!page || !page->OnKillActive())
        return false;
    const int answer = page->OnWizardNext();
    if (answer == -1)
        return false;
    const int target = answer == 0 ? m_activeIndex + 1 : pageIndexOfTemplate(answer);
    // Answer 0 on the last of three pages gives 3, which has no page, so the wizard stays;
    // OnKillActive has already run by then.
    if (!GetPage(target) || target == m_activeIndex)
        return false;
    // Calls showPage and not SetActivePage, which would run OnKillActive a second time.
    showPage(target);
    return true;
}

// Neither OnKillActive nor OnOK runs here, so a page that needs its controls' data must take it in
// OnWizardFinish.
bool PropertySheet::wizardFinish()
{
    PropertyPage* page = GetActivePage();
    if (!page || !page->OnWizardFinish())
        return false;
    EndDialog(ID_WIZFINISH);
    return true;
}

bool PropertySheet::okPressed()
{
    // Only the active page is asked; a page shown earlier was asked when the user left it.
    if (!leaveActivePage())
        return false;
    for (PropertyPage* page : m_pages) {
        // Pages that were never shown have not been initialised and are passed over.
        if (page->m_bCreated)
            page->OnOK();
    }
    EndDialog(IDOK);
    return true;
}

void PropertySheet::OnOK()
{
    pressDefault();
}

void PropertySheet::OnCancel()
{
    // Does not go through PressButton, so the state of the Cancel button plays no part.
    cancelPressed();
}

// Only the active page can refuse; after that every created page is told.
bool PropertySheet::cancelPressed()
{
    PropertyPage* page = GetActivePage();
    if (page && page->m_bCreated && !page->OnQueryCancel())
        return false;
    for (PropertyPage* created : m_pages) {
        if (created->m_bCreated)
            created->OnCancel();
    }
    EndDialog(IDCANCEL);
    return true;
}

bool PropertySheet::isUsable(const QPushButton* button)
{
    // Uses isHidden, not isVisible, so the answer also holds while the sheet itself is not on
    // screen.
    return !button->isHidden() && button->isEnabled();
}

// With PSWIZB_DISABLEDFINISH, Finish is shown but disabled, so Next is tried; that is hidden, and
// nothing happens.
void PropertySheet::pressDefault()
{
    if (!m_bWizard)
        PressButton(PSBTN_OK);
    else if (isUsable(m_finish))
        PressButton(PSBTN_FINISH);
    else
        PressButton(PSBTN_NEXT);
}

// Derives all button states from the mode, the flags and the finish text, so each setter only
// stores its value and calls this. Flags 0x5 (Back and Finish) show an enabled Finish in place of
// Next; 0x9 shows it disabled. A finish text overrides the flags: Back and Next go and Finish is
// enabled.
void PropertySheet::updateButtons()
{
    m_tabs->setVisible(!m_bWizard);
    m_ok->setVisible(!m_bWizard);
    const bool finishShown = m_bFinishTextSet || (m_wizardButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH));
    m_back->setVisible(m_bWizard && !m_bFinishTextSet);
    m_next->setVisible(m_bWizard && !finishShown);
    m_finish->setVisible(m_bWizard && finishShown);
    m_back->setEnabled(m_wizardButtons & PSWIZB_BACK);
    m_next->setEnabled(m_wizardButtons & PSWIZB_NEXT);
    m_finish->setEnabled(m_bFinishTextSet || (m_wizardButtons & PSWIZB_FINISH));
}

void PropertySheet::updateTitle()
{
    const PropertyPage* page = GetActivePage();
    const QString pageTitle = page ? page->windowTitle() : QString();
    if (page)
        m_tabs->setTabText(m_activeIndex, pageTitle);
    // A wizard page without a title leaves the sheet's own caption in place.
    setWindowTitle(m_bWizard && !pageTitle.isEmpty() ? pageTitle : m_caption);
}

bool PropertySheet::eventFilter(QObject* watched, QEvent* event)
{
    // AddPage installs this filter on each page. A title changed on an inactive page reaches its
    // tab when showPage next shows that page.
    if (event->type() == QEvent::WindowTitleChange && watched == GetActivePage())
        updateTitle();
    return Dialog::eventFilter(watched, event);
}

} // namespace fw
