// SPDX-License-Identifier: GPL-3.0-or-later
// A TextOutput that keeps what it is given in a string, for tests of the log command.
#pragma once

#include "cli/TextOutput.h"

#include <string>
#include <string_view>

class StringOutput final : public TextOutput {
public:
    void write(std::string_view piece) override { text += piece; }
    bool flush() override { return true; }
    std::string text;
};
