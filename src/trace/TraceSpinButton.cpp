/*
 * Stacks two arrow buttons that repeat while held and turns each click into a deltaPos signal.
 */
#include "trace/TraceSpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace trace {

TraceSpinButton::TraceSpinButton(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] {
        // A receiver must set the flag during the emit, as it lives only in this call; the widget
        // holds no value to change itself.
        bool refuse = false;
        emit deltaPos(-1, &refuse);
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        bool refuse = false;
        emit deltaPos(1, &refuse);
    });
}

} // namespace trace
