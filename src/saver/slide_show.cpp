// The background slide show of the saver form: the pictures read into their slots,
// then shown one after the other, each through its own transition and pause.
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/integer.h"
#include "graphics/stretch.h"
#include "package/package_keys.h"
#include "saver/f_saver.h"
#include "transitions/bgeffect.h"

namespace saver {

void TSaverForm::SetBgComponent() {
    SaverRun& r = *run_;
    TBgEffect& c = *r.BgTransition;
    const BackgroundSlot& slot = r.BgSlots[r.CurrentSlot];
    if (r.BgStretch) {
        c.SetPosX(0);
        c.SetPosY(0);
        c.Source().Resize(r.ScreenWidth, r.ScreenHeight);
        c.SetEffectType(slot.Type);
        StretchDraw(c.Source(), Rect(0, 0, r.ScreenWidth, r.ScreenHeight), slot.Picture);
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
    AssignAs32(c.Source(), slot.Picture);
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

    TMemoryStream data;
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
        slot.Picture = TBitmap();
        // A picture that cannot be had leaves its slot empty; the slot still takes
        // its turn.
        try {
            data.Clear();
            p.CopyBlob(keys::BgPointer.Name(n), keys::BgPointer.LengthName(n), data);
            JPEGImage.LoadFromData(&data);
            // The decoded picture moves into the slot: it is not needed twice.
            slot.Picture = std::move(JPEGImage.Picture.Bitmap);
            JPEGImage.Picture.Bitmap = TBitmap();
        } catch (const Exception&) {
        }
    }
    data.Clear();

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
    const bool more = run_->BgTransition->Step();
    BgStepTimer.SetEnabled(more);
    BgDisplayTimer.SetEnabled(!BgStepTimer.Enabled());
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
}

}  // namespace saver
