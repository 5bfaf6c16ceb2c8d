// SPDX-License-Identifier: GPL-3.0-or-later
// The map's background picture could not be read: the file is missing, or it is not a BMP
// image that the reader can decode within its memory limit.
#pragma once

#include "text/VindroskError.h"

class MapPictureError : public VindroskError {
public:
    using VindroskError::VindroskError;
};
