#include "saver/bg_decoder.h"

#include <new>
#include <utility>

namespace saver {

TBgDecoder::TBgDecoder(Clock& clock) : clock_(clock), waiter_(clock.NewWaiter()) {
    worker_ = clock_.StartWorker([this] { Work(); });
}

TBgDecoder::~TBgDecoder() {
    {
        Lock lock(mutex_);
        stop_ = true;
        waiter_->Wake();
    }
    // A decode in progress runs to its end: libjpeg cannot be left halfway.
    if (worker_.joinable()) clock_.JoinWorker(worker_);
}

void TBgDecoder::Request(int slot, std::vector<uint8_t> bytes, const TJPEGSettings& settings) {
    Lock lock(mutex_);
    done_.wait(lock, [this] { return phase_ != Phase::Decoding; });
    slot_ = slot;
    bytes_ = std::move(bytes);
    settings_ = settings;
    picture_ = TBitmap();
    phase_ = Phase::Queued;
    waiter_->Wake();
}

int TBgDecoder::Pending() const {
    Lock lock(mutex_);
    return phase_ == Phase::None ? -1 : slot_;
}

TBitmap TBgDecoder::Take() {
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

TJPEGDecoderState TBgDecoder::LastState() const {
    Lock lock(mutex_);
    return state_;
}

TBitmap TBgDecoder::Decode(const std::vector<uint8_t>& bytes, const TJPEGSettings& settings,
                           TJPEGDecoderState& state) {
    TBitmap out;
    if (bytes.empty()) return out;
    try {
        if (DecodeJpeg(bytes.data(), bytes.size(), settings, TRowsDecoded(), out, state) == 0) return out;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return TBitmap();
}

void TBgDecoder::Work() {
    Lock lock(mutex_);
    for (;;) {
        while (!stop_ && phase_ != Phase::Queued) waiter_->Wait(lock, kNever);
        if (stop_) return;
        phase_ = Phase::Decoding;
        const std::vector<uint8_t> bytes = std::move(bytes_);
        const TJPEGSettings settings = settings_;
        lock.unlock();
        TJPEGDecoderState state;
        TBitmap picture = Decode(bytes, settings, state);
        lock.lock();
        picture_ = std::move(picture);
        state_ = state;
        phase_ = Phase::Done;
        done_.notify_all();
    }
}

}  // namespace saver
