# SPDX-License-Identifier: GPL-3.0-or-later
# Turns a binary file into a C++ source that defines it as a byte array, so the programs need
# no data path at run time. Run as:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -DHEADER=include -P EmbedBytes.cmake
# The bytes become string-literal escapes, 64 to a line, which the compiler reads with less
# time and memory than an initialiser list of numbers (BENCHMARKS.md has the figures).
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
string(REPEAT "." 128 lineOfHex)
string(REGEX REPLACE "(${lineOfHex})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" hex "${hex}")
string(REPLACE "\n" "\"\n    \"" hex "${hex}")
get_filename_component(inputName "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${inputName} at build time; do not edit.
#include \"${HEADER}\"

namespace {
alignas(8) const char bytes[] =
    \"${hex}\";
} // namespace

std::span<const unsigned char> ${SYMBOL}()
{
    static_assert(sizeof(bytes) == ${byteCount} + 1);
    return {reinterpret_cast<const unsigned char*>(bytes), ${byteCount}};
}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
