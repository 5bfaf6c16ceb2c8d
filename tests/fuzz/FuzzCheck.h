// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' assertion: a broken invariant prints what was expected and aborts, which
// libFuzzer reports as a crash and saves the input for. Unlike assert() it stays on in every
// build type.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

/// Aborts with the message when the condition does not hold.
/// @param[in] holds the invariant's value.
/// @param[in] what what the invariant says, printed on failure.
inline void FuzzRequire(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "Invariant broken: %s\n", what);
    std::abort();
}

/// The bytes libFuzzer hands a target, as text.
inline std::string_view FuzzText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Whether an error's message is the expected text, whole: a message shows its control bytes
/// as \xHH, so it holds no NUL at which what() would end early, nor any other control byte.
inline bool SameMessage(const std::exception& error, const std::string& expected) {
    const std::string_view message(error.what());
    for (const char c : message) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return message == expected;
}
