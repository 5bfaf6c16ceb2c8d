// SPDX-License-Identifier: GPL-3.0-or-later
// Raised when a text that must hold an integer does not: a spot's SNR or power field, a
// locator digit, a distance or bearing field of an analysis line.
#pragma once

#include "text/VindroskError.h"
#include "text/VisibleText.h"

#include <string_view>

class ConversionError : public VindroskError {
public:
    /// @param[in] offendingText the text that failed to convert; the message is that text in
    ///   double quotation marks, control bytes shown visibly (QuotedText), followed by
    ///   " is an invalid integer".
    explicit ConversionError(std::string_view offendingText)
        : VindroskError(QuotedText(offendingText) + " is an invalid integer") { }
};
