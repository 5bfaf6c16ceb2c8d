// Splitting a fetched page body into lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Splits a page body into lines at CR LF, lone LF and lone CR (LF followed by CR is two line
/// ends). A last line without a line end still forms a line; a line end at the very end adds
/// no empty line. A byte-order mark at the start selects the encoding (UTF-8, UTF-16 LE or
/// BE) and is not part of the first line; UTF-16 text is returned as UTF-8. A body without a
/// byte-order mark is taken as UTF-8 bytes, unchanged.
[[nodiscard]] std::vector<std::string> SplitPageLines(std::string_view body);
