/*
 * Judges an address by its text alone: no byte up to the space or DEL, then an http or https
 * scheme in either letter case, then a host. The yes-or-no check only asks whether the problem
 * text is empty, so the two answers cannot disagree.
 */
#include "engine/platform/WebAddress.h"

#include <cctype>

namespace wisp {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

std::string WebAddressProblem(std::string_view address) {
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return "the address contains spaces or control characters";
    size_t rest;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else
        return "only http and https addresses are allowed";
    std::string_view authority = address.substr(rest, address.find_first_of("/?#", rest) - rest);
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (authority.empty() || authority[0] == ':') return "the address has no host";
    return "";
}

bool IsWebAddress(std::string_view address) { return WebAddressProblem(address).empty(); }

} // namespace wisp
