#include "program/ProgramDoc.h"

CProgramDoc::CProgramDoc(QObject* parent)
    : fw::Document(parent)
{}
