#include "program/ProgramView.h"

CProgramView::CProgramView(QWidget* parent)
    : fw::View(parent)
{}
