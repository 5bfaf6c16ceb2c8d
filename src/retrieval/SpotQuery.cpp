// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/SpotQuery.h"

#include "text/AsciiText.h"

namespace {

/// Band values of the query, by band list position.
constexpr std::array<std::string_view, 15> BandValues
    = {"all", "LF", "MF", "160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "6", "4"};
// Equal sizes let one list position index both arrays. The order is not checked here: "80" at 4
// must stay level with "80m" at 4 in BandItems.
static_assert(BandValues.size() == BandItems.size());

/// The unreserved characters of a URI (letters, digits, "-", ".", "_", "~").
bool isUnreserved(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Works byte by byte, so a character of several bytes in the text becomes several "%XX" groups.
std::string percentEncode(std::string_view text, bool keepSlash) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xC5 would be negative and its shift would index
        // before hexDigits. As unsigned it gives 12 and 5, hence "%C5".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(ch) || (keepSlash && ch == '/')) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += hexDigits[c >> 4];
            encoded += hexDigits[c & 0x0F];
        }
    }
    return encoded;
}

} // namespace

std::string BandValue(int position) {
    if (position < 0 || position >= static_cast<int>(BandValues.size()))
        return {};
    return std::string(BandValues[position]);
}

std::string LimitValue(int position) {
    // The limit items show the limit values themselves.
    if (position < 0 || position >= static_cast<int>(LimitItems.size()))
        return {};
    return std::string(LimitItems[position]);
}

// Both outputs are cleared before the address is read, so baseAddress must not be a view of either
// string.
bool PrepareServerBaseAddress(std::string_view baseAddress, std::string& prepared,
                              std::string& errorText) {
    prepared.clear();
    errorText.clear();
    while (baseAddress.ends_with('/') && !baseAddress.ends_with("://"))
        baseAddress.remove_suffix(1);
    if (baseAddress.empty()) {
        errorText = "Invalid address: the server address is empty";
        return false;
    }
    // The mark that comes first decides the message: "host#a?b" is reported as holding a fragment.
    const std::size_t mark = baseAddress.find_first_of("?#");
    if (mark != std::string_view::npos) {
        const char* part = baseAddress[mark] == '?' ? "a query (\"?\")" : "a fragment (\"#\")";
        errorText = "Invalid address: \"" + std::string(baseAddress) + "\" holds " + part
            + "; a server address is a scheme, a host and optionally a port and a path";
        return false;
    }
    prepared = baseAddress;
    return true;
}

std::string PercentEncode(std::string_view text) {
    return percentEncode(text, false);
}

std::string EncodeSender(std::string_view sender) {
    return percentEncode(sender, true);
}

std::string EncodeReporter(std::string_view reporter) {
    return percentEncode(reporter, false);
}

// The base is appended as it stands, so a "/" at its end would be doubled;
// PrepareServerBaseAddress drops it. Positions 4 and 3 give "band=80&limit=100". A position
// outside its list leaves the parameter in place with an empty value.
std::string BuildQueryAddress(std::string_view baseAddress, int bandPosition, int limitPosition,
                              std::string_view sender, std::string_view reporter) {
    std::string address(baseAddress);
    address += "/olddb?mode=html&band=";
    address += BandValue(bandPosition);
    address += "&limit=";
    address += LimitValue(limitPosition);
    address += "&findcall=";
    address += EncodeSender(sender);
    address += "&findreporter=";
    address += EncodeReporter(reporter);
    address += "&sort=date";
    return address;
}
