// The media player over the real media control interface, under Wine. Without an
// audio server a WAV's play fails and a MIDI play is never answered by the device;
// either way every play must report its end on the main thread.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/wav_header.h"
#include "ports/headless/headless_media_player.h"
#include "ports/win32/mci_player.h"
#include "ports/win32/win32_loop.h"
#include "ports/win32/window_class.h"
#include "support/media_player_contract.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

constexpr DWORD kBoundMs = 20000;

struct Heard {
    MediaNotify outcome;
    DWORD thread;
};

// One middle C of half a second: 96 ticks at 96 per quarter note and 120 beats a minute.
const std::vector<uint8_t> kMidi = {'M', 'T', 'h', 'd', 0,  0, 0,    6,  0,   0,    0,    1,  0, 96, 'M',  'T',  'r',
                                    'k', 0,   0,   0,   12, 0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0,  0xFF, 0x2F, 0};

std::string DeviceMessage(MCIERROR error) {
    char text[MAXERRORLENGTH] = "";
    mciGetErrorStringA(error, text, sizeof text);
    return text;
}

int OpenDevices() {
    char reply[32] = "";
    if (mciSendStringA("sysinfo all quantity open", reply, sizeof reply, nullptr) != 0) return -1;
    return std::atoi(reply);
}

bool IsEnd(MediaNotify n) { return n == MediaNotify::Successful || n == MediaNotify::Failure; }

// Set where an audio server runs: then every WAV must really play to its end.
bool AudioExpected() { return std::getenv("SAVER_EXPECT_AUDIO") != nullptr; }

void ExpectWavEnd(MediaNotify n) {
    if (AudioExpected()) {
        EXPECT_EQ(n, MediaNotify::Successful);
    } else {
        EXPECT_TRUE(IsEnd(n)) << static_cast<int>(n);
    }
}

// Runs this thread's message loop until done() holds or boundMs have passed.
bool PumpUntil(const std::function<bool()>& done, DWORD boundMs = kBoundMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (done()) return true;
        const DWORD spent = GetTickCount() - start;
        if (spent >= boundMs) return false;
        // Wakes now and then too: a video draws without a message to this thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(boundMs - spent, 10), QS_ALLINPUT);
    }
}

// The players report through this thread's messages; handler errors come to the
// factory's handler. Every case of the contract leaves no device open.
struct MciPlayersEnv {
    MciPlayersEnv() : openBefore(OpenDevices()) {}
    ~MciPlayersEnv() { EXPECT_EQ(OpenDevices(), openBefore); }

    MediaPlayerFactory& Players() { return players; }
    bool RunUntil(const std::function<bool()>& done) { return PumpUntil(done); }
    void Pass(Millis ms) {
        PumpUntil([] { return false; }, static_cast<DWORD>(ms));
    }
    std::size_t ErrorsShown() { return errors.size(); }
    bool WavPlaysToItsEnd() { return AudioExpected(); }

    const int openBefore;
    std::vector<std::string> errors;
    MciPlayerFactory players{[this](const std::exception& e) { errors.push_back(e.what()); }};
};

}  // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Mci, MediaPlayerContract, ::testing::Types<MciPlayersEnv>);
}

namespace {

class MciPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { openBefore = OpenDevices(); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir.File(name);
        WriteWholeFile(path, bytes);
        return path;
    }

    MediaPlayerPtr Player(const std::string& path) {
        MediaPlayerPtr p = players.CreatePlayer();
        p->SetFileName(path);
        p->SetOnNotify([this](TMediaPlayer&, MediaNotify n) { heard.push_back({n, GetCurrentThreadId()}); });
        return p;
    }

    bool PumpUntilHeard(size_t count) {
        return PumpUntil([&] { return heard.size() >= count; });
    }
    // Lets whatever is already on its way arrive.
    void Drain() {
        PumpUntil([] { return false; }, 700);
    }

    test::TempDir dir;
    MciPlayerFactory players{[](const std::exception& e) { ADD_FAILURE() << "handler error: " << e.what(); }};
    std::vector<Heard> heard;
    const DWORD mainThread = GetCurrentThreadId();
    int openBefore = 0;
};

// The device is freed by the close, before the player is released.
TEST_F(MciPlayerTest, CloseFreesTheDevice) {
    MediaPlayerPtr p = Player(Write("tone.wav", test::ToneWav(2000)));
    p->Open();
    EXPECT_EQ(OpenDevices(), openBefore + 1);
    p->Play();
    p->Close();
    EXPECT_EQ(OpenDevices(), openBefore);
    ASSERT_TRUE(PumpUntilHeard(1));
    Drain();
}

// Closing the last device must not unload the wave driver: its playback thread may
// still be on its way out of it (under Wine the process died at a return into the
// unloaded driver, now and then, in long runs).
TEST_F(MciPlayerTest, WaveDriverStaysLoadedAfterTheLastClose) {
    MediaPlayerPtr p = Player(Write("tone.wav", test::ToneWav(100)));
    p->Open();
    p->Play();
    ASSERT_TRUE(PumpUntilHeard(1));
    p.reset();
    Drain();
    EXPECT_EQ(OpenDevices(), openBefore);
    EXPECT_NE(GetModuleHandleA("mciwave.dll"), nullptr);
}

// A run that is ending has asked its loop to quit; a play started on the way,
// as a looping video's, must leave that request for the loop.
TEST_F(MciPlayerTest, PlayLeavesAPendingQuitForTheLoop) {
    MediaPlayerPtr p = Player(Write("tone.wav", test::ToneWav(300)));
    p->Open();
    PostQuitMessage(7);
    p->Play();
    p->Play();
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 7u);
    p.reset();
    Drain();
}

TEST_F(MciPlayerTest, OpenRaisesTheDevicesMessage) {
    const struct {
        std::string file;
        MCIERROR error;
        const char* headless;  // the headless player's copy of the text
    } cases[] = {
        {dir.File("missing.wav"), MCIERR_FILE_NOT_FOUND, msg::MciFileNotFound},
        {Write("text.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}), MCIERR_INVALID_FILE,
         msg::MciInvalidFile},
    };
    for (const auto& c : cases) {
        MediaPlayerPtr p = Player(c.file);
        try {
            p->Open();
            ADD_FAILURE() << c.file << " opened";
        } catch (const EMCIDeviceError& e) {
            EXPECT_EQ(e.Message(), DeviceMessage(c.error)) << c.file;
            EXPECT_EQ(e.Message(), c.headless);
        }
    }
    EXPECT_EQ(OpenDevices(), openBefore);
}

// Without a synthesizer the sequencer opens but never reports the end: the player's
// own bound turns that into a failure.
TEST_F(MciPlayerTest, MidiNeverHangs) {
    MediaPlayerPtr p = Player(Write("tune.mid", kMidi));
    try {
        p->Open();
        p->Play();
    } catch (const EMCIDeviceError& e) {
        RecordProperty("midi", e.Message());
        return;
    }
    ASSERT_TRUE(PumpUntilHeard(1));
    EXPECT_TRUE(IsEnd(heard[0].outcome));
    EXPECT_EQ(heard[0].thread, mainThread);
}

// The engine's own message loop dispatches the notifications: a handler that plays
// again, three times, then ends the loop.
TEST_F(MciPlayerTest, NotificationsArriveInsideTheEventLoop) {
    Win32Loop loop("media test");
    MciPlayerFactory loopPlayers(loop);
    MediaPlayerPtr p = loopPlayers.CreatePlayer();
    p->SetFileName(Write("tone.wav", test::ToneWav(150)));
    p->SetOnNotify([&](TMediaPlayer& sender, MediaNotify n) {
        heard.push_back({n, GetCurrentThreadId()});
        if (heard.size() < 3) {
            sender.Play();
        } else {
            loop.Quit();
        }
    });
    bool outOfTime = false;
    loop.StartTimer(kBoundMs, [&] {
        outOfTime = true;
        loop.Quit();
    });
    p->Open();
    p->Play();
    loop.Run();
    EXPECT_FALSE(outOfTime);
    ASSERT_EQ(heard.size(), 3u);
    for (const Heard& h : heard) {
        ExpectWavEnd(h.outcome);
        EXPECT_EQ(h.thread, mainThread);
    }
}

// The build's AVI (SAVER_TEST_AVI: red, then green) shows inside the display
// rectangle of its panel and nowhere else in it, and plays from the start again.
TEST_F(MciPlayerTest, VideoShowsInsideItsDisplayRectangle) {
    const char* avi = std::getenv("SAVER_TEST_AVI");
    ASSERT_NE(avi, nullptr);
    std::string path = avi;
    if (!path.empty() && path[0] == '/') {  // a Unix path, seen through Wine's drive Z:
        for (char& c : path) c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
    RegisterWindowClass({"MciTestPanel", DefWindowProcA, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))});
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND host =
        CreateWindowA("MciTestPanel", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, instance, nullptr);
    HWND panel =
        CreateWindowA("MciTestPanel", "", WS_CHILD | WS_VISIBLE, 40, 30, 320, 240, host, nullptr, instance, nullptr);
    ASSERT_TRUE(host && panel);
    HDC dc = GetDC(panel);
    // Cinepak keeps the colours within a few steps.
    auto shows = [&](int x, int y, COLORREF colour) {
        const COLORREF c = GetPixel(dc, x, y);
        return std::abs(GetRValue(c) - GetRValue(colour)) < 40 && std::abs(GetGValue(c) - GetGValue(colour)) < 40 &&
               std::abs(GetBValue(c) - GetBValue(colour)) < 40;
    };
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
    {
        MediaPlayerPtr p = Player(path);
        p->SetDisplay(panel);  // before the open, as a form's player has it
        p->Open();
        p->SetDisplayRect(MediaRect{0, 0, 160, 120});
        p->Play();
        EXPECT_TRUE(PumpUntil([&] { return shows(80, 60, green); })) << std::hex << GetPixel(dc, 80, 60);
        EXPECT_EQ(GetPixel(dc, 240, 180), RGB(0, 0, 0));
        ASSERT_TRUE(PumpUntilHeard(1));
        EXPECT_EQ(heard[0].outcome, MediaNotify::Successful);
        // Moved while open, and played again: the picture starts over in its new place.
        p->SetDisplayRect(MediaRect{160, 120, 160, 120});
        p->Play();
        EXPECT_TRUE(PumpUntil([&] { return shows(240, 180, red); })) << std::hex << GetPixel(dc, 240, 180);
        ASSERT_TRUE(PumpUntilHeard(2));
        EXPECT_EQ(heard[1].outcome, MediaNotify::Successful);
        EXPECT_TRUE(shows(240, 180, green));
    }
    ReleaseDC(panel, dc);
    DestroyWindow(host);
    EXPECT_EQ(OpenDevices(), openBefore);
}

}  // namespace
}  // namespace saver
