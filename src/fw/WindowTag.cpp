/*
 * Keeps the tag as a dynamic property, so a widget needs no special class to carry one, and
 * searches a widget tree for it.
 */
#include "fw/WindowTag.h"

#include <QVariant>
#include <QWidget>

namespace fw {

namespace {
constexpr const char* kTagProperty = "fwWindowTag";
}

void SetWindowTag(QWidget* window, const QString& tag)
{
    if (window)
        window->setProperty(kTagProperty, tag);
}

QString GetWindowTag(const QWidget* window)
{
    return window ? window->property(kTagProperty).toString() : QString();
}

QWidget* FindWindowByTag(QWidget* root, const QString& tag)
{
    // A widget without a tag reads back as empty, so an empty tag would match the first untagged
    // widget.
    if (!root || tag.isEmpty())
        return nullptr;
    if (GetWindowTag(root) == tag)
        return root;
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (GetWindowTag(child) == tag)
            return child;
    }
    return nullptr;
}

} // namespace fw
