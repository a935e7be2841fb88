// The background slide show of the saver form: the pictures' settings and places
// read into their slots, then the pictures shown one after the other, each through
// its own transition and pause, and each decoded while the one before it pauses.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "base/integer.h"
#include "graphics/stretch.h"
#include "package/package_keys.h"
#include "saver/f_saver.h"
#include "transitions/bgeffect.h"

namespace saver {

void TSaverForm::SetBgComponent() {
    SaverRun& r = *run_;
    TBgEffect& c = *r.BgTransition;
    if (r.CurrentSlot != kStartupSlot) HoldPictures(r.CurrentSlot);
    const BackgroundSlot& slot = r.BgSlots[r.CurrentSlot];
    if (r.BgStretch) {
        c.SetPosX(0);
        c.SetPosY(0);
        c.SetEffectType(slot.Type);
        try {
            c.Source().Resize(r.ScreenWidth, r.ScreenHeight);
            StretchDraw(c.Source(), Rect(0, 0, r.ScreenWidth, r.ScreenHeight), slot.Picture);
        } catch (const EOutOfResources&) {
            c.Source() = TBitmap();  // as a picture that cannot be had
        }
        return;
    }
    // The offsets are package integers: doubled and added, they wrap at 32 bits
    // instead of overflowing.
    c.SetPosX(Wrap32(int64_t{r.ScreenWidth / 2} - slot.Picture.Width() / 2 + 2 * int64_t{slot.PosX}));
    c.SetPosY(Wrap32(int64_t{r.ScreenHeight / 2} - slot.Picture.Height() / 2 + 2 * int64_t{slot.PosY}));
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
    c.SetFullScreen(slot.FullScreen);
    c.SetBgColor(slot.Color);
    try {
        // With three pictures or more no later turn needs this one before it is
        // decoded again: a picture decoded ready to draw moves in instead of a copy.
        const int32_t n = r.CurrentSlot;
        if (n != kStartupSlot && NextSlot(NextSlot(n)) != n && slot.Picture.Format() == PixelFormat::pf32bit) {
            BackgroundSlot& held = r.BgSlots[n];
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

int32_t TSaverForm::NextSlot(int32_t n) const {
    const SaverRun& r = *run_;
    if (n == kStartupSlot || n + 1 >= r.BgImgCount) return 0;
    return n + 1;
}

std::vector<uint8_t> TSaverForm::BlobOf(const BackgroundSlot& slot) {
    if (!slot.HasPlace) return {};
    try {
        TMemoryStream data;
        const TStream* file = run_->Reader.PackageStream.get();
        if (file && slot.BlobOffset >= 0 && slot.BlobLength > 0 && slot.BlobOffset < file->Size())
            data.Bytes().reserve(static_cast<size_t>(std::min<int64_t>(slot.BlobLength, file->Size() - slot.BlobOffset)));
        run_->Reader.CopyBlob(slot.BlobOffset, slot.BlobLength, data);
        return std::move(data.Bytes());
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

void TSaverForm::PrepareSlot(int32_t n) {
    SaverRun& r = *run_;
    if (n < 0 || n >= r.BgImgCount || r.BgSlots[n].Decoded) return;
    if (r.BgDecoder && r.BgDecoder->Pending() == n) return;
    RequestPicture(n);
}

void TSaverForm::RequestPicture(int32_t n) {
    SaverRun& r = *run_;
    if (!r.BgDecoder) r.BgDecoder = std::make_unique<BackgroundDecoder>(loop_.Time());
    JpegSettings settings = JPEGImage.Settings();
    settings.Wide = true;  // full colour comes out as the transition draws it
    r.BgDecoder->Request(n, BlobOf(r.BgSlots[n]), settings);
}

void TSaverForm::HoldPictures(int32_t n) {
    SaverRun& r = *run_;
    BackgroundSlot& slot = r.BgSlots[n];
    if (!slot.Decoded) {
        // Not on its way yet (the first picture without a start-up image): decoded
        // now; on its way: taken, after waiting for the worker if it is not done.
        PrepareSlot(n);
        slot.Picture = r.BgDecoder->Take();
        slot.Decoded = true;
    }
    const int32_t next = NextSlot(n);
    for (int32_t i = 0; i < r.BgImgCount; ++i) {
        if (i == n || i == next || !r.BgSlots[i].Decoded) continue;
        r.BgSlots[i].Picture = TBitmap();
        r.BgSlots[i].Decoded = false;
    }
    r.BgSlots[kStartupSlot].Picture = TBitmap();  // off the screen from now on
}

void TSaverForm::InitializeBg() {
    SaverRun& r = *run_;
    PackageReader& p = r.Reader;
    const TStringList& settings = p.PackageSettings;

    r.BgImgCount = IntegerOf(settings, keys::BgImgCount.Name());
    if (!p.IsTrue(keys::BgEnabled.Name())) return;
    // More pictures than slots are cut to the table; none at all means no show.
    r.BgImgCount = std::min(r.BgImgCount, kMaxBackgrounds);
    if (r.BgImgCount <= 0) return;

    for (int n = 0; n < r.BgImgCount; ++n) {
        BackgroundSlot& slot = r.BgSlots[n];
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

    if (r.UserOverridesExist) r.BgStretch = r.Overrides->BgFullScreen(false);

    r.CurrentSlot = 0;
    if (r.StartupImageShown) BgDisplayTimerTimer();
    else ShowFirstBgImage();
}

void TSaverForm::ShowFirstBgImage() {
    SaverRun& r = *run_;
    SetBgComponent();
    r.BgTransition->SetEffectType(1);
    BgDisplayTimer.SetInterval(static_cast<uint32_t>(r.BgSlots[r.CurrentSlot].Pause));
    if (r.BgImgCount != 1) ++r.CurrentSlot;
    BgStepTimerTimer();
}

void TSaverForm::BgStepTimerTimer() {
    SaverRun& r = *run_;
    TBgEffect& c = *r.BgTransition;
    bool more;
    try {
        more = c.Step();
    } catch (const EOutOfResources&) {
        // No room to prepare the picture: it comes in as one that cannot be had.
        if (c.Running()) throw;
        c.Source() = TBitmap();
        more = c.Step();
    }
    BgStepTimer.SetEnabled(more);
    BgDisplayTimer.SetEnabled(!BgStepTimer.Enabled());
    // The pause begins: the next picture is decoded meanwhile.
    if (!more) PrepareSlot(r.CurrentSlot);
}

void TSaverForm::BgDisplayTimerTimer() {
    SaverRun& r = *run_;
    BgDisplayTimer.SetEnabled(false);
    SetBgComponent();
    const BackgroundSlot& slot = r.BgSlots[r.CurrentSlot];
    BgDisplayTimer.SetInterval(static_cast<uint32_t>(slot.Pause));
    BgStepTimer.SetInterval(slot.Speed);
    ++r.CurrentSlot;
    if (r.CurrentSlot == r.BgImgCount) r.CurrentSlot = 0;
    BgStepTimer.SetEnabled(true);
    WakeFrameLoop();
}

}  // namespace saver
