// The ring between a video's sound decoder and the audio thread: what goes in comes
// out in order, across the ring's end, and no more than it holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "ports/sdl/sound_ring.h"

namespace saver {
namespace {

TEST(SoundRing, BytesComeOutInOrderAcrossTheEndAndOnlyAsMuchAsFits) {
    // Writes and reads of these sizes, in turn, on a ring of 10 bytes.
    struct Step {
        size_t write, wrote, read, got;
    };
    const std::vector<Step> steps = {
        {4, 4, 0, 0},    // a part
        {8, 6, 3, 3},    // the rest fills it
        {5, 3, 10, 10},  // the free room at the start, then everything across the end
        {0, 0, 1, 0},    // nothing to read
        {10, 10, 7, 7},  // full again, from the middle
        {12, 7, 12, 10},
    };
    SoundRing ring(10);
    std::vector<uint8_t> source(100);
    std::iota(source.begin(), source.end(), uint8_t{1});
    size_t written = 0;
    size_t read = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(ring.Write(source.data() + written, s.write), s.wrote) << "step " << i;
        written += s.wrote;
        std::vector<uint8_t> out(s.read, 0);
        EXPECT_EQ(ring.Read(out.data(), s.read), s.got) << "step " << i;
        for (size_t k = 0; k < s.got; ++k) EXPECT_EQ(out[k], source[read + k]) << "step " << i << " byte " << k;
        read += s.got;
        EXPECT_EQ(ring.Size(), written - read) << "step " << i;
        EXPECT_EQ(ring.Room(), ring.Capacity() - ring.Size()) << "step " << i;
    }
}

TEST(SoundRing, AClearedRingIsEmptyAndTakesAFullRingAgain) {
    SoundRing ring(6);
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    ring.Write(bytes, 4);
    uint8_t out[6] = {};
    ring.Read(out, 3);
    ring.Clear();
    EXPECT_EQ(ring.Size(), 0u);
    EXPECT_EQ(ring.Read(out, 6), 0u);
    EXPECT_EQ(ring.Write(bytes, 6), 6u);
    EXPECT_EQ(ring.Read(out, 6), 6u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(bytes, bytes + 6));
}

TEST(SoundRing, ARingWithoutRoomTakesNothing) {
    SoundRing ring;
    const uint8_t byte = 1;
    EXPECT_EQ(ring.Write(&byte, 1), 0u);
    uint8_t out = 0;
    EXPECT_EQ(ring.Read(&out, 1), 0u);
}

}  // namespace
}  // namespace saver
