// SPDX-License-Identifier: GPL-3.0-or-later
// Where vindrosk-cli writes its text: its lines to standard output, its messages to the error
// output. The program writes straight to the file descriptors (FileDescriptorOutput); the
// tests hand the log command a string stream instead.
#pragma once

#include <string_view>

class TextOutput {
public:
    virtual ~TextOutput() = default;

    /// Takes text on, to be sent now or at the next flush().
    virtual void write(std::string_view text) = 0;

    /// Sends what write() took on.
    /// @return false when any of the text taken on so far could not be written.
    [[nodiscard]] virtual bool flush() = 0;
};
