// Floats walked by their bits, for the tests that compare two ways of
// making a number over every float near an edge.
#pragma once

#include <cstdint>
#include <cstring>

namespace kontur::testing {

// check(x) and check(-x) for the count floats on each side of edge, edge
// itself among them.
template <typename Check>
void for_floats_near(float edge, std::uint32_t count, Check check) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &edge, sizeof bits);
    for (std::uint32_t near = bits - count; near != bits + count; ++near) {
        float x = 0;
        std::memcpy(&x, &near, sizeof x);
        check(x);
        check(-x);
    }
}

// The same value to the bit: zeros of the two signs differ, a NaN equals itself.
template <typename T>
bool same_bits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace kontur::testing
