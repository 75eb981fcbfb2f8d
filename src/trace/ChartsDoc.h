#pragma once

#include "fw/Document.h"

// The chart document; it holds no data yet.
class CChartsDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CChartsDoc(QObject* parent = nullptr);
};
