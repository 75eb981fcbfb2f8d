#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

// After a set-up step whose fatal failure leaves nothing to test (no drive, no program): ends the test
// with an exception instead of letting it go on into a crash that would end the process's other cases.
inline void EndTestOnFatalFailure(const char* what)
{
    if (::testing::Test::HasFatalFailure())
        throw std::runtime_error(what);
}
