#include "pictures/jpeg_facts.h"

#include <cstring>

namespace saver::pictures {

namespace {

int Be16(const uint8_t* p) { return p[0] << 8 | p[1]; }

// The Orientation tag of IFD0 in an APP1 "Exif" segment's body; 1 when absent.
int ExifOrientation(const uint8_t* body, size_t size) {
    if (size < 14 || std::memcmp(body, "Exif\0\0", 6) != 0) return 1;
    const uint8_t* tiff = body + 6;
    const size_t n = size - 6;
    const bool little = tiff[0] == 'I';
    auto u16 = [&](size_t at) -> uint32_t {
        return at + 2 > n ? 0
               : little   ? uint32_t(tiff[at] | tiff[at + 1] << 8)
                          : uint32_t(tiff[at] << 8 | tiff[at + 1]);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    const size_t ifd = u32(4);
    if (ifd + 2 > n) return 1;
    const uint32_t count = u16(ifd);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + size_t(i) * 12;
        if (entry + 12 > n) break;
        if (u16(entry) == 0x0112) {
            const int value = int(u16(entry + 8));
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

// Entropy-coded data never holds FF D9 (an FF there is followed by 00 or a restart
// marker), so the first FF D9 after the scan's start is the end of the image.
bool EndFollows(const std::vector<uint8_t>& b, size_t at) {
    const uint8_t* p = b.data() + at;
    const uint8_t* const end = b.data() + b.size();
    while (p + 1 < end) {
        p = static_cast<const uint8_t*>(std::memchr(p, 0xFF, size_t(end - p - 1)));
        if (!p) return false;
        if (p[1] == 0xD9) return true;
        ++p;
    }
    return false;
}

}  // namespace

JpegFacts ReadJpegFacts(const std::vector<uint8_t>& b) {
    JpegFacts facts;
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return facts;
    facts.jpeg = true;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return facts;
        const int marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA) facts.ends = EndFollows(b, at + 2);
        if (marker == 0xD9 || marker == 0xDA) return facts;
        const size_t length = size_t(Be16(&b[at + 2]));
        if (length < 2 || at + 2 + length > b.size()) return facts;
        const uint8_t* body = &b[at + 4];
        if (marker == 0xE1) facts.orientation = ExifOrientation(body, length - 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 8) {
            facts.frame = marker;
            facts.precision = body[0];
            facts.height = Be16(body + 1);
            facts.width = Be16(body + 3);
            facts.components = body[5];
        }
        at += 2 + length;
    }
    return facts;
}

}  // namespace saver::pictures
