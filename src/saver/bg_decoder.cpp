#include "saver/bg_decoder.h"

#include <new>
#include <utility>

namespace saver {

BackgroundDecoder::BackgroundDecoder(Clock& clock) : clock_(clock), waiter_(clock.NewWaiter()) {
    worker_ = clock_.StartWorker([this] { Work(); });
}

BackgroundDecoder::~BackgroundDecoder() {
    {
        Lock lock(mutex_);
        stop_ = true;
        waiter_->Wake();
    }
    // A decode in progress runs to its end: libjpeg cannot be left halfway.
    if (worker_.joinable()) clock_.JoinWorker(worker_);
}

void BackgroundDecoder::Request(int slot, std::vector<uint8_t> bytes, const JpegSettings& settings) {
    Lock lock(mutex_);
    done_.wait(lock, [this] { return phase_ != Phase::Decoding; });
    slot_ = slot;
    bytes_ = std::move(bytes);
    settings_ = settings;
    picture_ = TBitmap();
    phase_ = Phase::Queued;
    waiter_->Wake();
}

int BackgroundDecoder::Pending() const {
    Lock lock(mutex_);
    return phase_ == Phase::None ? -1 : slot_;
}

TBitmap BackgroundDecoder::Take() {
    Lock lock(mutex_);
    done_.wait(lock, [this] { return phase_ != Phase::Decoding; });
    TBitmap out;
    if (phase_ == Phase::Queued) {
        // The worker has not begun: decoding here is sooner than waiting for it.
        out = Decode(bytes_, settings_, state_);
    } else if (phase_ == Phase::Done) {
        out = std::move(picture_);
        picture_ = TBitmap();  // a moved-from bitmap keeps its sizes
    }
    phase_ = Phase::None;
    slot_ = -1;
    std::vector<uint8_t>().swap(bytes_);
    return out;
}

JpegDecoderState BackgroundDecoder::LastState() const {
    Lock lock(mutex_);
    return state_;
}

TBitmap BackgroundDecoder::Decode(const std::vector<uint8_t>& bytes, const JpegSettings& settings,
                                  JpegDecoderState& state) {
    TBitmap out;
    if (bytes.empty()) return out;
    try {
        if (DecodeJpeg(bytes.data(), bytes.size(), settings, RowsDecoded(), out, state) == 0) return out;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return TBitmap();
}

void BackgroundDecoder::Work() {
    Lock lock(mutex_);
    for (;;) {
        while (!stop_ && phase_ != Phase::Queued) waiter_->Wait(lock, kNever);
        if (stop_) return;
        phase_ = Phase::Decoding;
        const std::vector<uint8_t> bytes = std::move(bytes_);
        const JpegSettings settings = settings_;
        lock.unlock();
        JpegDecoderState state;
        TBitmap picture = Decode(bytes, settings, state);
        lock.lock();
        picture_ = std::move(picture);
        state_ = state;
        phase_ = Phase::Done;
        done_.notify_all();
    }
}

}  // namespace saver
