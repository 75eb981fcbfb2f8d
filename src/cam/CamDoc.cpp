#include "cam/CamDoc.h"

CCamDoc::CCamDoc(QObject* parent)
    : fw::Document(parent)
{}
