#pragma once

#include "fw/PropertySheet.h"

// "Encoder Setting": an edit and the encoder output format. The motor wizard sheet holds one but
// never adds it, so it is never shown.
class CPageEncoder : public fw::PropertyPage
{
    Q_OBJECT
public:
    CPageEncoder();
};
