#pragma once

// Commands of the catalogue of build 320 that the suites send.
inline constexpr int kServoCommand = 69;
inline constexpr int kHomeCommand = 130;
