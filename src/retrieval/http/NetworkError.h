// SPDX-License-Identifier: GPL-3.0-or-later
// A fetch that failed below the HTTP level: the host could not be resolved, the connection
// was refused, the connection attempt timed out, or the secure channel could not be set up.
#pragma once

#include "text/VindroskError.h"

class NetworkError : public VindroskError {
public:
    using VindroskError::VindroskError;
};

/// The message of a fetch whose connection failed while the request's answer was awaited or
/// read (a reset, a socket that cannot be polled).
inline constexpr char SocketReadErrorMessage[] = "Error reading data from socket";
