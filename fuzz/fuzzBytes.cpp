/*
 * Turns the fuzzer's bytes into integers, reals and strings through one shared read position, so
 * the order of a target's calls decides which bytes each value gets.
 */
#include "fuzzBytes.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zepfuzz {

// The first byte is the highest: 00 00 01 00 gives 256.
int32_t ByteReader::int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return static_cast<int32_t>(v);
}

double ByteReader::real() {
    static const double table[] = {0.0, 1.0, -1.0, 0.5, 2.0, 10.0, -10.0, 1e-9, -1e-9, 1e-300,
                                   1e300, -1e300, 4.9e-324, 1e154, 3.0, 0.1,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::max(), 100.0, 1e-7, 1e6, 0.25};
    const size_t n = sizeof(table) / sizeof(table[0]);
    uint8_t b = byte();
    // The first byte chooses the form: 0 to 23 index the table.
    if (b < n) return table[b];
    // Bytes 24 to 239 give eighths from -13.0 to 13.875; 136 gives 1.0.
    if (b < 0xF0) return double(int(b) - 128) / 8.0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | byte();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::string ByteReader::text(size_t maxLength) {
    // One byte gives the length, cut to maxLength; the string ends sooner when the input does.
    size_t n = std::min<size_t>(byte(), maxLength);
    std::string s;
    for (size_t i = 0; i < n && !empty(); ++i) s.push_back(char(byte()));
    return s;
}

std::string ByteReader::rest() {
    std::string s(reinterpret_cast<const char*>(data_ + std::min(pos_, size_)), size_ - std::min(pos_, size_));
    pos_ = size_;
    return s;
}

}  // namespace zepfuzz
