#include "parameters/ParametersView.h"

CParametersView::CParametersView(QWidget* parent)
    : fw::View(parent)
{}
