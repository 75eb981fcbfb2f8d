#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest print QString values in failure messages. The same definition
// stands in DatabaseTestFixture.h; the two must stay identical.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
