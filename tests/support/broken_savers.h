#pragma once
// The corpus of broken savers: saver files cut short, with index entries and counts
// that make no sense, keys missing, damaged pictures, sound and video that are not
// what their keys say, transition types out of range, zero and negative steps and
// intervals. Each comes with what its run shows or reports. The core tests play every
// one headless (broken_savers_test.cpp); tools/broken-savers writes them as files
// for the runs under Wine.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "graphics/bitmap.h"

namespace saver::test {

// The screen that every case plays on, and how long it plays (virtual time).
constexpr int kBrokenScreenWidth = 64;
constexpr int kBrokenScreenHeight = 48;
constexpr Millis kBrokenRunMs = 15000;

// What is on the screen at a moment: the pixel at (x, y) near a colour (0x00RRGGBB
// pixels); black is black exactly.
struct ScreenProbe {
    Millis at = 0;
    int x = kBrokenScreenWidth / 2;
    int y = kBrokenScreenHeight / 2;
    Pixel color = 0;
};

struct BrokenSaver {
    std::string name;    // file name without ".scr"
    std::string broken;  // what is wrong with it
    std::string shows;   // what the run shows or reports, in words
    std::vector<uint8_t> file;
    // The texts of the error box and of the end-of-program report, in order.
    std::vector<std::string> errors;
    std::vector<std::string> reports;
    std::vector<ScreenProbe> probes;
    // The first media calls as "<ms> #<player> <call>", the call's first word only
    // ("open", "play", "notify", "close", "release"); more may follow.
    std::vector<std::string> media;
    // Played under Wine as well (tests/e2e); its expectations hold there too.
    bool wine = false;
    // The screen, when not the corpus's own.
    int width = kBrokenScreenWidth;
    int height = kBrokenScreenHeight;
};

// Every case, each file built behind the given engine image (zeros when empty).
std::vector<BrokenSaver> BrokenSavers(const std::vector<uint8_t>& engine = {});

// The colours of the corpus's pictures, as pixels.
constexpr Pixel kBrokenRed = 0xDC2828;
constexpr Pixel kBrokenGreen = 0x28C828;
constexpr Pixel kBrokenBlue = 0x2828DC;
constexpr Pixel kBrokenWhite = 0xF0F0F0;

}  // namespace saver::test
