#pragma once
// Fields taken from the front of a fuzz input, and the writer that encodes seeds in
// the same layout. An input that runs out reads as zeros.
#include <cstdint>
#include <cstring>
#include <vector>

namespace saver::fuzz {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Left() const { return size_ - pos_; }
    uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
    uint32_t U32() { return U16() | static_cast<uint32_t>(U16()) << 16; }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    bool Bool() { return U8() & 1; }
    // lo to hi inclusive, from two bytes.
    int In(int lo, int hi) { return lo + static_cast<int>(U16() % static_cast<uint32_t>(hi - lo + 1)); }
    // A flag byte, then a value from lo to hi or any 32-bit value.
    int Value(int lo, int hi) { return Bool() ? I32() : In(lo, hi); }
    float Float() {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class ByteWriter {
public:
    ByteWriter& U8(uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    ByteWriter& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
    ByteWriter& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
    ByteWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    ByteWriter& Bool(bool v) { return U8(v ? 1 : 0); }
    ByteWriter& In(int lo, int v) { return U16(static_cast<uint16_t>(v - lo)); }
    // A value within the range of ByteReader::Value, or any value.
    ByteWriter& Value(int lo, int v) { return Bool(false).In(lo, v); }
    ByteWriter& Any(int32_t v) { return Bool(true).I32(v); }
    ByteWriter& Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof f);
        return U32(bits);
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace saver::fuzz
