/*
 * Formats a double straight into the caller's buffer by one of two library routes; the returned
 * view points into that buffer and is valid only as long as it.
 */
#include "text/fixed_decimal.h"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <system_error>

namespace kontur {

std::string_view fixed_decimal(double magnitude, int fraction_digits, std::span<char> buffer) {
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::fixed, fraction_digits);
    if (ec != std::errc{})
        return {};
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
#else
    // Without floating-point to_chars (the WebAssembly build's library), printf's
    // fixed format, which is exact there too.
    const int length =
        std::snprintf(buffer.data(), buffer.size(), "%.*f", fraction_digits, magnitude);
    // snprintf also needs room for its terminating zero: "12.500" has length 6 and is refused in a
    // 6-byte buffer.
    if (length <= 0 || length >= static_cast<int>(buffer.size()))
        return {};
    return {buffer.data(), static_cast<std::size_t>(length)};
#endif
}

}  // namespace kontur
