#pragma once

#include "fw/Document.h"

// The parameters document; it holds no data yet.
class CParametersDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CParametersDoc(QObject* parent = nullptr);
};
