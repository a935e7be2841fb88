#include "saver/slide_show.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "base/integer.h"
#include "base/string_list.h"
#include "graphics/stretch.h"
#include "package/package_keys.h"

namespace saver {

SlideShow::SlideShow(EventLoop& loop, PackageReader& reader, const TJPEGImage& jpeg, TBgEffect& transition,
                     int32_t width, int32_t height, FrameLoop& frames)
    : loop_(loop),
      reader_(reader),
      jpeg_(jpeg),
      transition_(transition),
      width_(width),
      height_(height),
      frames_(frames),
      bgStepTimer_(loop),
      bgDisplayTimer_(loop) {
    bgStepTimer_.SetEnabled(false);
    bgStepTimer_.SetInterval(25);
    bgStepTimer_.SetOnTimer([this](TScrTimer&) { BgStepTimerTimer(); });
    bgDisplayTimer_.SetEnabled(false);
    bgDisplayTimer_.SetOnTimer([this](TTimer&) { BgDisplayTimerTimer(); });
}

void SlideShow::PlaceStartupImage(TBitmap picture, int32_t speed, int32_t type) {
    BackgroundSlot& slot = slots_[kStartupSlot];
    slot.Picture = std::move(picture);
    slot.Speed = speed;
    slot.Type = type;
    slot.PosX = 0;
    slot.PosY = 0;
    slot.Tiled = false;
    slot.Moved = false;
    slot.RowsStaggered = false;

    currentSlot_ = kStartupSlot;
    SetBgComponent();
    // The start-up image is always placed at once, whatever its slot's type.
    transition_.SetEffectType(1);
    const bool more = transition_.Step();
    bgStepTimer_.SetEnabled(more);
    if (more) frames_.TransitionBegins();
}

void SlideShow::PrefetchFirstBackground() {
    const PackageReader& p = reader_;
    // Only a guess at what the show will need: what fails here fails again, and is
    // reported, where the show reads it.
    try {
        if (!p.IsTrue(keys::BgEnabled.Name()) || IntegerOf(p.PackageSettings, keys::BgImgCount.Name()) <= 0) return;
        BackgroundSlot& slot = slots_[0];
        slot.BlobOffset = IntegerOf(p.PackageIndex, keys::BgPointer.Name(0));
        slot.BlobLength = IntegerOf(p.PackageIndex, keys::BgPointer.LengthName(0));
        slot.HasPlace = true;
    } catch (const Exception&) {
        return;
    }
    RequestPicture(0);
}

void SlideShow::Stop() {
    EndHold();
    bgStepTimer_.SetEnabled(false);
    bgDisplayTimer_.SetEnabled(false);
}

void SlideShow::EndDecoding() { decoder_.reset(); }

void SlideShow::SetBgComponent() {
    TBgEffect& c = transition_;
    shownSlot_ = currentSlot_;
    if (currentSlot_ != kStartupSlot) HoldPictures(currentSlot_);
    const BackgroundSlot& slot = slots_[currentSlot_];
    if (bgStretch_) {
        c.SetPosX(0);
        c.SetPosY(0);
        c.SetEffectType(slot.Type);
        try {
            c.Source().Resize(width_, height_);
            StretchDraw(c.Source(), Rect(0, 0, width_, height_), slot.Picture);
        } catch (const EOutOfResources&) {
            c.Source() = TBitmap();  // as a picture that cannot be had
        }
        return;
    }
    // The offsets are package integers: doubled and added, they wrap at 32 bits
    // instead of overflowing.
    c.SetPosX(Wrap32(int64_t{width_ / 2} - slot.Picture.Width() / 2 + 2 * int64_t{slot.PosX}));
    c.SetPosY(Wrap32(int64_t{height_ / 2} - slot.Picture.Height() / 2 + 2 * int64_t{slot.PosY}));
    c.SetEffectType(slot.Type);
    if (IsBlockFill(slot.Type)) {
        c.SetStepX(slot.BlockWidth);
        c.SetStepY(slot.BlockHeight);
    } else {
        c.SetStepX(4);
        c.SetStepY(4);
    }
    c.SetTiled(slot.Tiled);
    c.SetMoved(slot.Moved);
    c.SetMovedHV(slot.RowsStaggered);
    c.SetFullScreen(slot.FullScreen || slot.Fitted);
    c.SetBgColor(slot.Color);
    try {
        // With three pictures or more no later turn needs this one before it is
        // decoded again: a picture decoded ready to draw moves in instead of a copy.
        const int32_t n = currentSlot_;
        if (n != kStartupSlot && NextSlot(NextSlot(n)) != n && slot.Picture.Format() == PixelFormat::pf32bit) {
            BackgroundSlot& held = slots_[n];
            c.Source() = std::move(held.Picture);
            held.Picture = TBitmap();  // a moved-from bitmap keeps its sizes
            held.Decoded = false;
        } else {
            AssignAs32(c.Source(), slot.Picture);
        }
    } catch (const EOutOfResources&) {
        c.Source() = TBitmap();
    }
}

int32_t SlideShow::NextSlot(int32_t n) const {
    if (n == kStartupSlot || n + 1 >= bgImgCount_) return 0;
    return n + 1;
}

std::vector<uint8_t> SlideShow::BlobOf(const BackgroundSlot& slot) {
    if (!slot.HasPlace) return {};
    try {
        TMemoryStream data;
        const TStream* file = reader_.PackageStream.get();
        if (file && slot.BlobOffset >= 0 && slot.BlobLength > 0 && slot.BlobOffset < file->Size())
            data.Bytes().reserve(
                static_cast<size_t>(std::min<int64_t>(slot.BlobLength, file->Size() - slot.BlobOffset)));
        reader_.CopyBlob(slot.BlobOffset, slot.BlobLength, data);
        return std::move(data.Bytes());
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

void SlideShow::PrepareSlot(int32_t n) {
    if (n < 0 || n >= bgImgCount_ || slots_[n].Decoded) return;
    if (decoder_ && decoder_->Pending() == n) return;
    RequestPicture(n);
}

void SlideShow::RequestPicture(int32_t n) {
    if (!decoder_) decoder_ = std::make_unique<BackgroundDecoder>(loop_.Time());
    JpegSettings settings = jpeg_.Settings();
    settings.Wide = true;  // full colour comes out as the transition draws it
    const BackgroundSlot& slot = slots_[n];
    if (slot.Fitted || slot.Filled) {
        // Decoded at the size shown on this screen, in its real pixels.
        settings.BoxWidth = width_;
        settings.BoxHeight = height_;
        settings.Cover = !slot.Fitted;
    }
    decoder_->Request(n, BlobOf(slot), settings);
}

void SlideShow::HoldPictures(int32_t n) {
    BackgroundSlot& slot = slots_[n];
    if (!slot.Decoded) {
        // Not on its way yet (the first picture without a start-up image): decoded
        // now; on its way: taken, after waiting for the worker if it is not done.
        PrepareSlot(n);
        slot.Picture = decoder_->Take();
        slot.Decoded = true;
    }
    const int32_t next = NextSlot(n);
    for (int32_t i = 0; i < bgImgCount_; ++i) {
        if (i == n || i == next || !slots_[i].Decoded) continue;
        slots_[i].Picture = TBitmap();
        slots_[i].Decoded = false;
    }
    slots_[kStartupSlot].Picture = TBitmap();  // off the screen from now on
}

void SlideShow::InitializeBg(UserOverrides* overrides, bool startupImageShown) {
    const PackageReader& p = reader_;
    const TStringList& settings = p.PackageSettings;

    bgImgCount_ = IntegerOf(settings, keys::BgImgCount.Name());
    if (!p.IsTrue(keys::BgEnabled.Name())) return;
    // More pictures than slots are cut to the table; none at all means no show.
    bgImgCount_ = std::min(bgImgCount_, kMaxBackgrounds);
    if (bgImgCount_ <= 0) return;

    for (int n = 0; n < bgImgCount_; ++n) {
        BackgroundSlot& slot = slots_[n];
        slot.Speed = IntegerOf(settings, keys::BgImgSpeed.Name(n));
        slot.Pause = IntegerOf(settings, keys::BgImgTrnTime.Name(n));
        slot.Type = TransitionTypeOf(IntegerOf(settings, keys::BgTranstype.Name(n)));
        slot.PosX = IntegerOf(settings, keys::BgPosX.Name(n));
        slot.PosY = IntegerOf(settings, keys::BgPosY.Name(n));
        slot.BlockWidth = IntegerOf(settings, keys::BgBlockX.Name(n));
        slot.BlockHeight = IntegerOf(settings, keys::BgBlockY.Name(n));
        const uint32_t red = static_cast<uint32_t>(IntegerOf(settings, keys::BgColorR.Name(n))) & 0xFF;
        const uint32_t green = static_cast<uint32_t>(IntegerOf(settings, keys::BgColorG.Name(n))) & 0xFF;
        const uint32_t blue = static_cast<uint32_t>(IntegerOf(settings, keys::BgColorB.Name(n))) & 0xFF;
        slot.Color = red + green * 0x100 + blue * 0x10000;
        slot.FullScreen = p.IsTrue(keys::UseFullScreen.Name(n));
        slot.Tiled = p.IsTrue(keys::BgTiled.Name(n));
        slot.Moved = p.IsTrue(keys::BgMoved.Name(n));
        slot.RowsStaggered = p.IsTrue(keys::BgHV.Name(n));
        slot.Fitted = p.IsTrue(keys::BgFitted.Name(n));
        slot.Filled = p.IsTrue(keys::BgFilled.Name(n));
        // Optional: a saver without it, or with a value that is no number, holds still.
        if (!TryStrToInt(Value(settings, keys::BgPanZoom.Name(n)), slot.PanZoom) || slot.PanZoom < 0) slot.PanZoom = 0;
        // The picture's place now, its bytes shortly before its turn. A place that
        // cannot be read leaves the slot empty; the slot still takes its turn.
        slot.HasPlace = false;
        try {
            slot.BlobOffset = IntegerOf(p.PackageIndex, keys::BgPointer.Name(n));
            slot.BlobLength = IntegerOf(p.PackageIndex, keys::BgPointer.LengthName(n));
            slot.HasPlace = true;
        } catch (const Exception&) {
        }
        // A decode of slot 0 may be on its way since the start-up image.
        slot.Picture = TBitmap();
        slot.Decoded = false;
    }

    if (overrides) bgStretch_ = overrides->BgFullScreen(false);

    currentSlot_ = 0;
    if (startupImageShown) BgDisplayTimerTimer();
    else ShowFirstBgImage();
}

void SlideShow::ShowFirstBgImage() {
    SetBgComponent();
    transition_.SetEffectType(1);
    bgDisplayTimer_.SetInterval(static_cast<uint32_t>(slots_[currentSlot_].Pause));
    if (bgImgCount_ != 1) ++currentSlot_;
    BgStepTimerTimer();
}

void SlideShow::BgStepTimerTimer() {
    TBgEffect& c = transition_;
    bool more;
    try {
        more = c.Step();
    } catch (const EOutOfResources&) {
        // No room to prepare the picture: it comes in as one that cannot be had.
        if (c.Running()) throw;
        c.Source() = TBitmap();
        more = c.Step();
    }
    bgStepTimer_.SetEnabled(more);
    if (!more) {
        frames_.TransitionEnds();
        BeginHold();
    }
    bgDisplayTimer_.SetEnabled(!bgStepTimer_.Enabled());
    // The pause begins: the next picture is decoded meanwhile.
    if (!more) PrepareSlot(currentSlot_);
}

void SlideShow::BgDisplayTimerTimer() {
    bgDisplayTimer_.SetEnabled(false);
    // The transition starts from the last frame of the hold.
    EndHold();
    SetBgComponent();
    const BackgroundSlot& slot = slots_[currentSlot_];
    bgDisplayTimer_.SetInterval(static_cast<uint32_t>(slot.Pause));
    bgStepTimer_.SetInterval(slot.Speed);
    ++currentSlot_;
    if (currentSlot_ == bgImgCount_) currentSlot_ = 0;
    bgStepTimer_.SetEnabled(true);
    frames_.TransitionBegins();
}

void SlideShow::BeginHold() {
    EndHold();
    if (shownSlot_ < 0 || shownSlot_ >= kMaxBackgrounds) return;
    const int32_t value = slots_[shownSlot_].PanZoom;
    const uint32_t length = bgDisplayTimer_.Interval();
    zoom_ = std::min(value % 1000, 100);
    if (zoom_ <= 0 || length == 0 || transition_.Held().Width() != width_ || transition_.Held().Height() != height_ ||
        width_ <= 0 || height_ <= 0)
        return;
    // The drifts clockwise from north; 9 and beyond: one of the eight by the seed.
    static constexpr int8_t kX[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int8_t kY[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
    int drift = value / 1000;
    if (drift >= 9) {
        driftSeed_ = driftSeed_ * 1664525u + 1013904223u;
        drift = 1 + static_cast<int>((driftSeed_ >> 16) % 8);
    }
    driftX_ = kX[drift];
    driftY_ = kY[drift];
    holdStart_ = loop_.Time().Now();
    holdLength_ = length;
    frames_.SetMotion(this);
}

void SlideShow::Move() {
    const double progress = static_cast<double>(loop_.Time().Now() - holdStart_) / static_cast<double>(holdLength_);
    heldView_ = PanZoomAt(width_, height_, zoom_, driftX_, driftY_, progress);
    panZoomer_.Draw(transition_.Held(), heldView_, transition_.DrawOutput());
}

void SlideShow::EndHold() {
    if (holdLength_ == 0) return;
    holdLength_ = 0;
    frames_.SetMotion(nullptr);
}

}  // namespace saver
