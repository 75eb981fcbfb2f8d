#include "parameters/ParametersDoc.h"

CParametersDoc::CParametersDoc(QObject* parent)
    : fw::Document(parent)
{}
