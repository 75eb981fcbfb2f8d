#pragma once

#include "fw/MiniFrame.h"

#include <QTabWidget>

#include <functional>

class CPropPageCmnd;
class CPropPageProj;
class CProgramLine;
namespace fw {
class Splitter;
}

// The two-page sheet of the workspace: page 0 the Project page, page 1 the Command page.
class CPropSheet : public QTabWidget
{
    Q_OBJECT
public:
    explicit CPropSheet(QWidget* parent = nullptr);

    void SetActivePage(int page) { setCurrentIndex(page); }
    int GetActiveIndex() const { return currentIndex(); }
    CPropPageProj* ProjectPage() const { return m_pProjectPage; }
    CPropPageCmnd* CommandPage() const { return m_pCommandPage; }

private:
    CPropPageProj* m_pProjectPage;
    CPropPageCmnd* m_pCommandPage;
};

// The lower pane of the workspace: the description of the selected tree item.
class CWorkSpaceText : public QWidget
{
    Q_OBJECT
public:
    explicit CWorkSpaceText(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return m_strText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strText;
};

// The floating workspace window inside the MDI client area: the sheet with the project and command
// trees above, the description of the selected item below. Closing it hides it; it lives as long
// as the main frame. The panes are built when the window is first shown or its pages first asked for.
class CWorkspaceFrame : public fw::MiniFrame
{
    Q_OBJECT
public:
    static constexpr int kProjectPage = 0;
    static constexpr int kCommandPage = 1;

    explicit CWorkspaceFrame(QWidget* parent = nullptr);

    // Makes the window with its title and rectangle inside parent; false when it cannot.
    bool Create(const QString& title, const QRect& rect, QWidget* parent);
    // Builds the panes and the sheet, once; false when the splitter cannot be made.
    bool OnCreateClient();
    bool HasClient() const { return m_pSplitter != nullptr; }

    // The sheet and its pages, built on first use.
    CPropSheet* Sheet();
    CPropPageProj* ProjectPage();
    CPropPageCmnd* CommandPage();
    QString Description() const;

    void setVisible(bool visible) override;

    // Edits a command chosen on the Command page (op-code, no program line). Set by the main frame.
    std::function<void(int opCode, CProgramLine* line)> m_fnEditCommand;

signals:
    // The Project Information item of the project tree was opened.
    void ProjectInformationRequested();

private:
    void SetDescription(const QString& text);

    fw::Splitter* m_pSplitter = nullptr;
    CPropSheet* m_pSheet = nullptr;
    CWorkSpaceText* m_pText = nullptr;
};
