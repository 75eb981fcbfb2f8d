#pragma once

#include "app/TreeImageList.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class QTreeWidget;
class QTreeWidgetItem;

// The windows of an open project that its tree brings forward; nullptr for one that does not exist.
struct ProjectTreeWindows
{
    QPointer<QWidget> program;
    QPointer<QWidget> parameters;
    QPointer<QWidget> cam;
    QPointer<QWidget> projectInfo; // a dialog, run modally
};

// The workspace's Project page: the open project's name with its parts under it. A double click
// on a part shows its window (the project information is asked for, its owner shows it); a part
// without a window beeps.
class CPropPageProj : public QWidget
{
    Q_OBJECT
public:
    enum Part { Root = 0, Program, Parameters, Cam, ProjectInformation };
    static constexpr int PartRole = Qt::UserRole;

    explicit CPropPageProj(QWidget* parent = nullptr);

    // Rebuilds the tree for the project at the path (empty for a project without a file).
    void UpdateProjectTree(const QString& path, const ProjectTreeWindows& windows);
    // Empties the tree (the project was closed).
    void ClearProjectTree();
    // The name of the project at the path: the file name without folder and extension, "Untitled"
    // for an empty path.
    static QString ProjectNameOf(const QString& path);

    // The double click on the selected item.
    void OnDblClickTree();

    QTreeWidget* Tree() const { return m_pTree; }

signals:
    void DescriptionChanged(const QString& text);
    // The project information item was double-clicked.
    void ProjectInformationRequested();

private:
    void AddPart(QTreeWidgetItem* root, Part part, const QString& text, int image);
    void ShowPart(Part part);

    QTreeWidget* m_pTree;
    TreeImageList m_images;
    std::array<QPointer<QWidget>, ProjectInformation + 1> m_windows; // by part
};
