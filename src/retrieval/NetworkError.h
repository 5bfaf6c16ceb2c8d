// A fetch that failed below the HTTP level: the host could not be resolved, the connection
// was refused, the connection attempt timed out, or the secure channel could not be set up.
#pragma once

#include "text/VindroskError.h"

class NetworkError : public VindroskError {
public:
    using VindroskError::VindroskError;
};
