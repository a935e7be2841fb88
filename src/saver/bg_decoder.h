#pragma once
// The slide show's decoder: one picture at a time on a worker thread, so that the
// next background is decoded while the one on the screen pauses. The worker is a
// thread of the clock and waits only on it, so the headless loop sees it at rest
// and a run in virtual time stays the same from run to run.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "graphics/bitmap.h"
#include "imaging/jpeg_decoder.h"
#include "platform/clock.h"

namespace saver {

class BackgroundDecoder {
public:
    explicit BackgroundDecoder(Clock& clock);
    ~BackgroundDecoder();
    BackgroundDecoder(const BackgroundDecoder&) = delete;
    BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

    // Main thread. Hands the JPEG bytes of slot over to the worker; replaces a
    // request that is not taken yet (waiting for one the worker has begun).
    void Request(int slot, std::vector<uint8_t> bytes, const JpegSettings& settings);
    // The slot of the request not taken yet; -1 when there is none.
    int Pending() const;
    // Main thread. The picture of the pending request: the worker's, waited for while
    // it decodes, or decoded here when the worker has not begun. Empty when it cannot
    // be decoded.
    TBitmap Take();
    // The decoder's own settings in the last decode that got as far as decompressing.
    JpegDecoderState LastState() const;

    // One decode as the slide show has it: a picture that cannot be had, damaged,
    // repaired with warnings or too large for the memory left, is an empty bitmap.
    static TBitmap Decode(const std::vector<uint8_t>& bytes, const JpegSettings& settings, JpegDecoderState& state);

private:
    enum class Phase { None, Queued, Decoding, Done };
    using Lock = std::unique_lock<std::mutex>;

    void Work();

    Clock& clock_;
    mutable std::mutex mutex_;
    std::unique_ptr<Clock::Waiter> waiter_;  // the worker waits for a request here
    std::condition_variable done_;           // the main thread waits for a decode here
    bool stop_ = false;
    Phase phase_ = Phase::None;
    int slot_ = -1;
    std::vector<uint8_t> bytes_;
    JpegSettings settings_;
    TBitmap picture_;
    JpegDecoderState state_;
    std::thread worker_;
};

}  // namespace saver
