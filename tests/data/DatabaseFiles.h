/*
 * Names the generated database files once and gives each a path, a printed form and a test-name
 * part, so that parameterised suites can be instantiated straight from the array.
 */
#pragma once

#include "support/TestAppFolder.h"

#include <QString>

#include <ostream>

// The generated parameter databases, one per drive version, in the build's application folder.
struct DatabaseFile
{
    const char* name;
    int build;

    QString path() const { return TestAppFolder::buildAppFolder() + "/" + name; }
    bool hasVersion320Parameters() const { return build >= 320; }
};

inline constexpr DatabaseFile kDatabaseFiles[] = {
    {"Quintaver.mdb", 320},
    {"Quintaver_300.mdb", 300},
    {"Quintaver_291.mdb", 291},
};

inline void PrintTo(const DatabaseFile& file, std::ostream* out)
{
    *out << file.name;
}

inline std::string databaseTestName(const DatabaseFile& file)
{
    // GoogleTest accepts only letters, digits and underscores in test names, so the build number
    // is used and not the file name with its dot.
    return "Build" + std::to_string(file.build);
}
