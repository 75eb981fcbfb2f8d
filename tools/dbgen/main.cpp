// qv_dbgen --out FILE [--key PASSWORD] file1.sql file2.sql ...
// Runs the SQL files in order into a new keyed database and puts it in place of FILE.
// The key defaults to the password of the program's connect string.
#include "DatabaseBuilder.h"
#include "res/DatabaseKey.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options
{
    std::string out;
    std::string key;
    std::vector<std::string> scripts;
};

std::string keyOfConnectString(std::string_view connect)
{
    constexpr std::string_view prefix = ";PWD=";
    return connect.starts_with(prefix) ? std::string(connect.substr(prefix.size())) : std::string();
}

std::optional<Options> parseArguments(int argc, char** argv)
{
    Options options;
    options.key = keyOfConnectString(res::kDatabaseConnect);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--out" || argument == "--key") {
            if (i + 1 >= argc)
                return std::nullopt;
            (argument == "--out" ? options.out : options.key) = argv[++i];
        } else if (argument.starts_with("--")) {
            return std::nullopt;
        } else {
            options.scripts.emplace_back(argument);
        }
    }
    if (options.out.empty() || options.scripts.empty())
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::cerr << "usage: qv_dbgen --out FILE [--key PASSWORD] file.sql...\n";
        return 2;
    }
    dbgen::DatabaseBuilder builder(options->out, options->key);
    bool ok = builder.begin();
    for (const std::string& script : options->scripts) {
        if (!ok)
            break;
        ok = builder.runScriptFile(script);
    }
    if (ok)
        ok = builder.commit();
    if (!ok) {
        std::cerr << "qv_dbgen: " << builder.error() << '\n';
        return 1;
    }
    return 0;
}
