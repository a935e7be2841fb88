#pragma once
// A suite of tests on SDL's dummy video and sound drivers: no display, no sound card.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

namespace saver::test {

inline void InitDummySdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
}

class DummySdlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDummySdl(); }
    static void TearDownTestSuite() { SDL_Quit(); }
};

// The same for the life of an object (a contract suite's environment).
struct DummySdl {
    DummySdl() { InitDummySdl(); }
    ~DummySdl() { SDL_Quit(); }
    DummySdl(const DummySdl&) = delete;
    DummySdl& operator=(const DummySdl&) = delete;
};

}  // namespace saver::test
