#include "cam/CamView.h"

CCamView::CCamView(QWidget* parent)
    : fw::View(parent)
{}
