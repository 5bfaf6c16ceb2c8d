// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FileDescriptorOutput.h"

#include <unistd.h>

#include <cerrno>

namespace {

/// The bytes collected before they are sent; a longer text is sent at once.
constexpr std::size_t BufferBytes = 32 * 1024;

} // namespace

FileDescriptorOutput::FileDescriptorOutput(int fileDescriptor) : fileDescriptor(fileDescriptor) { }

// A failure here goes unseen, so a caller who needs the result calls flush() first.
FileDescriptorOutput::~FileDescriptorOutput() {
    (void)flush();
}

void FileDescriptorOutput::write(std::string_view text) {
    // Earlier text goes out first, which keeps the order. With 30000 bytes held, a text of 5000
    // would exceed 32768, so the 30000 are sent and the 5000 start the buffer anew.
    if (buffer.size() + text.size() > BufferBytes) {
        send(buffer);
        buffer.clear();
    }
    if (text.size() >= BufferBytes)
        send(text);
    else
        buffer += text;
}

bool FileDescriptorOutput::flush() {
    send(buffer);
    buffer.clear();
    return !failed;
}

void FileDescriptorOutput::send(std::string_view text) {
    while (!failed && !text.empty()) {
        const ssize_t written = ::write(fileDescriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure too; otherwise this loop might never end.
        if (written <= 0)
            failed = true;
        else
            text.remove_prefix(static_cast<std::size_t>(written));
    }
}
