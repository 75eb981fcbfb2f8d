#pragma once

#include "comm/ProgramLine.h"
#include "fw/Document.h"

#include <QList>

// The motion program: its lines in order.
class CProgramDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CProgramDoc(QObject* parent = nullptr);

    QList<CProgramLine> m_lines;
};
