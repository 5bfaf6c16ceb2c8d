// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every failure Vindrosk reports to its user. The message is the exact text the
// user sees; callers never reword it.
#pragma once

#include <stdexcept>
#include <string>

class VindroskError : public std::runtime_error {
public:
    explicit VindroskError(const std::string& message) : std::runtime_error(message) { }
};
