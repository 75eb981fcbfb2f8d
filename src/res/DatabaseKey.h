#pragma once

namespace res {

// Connect string of the parameter databases; the generator keys the files with the same password.
constexpr const char* kDatabaseConnect = ";PWD=Vq7r2";

// Key-derivation rounds of the parameter databases, set right after the key on every
// connection. The files are read-only catalogues whose password ships with the program,
// so the rounds buy no secrecy and a low count keeps start-up fast.
constexpr const char* kDatabaseKdfPragma = "PRAGMA kdf_iter = 256;";

} // namespace res
