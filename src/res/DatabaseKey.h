#pragma once

namespace res {

// Connect string of the parameter databases; the generator keys the files with the same password.
constexpr const char* kDatabaseConnect = ";PWD=Vq7r2";

} // namespace res
