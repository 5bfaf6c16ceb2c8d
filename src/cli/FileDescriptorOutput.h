// SPDX-License-Identifier: GPL-3.0-or-later
// Text output to an open file descriptor, collected in a buffer and sent with write(2). It
// stands where std::cout and std::cerr would: the streams' start (the locale and its facets)
// costs a short run of vindrosk-cli about 0.1 ms, a sixth of its time.
#pragma once

#include "cli/TextOutput.h"

#include <string>

class FileDescriptorOutput final : public TextOutput {
public:
    /// @param[in] fileDescriptor an open descriptor, not closed by this object.
    explicit FileDescriptorOutput(int fileDescriptor);
    /// Sends what is left in the buffer.
    ~FileDescriptorOutput() override;
    FileDescriptorOutput(const FileDescriptorOutput&) = delete;
    FileDescriptorOutput& operator=(const FileDescriptorOutput&) = delete;

    void write(std::string_view text) override;
    /// @return false once a write has failed; nothing more is sent after that.
    [[nodiscard]] bool flush() override;

private:
    /// Writes the text whole, resuming after a partial write or a signal; marks a failure.
    void send(std::string_view text);

    int fileDescriptor;
    std::string buffer;
    bool failed = false;
};
