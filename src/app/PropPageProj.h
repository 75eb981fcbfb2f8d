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
// on a part shows its window (the project information as a modal dialog); a part without a window
// beeps. The page keeps the project's path and name.
class CPropPageProj : public QWidget
{
    Q_OBJECT
public:
    enum Part { Root = 0, Program, Parameters, Cam, ProjectInformation };
    static constexpr int PartRole = Qt::UserRole;

    explicit CPropPageProj(QWidget* parent = nullptr);

    // Rebuilds the tree for the project at the path (empty for a project without a file) and
    // keeps the path and the name.
    void UpdateProjectTree(const QString& path, const ProjectTreeWindows& windows);
    // Empties the tree and forgets the project (it was closed).
    void ClearProjectTree();
    QString GetProjectPath() const { return m_strProjectPath; }
    // The file name without folder and extension; "Untitled" for an empty path, empty before any project.
    QString GetProjectName() const { return m_strProjectName; }
    // The name of the project at the path.
    static QString ProjectNameOf(const QString& path);

    // The double click on the selected item.
    void OnDblClickTree();

    QTreeWidget* Tree() const { return m_pTree; }

signals:
    void DescriptionChanged(const QString& text);

private:
    void AddPart(QTreeWidgetItem* root, Part part, const QString& text, int image);
    void ShowPart(Part part);

    QTreeWidget* m_pTree;
    TreeImageList m_images;
    QString m_strProjectPath;
    QString m_strProjectName;
    std::array<QPointer<QWidget>, ProjectInformation + 1> m_windows; // by part
};
