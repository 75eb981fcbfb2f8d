/*
 * Constructs the chart document by handing its parent to fw::Document.
 */
#include "trace/ChartsDoc.h"

CChartsDoc::CChartsDoc(QObject* parent)
    : fw::Document(parent)
{}
