#pragma once
// A ring of sample bytes between the thread that decodes a sound and the audio
// thread that plays it: its memory is taken once, so that neither side allocates
// while the sound plays. It is not locked; its owner guards it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace saver {

class SoundRing {
public:
    SoundRing() = default;
    explicit SoundRing(size_t capacity) : bytes_(capacity) {}

    size_t Capacity() const { return bytes_.size(); }
    size_t Size() const { return size_; }
    size_t Room() const { return bytes_.size() - size_; }

    // As much of data as there is room for; returns how much that was.
    size_t Write(const uint8_t* data, size_t count) {
        count = std::min(count, Room());
        if (count == 0) return 0;
        const size_t at = (head_ + size_) % bytes_.size();
        // In one or two runs, where the ring wraps.
        const size_t first = std::min(count, bytes_.size() - at);
        std::memcpy(bytes_.data() + at, data, first);
        std::memcpy(bytes_.data(), data + first, count - first);
        size_ += count;
        return count;
    }

    // Up to count of the oldest bytes into out; returns how many there were.
    size_t Read(uint8_t* out, size_t count) {
        count = std::min(count, size_);
        if (count == 0) return 0;
        const size_t first = std::min(count, bytes_.size() - head_);
        std::memcpy(out, bytes_.data() + head_, first);
        std::memcpy(out + first, bytes_.data(), count - first);
        head_ = (head_ + count) % bytes_.size();
        size_ -= count;
        return count;
    }

    void Clear() {
        head_ = 0;
        size_ = 0;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t head_ = 0;  // the oldest byte
    size_t size_ = 0;
};

}  // namespace saver
