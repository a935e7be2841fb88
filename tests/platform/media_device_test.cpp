#include <gtest/gtest.h>

#include <string>

#include "platform/media_player.h"

namespace saver {
namespace {

TEST(MediaDevice, ChosenByTheFileExtension) {
    const struct {
        const char* file;
        const char* device;
    } cases[] = {
        {"C:\\WINDOWS\\SYSTEMtemp..wav", "waveaudio"},
        {"track.WAV", "waveaudio"},
        {"tune.mid", "sequencer"},
        {"tune.Rmi", "sequencer"},
        {"clip.avi", "avivideo"},
        {"clip.mpg", "mpegvideo"},
        {"song.mp3", "mpegvideo"},
        {"temp.", "mpegvideo"},
        {"noextension", "mpegvideo"},
        {"folder.wav\\file", "mpegvideo"},
        {"folder.wav/file", "mpegvideo"},
        {"", "mpegvideo"},
    };
    for (const auto& c : cases) EXPECT_STREQ(MediaDeviceTypeOf(c.file), c.device) << c.file;
}

}  // namespace
}  // namespace saver
