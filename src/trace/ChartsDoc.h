#pragma once

#include "fw/Document.h"

// The chart document: it holds no data of its own; the charts view keeps the trace.
class CChartsDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CChartsDoc(QObject* parent = nullptr);
};
