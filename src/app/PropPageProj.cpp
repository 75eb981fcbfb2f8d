/*
 * Fills the project tree and turns a double click on an item into showing the matching window.
 * UpdateProjectTree stores the windows and gives each item its Part value; OnDblClickTree reads
 * that value back and uses it as the index into m_windows before ShowPart brings the window
 * forward. The tree items and m_windows belong together, so both are replaced in UpdateProjectTree
 * and both emptied in ClearProjectTree.
 */
#include "app/PropPageProj.h"

#include "fw/ChildFrame.h"
#include "fw/Interaction.h"
#include "fw/ShowWindow.h"
#include "res/ResourceIds.h"

#include <QFileInfo>
#include <QTreeWidget>

namespace {
const QString kUntitled = QStringLiteral("Untitled");
}

CPropPageProj::CPropPageProj(QWidget* parent)
    : QWidget(parent)
    , m_pTree(CreatePageTree(this, res::IDC_PROJECT_TREE))
    , m_images(res::IDB_PROJECT_TREE)
{
    setObjectName(QStringLiteral("Project"));
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this] { OnDblClickTree(); });
    // The item is null when the tree loses its current item; the last description then stays.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            emit DescriptionChanged(item->text(0));
    });
}

QString CPropPageProj::ProjectNameOf(const QString& path)
{
    // Only the last extension is cut: "part.v2.prj" gives "part.v2". A file name such as ".prj"
    // has an empty base name and also becomes "Untitled".
    const QString name = QFileInfo(path).completeBaseName();
    return name.isEmpty() ? kUntitled : name;
}

void CPropPageProj::UpdateProjectTree(const QString& path, const ProjectTreeWindows& windows)
{
    m_pTree->clear();
    // The order must follow the Part values, which index this array; slot 0 is Root, which has no
    // window.
    m_windows = {nullptr, windows.program, windows.parameters, windows.cam, windows.projectInfo};

    auto* root = new QTreeWidgetItem(m_pTree, {ProjectNameOf(path)});
    root->setData(0, PartRole, Root);
    root->setIcon(0, m_images.Icon(0, 1));
    // The part names are not translated.
    AddPart(root, Program, QStringLiteral("Program "), 2);
    AddPart(root, Parameters, QStringLiteral("Parameters "), 6);
    AddPart(root, Cam, QStringLiteral("Cam "), 8);
    AddPart(root, ProjectInformation, QStringLiteral("Project Information "), 10);
    root->setExpanded(true);
}

void CPropPageProj::ClearProjectTree()
{
    m_pTree->clear();
    m_windows = {};
}

void CPropPageProj::AddPart(QTreeWidgetItem* root, Part part, const QString& text, int image)
{
    auto* item = new QTreeWidgetItem(root, {text});
    item->setData(0, PartRole, part);
    // The selected picture follows the normal one in the strip: Program, with image 2, uses 2 and
    // 3.
    item->setIcon(0, m_images.Icon(image, image + 1));
}

void CPropPageProj::OnDblClickTree()
{
    const QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item)
        return;
    // An item without a stored part reads as 0, which is Root, and is ignored; the upper check
    // keeps the index inside m_windows.
    const auto part = Part(item->data(0, PartRole).toInt());
    if (part == Root || part > ProjectInformation)
        return;
    // A window that was missing when the tree was built, or has gone since, only beeps.
    if (!m_windows[part]) {
        fw::MessageBeep();
        return;
    }
    ShowPart(part);
}

void CPropPageProj::ShowPart(Part part)
{
    // Must not be null here; OnDblClickTree has checked it.
    QWidget* window = m_windows[part];
    if (part == ProjectInformation) {
        emit ProjectInformationRequested();
        return;
    }
    if (auto* frame = qobject_cast<fw::ChildFrame*>(window)) {
        frame->raise();
        frame->ActivateFrame(fw::SW_SHOWNORMAL);
        return;
    }
    window->raise();
    fw::ShowWindow(window, fw::SW_SHOWNORMAL);
}
