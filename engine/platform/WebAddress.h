#pragma once
// Checks on web addresses before they reach a browser or the HTTP client.
#include <string>
#include <string_view>

namespace wisp {

// True for an absolute http:// or https:// address with a host and no spaces or control
// characters. Anything else (file:, javascript:, intent:, relative paths, "-x") is refused.
bool IsWebAddress(std::string_view address);
// Why IsWebAddress refuses `address`; "" when it accepts it.
std::string WebAddressProblem(std::string_view address);

} // namespace wisp
