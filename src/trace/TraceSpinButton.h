#pragma once

#include <QWidget>

class QToolButton;

namespace trace {

// A pair of arrow buttons that steps a value up or down. Each press asks the owner first: the up
// arrow reports a delta of -1, the down arrow +1, and the owner takes or refuses the step.
class TraceSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TraceSpinButton(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    // Set *refuse to keep the value where it is.
    void deltaPos(int delta, bool* refuse);

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

} // namespace trace
