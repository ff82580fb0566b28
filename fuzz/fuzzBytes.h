// The fuzzer's bytes read front to back as the values a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zepfuzz {

// Consumes the fuzzer's bytes front to back; once they run out every read gives zero.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int32_t int32();
    // A real from a table of awkward values (zero, signs, tiny, huge, non-finite) or raw bits.
    double real();
    std::string text(size_t maxLength);
    std::string rest();

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace zepfuzz
