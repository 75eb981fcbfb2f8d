#pragma once

#include "fw/View.h"

// The description pane of the parameters window: the description of the grid's current row.
class CParDescription : public fw::View
{
    Q_OBJECT
public:
    explicit CParDescription(QWidget* parent = nullptr);

    // Registers the pane in its document; call once the view is attached.
    void OnCreate();
    // The text shown: the "Description" cell of the grid's current row, or empty.
    QString CurrentDescription() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
