#pragma once

#include "fw/Document.h"

// The cam document; it holds no data yet.
class CCamDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CCamDoc(QObject* parent = nullptr);
};
