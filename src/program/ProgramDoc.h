#pragma once

#include "fw/Document.h"

// The program document; it holds no data yet.
class CProgramDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CProgramDoc(QObject* parent = nullptr);
};
