#pragma once
// The media player of the native player: WAV files through SDL's audio, in every
// format SDL's WAV loader reads, converted to what the one sound output that they
// share takes; video files through FFmpeg into their panel. MIDI has no device: opening it fails, so a track
// of it counts as ended.

#include <memory>

#include "platform/event_loop.h"
#include "platform/media_player.h"

namespace saver {

class SdlMediaPlayers : public MediaPlayerFactory {
public:
    // Ends are reported through loop, which must outlive every player.
    explicit SdlMediaPlayers(EventLoop& loop);
    ~SdlMediaPlayers() override;
    MediaPlayerPtr CreatePlayer() override;

    class WaveOutput;

private:
    EventLoop& loop_;
    std::shared_ptr<WaveOutput> output_;
};

}  // namespace saver
