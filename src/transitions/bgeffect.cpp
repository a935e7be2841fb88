#include "transitions/bgeffect.h"

#include "graphics/blit.h"
#include "resources/patterns.h"
#include "transitions/effect_routines.h"

namespace saver {

TBgEffect::TBgEffect() {
    char name[] = "BRUSH0";
    for (int i = 0; i < 8; ++i) {
        name[5] = static_cast<char>('0' + i);
        s_.Brushes[i] = PatternOfRows(FindPatternResource(name));
        s_.InverseBrushes[i] = Inverted(s_.Brushes[i]);
    }
}

namespace {

// dst := src inside r (both of one size).
void CopyPart(TBitmap& dst, const TBitmap& src, const TRect& r) {
    if (r.Empty()) return;
    if (r == Rect(0, 0, src.Width(), src.Height())) {
        dst = src;
        return;
    }
    BitBlt(dst, r.Left, r.Top, r.Width(), r.Height(), &src, r.Left, r.Top, RasterOp::SrcCopy);
}

}  // namespace

TBitmap& TBgEffect::Base() {
    s_.Dirty = s_.Area();  // the caller may paint it
    return s_.Base;
}

TBitmap& TBgEffect::DrawOutput() {
    outputDrawn_ = true;
    changed_ = s_.Area();
    return s_.Output;
}

TRect TBgEffect::TakeChanged() {
    const TRect r = changed_;
    changed_ = TRect();
    return r;
}

void TBgEffect::SetWidth(int v) {
    s_.Width = v;
    s_.Base.Resize(v, s_.Height);
    s_.Output.Resize(v, s_.Height);
    s_.Composed.Resize(v, s_.Height);
    s_.Dirty = s_.Area();
    changed_ = s_.Area();
}

void TBgEffect::SetHeight(int v) {
    s_.Height = v;
    s_.Base.Resize(s_.Width, v);
    s_.Output.Resize(s_.Width, v);
    s_.Composed.Resize(s_.Width, v);
    s_.Dirty = s_.Area();
    changed_ = s_.Area();
}

bool TBgEffect::Step() {
    if (!s_.Running && outputDrawn_) {
        // The frame last shown is what the transition starts from.
        CopyPart(s_.Base, s_.Output, s_.Area());
        s_.Dirty = TRect();
        outputDrawn_ = false;
    }
    if (!s_.Running) PrepareTransition();
    s_.Running = true;
    Ensure32(s_.Base);  // in case a caller assigned a decoded picture to it
    if (s_.RestoreBase) {
        CopyPart(s_.Output, s_.Base, s_.Dirty);
        changed_ = Bounds(changed_, s_.Dirty);
        s_.Dirty = TRect();
    }
    s_.RestoreBase = true;
    s_.DirtyExact = false;
    s_.Drawn = TRect();
    if (const EffectInfo* effect = FindEffect(s_.EffectType)) {
        effect->Routine(s_);
        if (!s_.DirtyExact) s_.Dirty = s_.Drawn = s_.Area();
        changed_ = Bounds(changed_, s_.Drawn);
    }
    if (!s_.Running) {
        CopyPart(s_.Base, s_.Output, s_.Dirty);
        s_.Dirty = TRect();
        s_.CountX = 0;
        s_.CountY = 0;
    }
    return s_.Running;
}

void TBgEffect::PrepareTransition() {
    s_.PictureHeight = s_.Source.Height();
    s_.PictureWidth = s_.Source.Width();
    if (s_.Tiled) {
        BuildTiledPicture();
    } else {
        // Only the pushes read Composed; the others are spared composing a whole area.
        const EffectInfo* effect = FindEffect(s_.EffectType);
        if (effect && effect->UsesComposed) Compose();
        if (s_.FullScreen) {
            s_.Picture.Resize(s_.Width, s_.Height);
            s_.PictureWidth = s_.Width;
            s_.PictureHeight = s_.Height;
            Fill(s_.Picture, s_.BgColor);
            Draw(s_.Picture, s_.PosX, s_.PosY, s_.Source);
            s_.PosX = 0;
            s_.PosY = 0;
        } else if (!effect || !effect->PlacesSource) {
            s_.Picture.Resize(s_.PictureWidth, s_.PictureHeight);
            Draw(s_.Picture, 0, 0, s_.Source);
        }
    }
}

void TBgEffect::Compose() {
    Fill(s_.Composed, s_.BgColor);
    Draw(s_.Composed, s_.PosX, s_.PosY, s_.Source);
}

void TBgEffect::BuildTiledPicture() {
    const long long W = s_.PictureWidth, H = s_.PictureHeight;
    if (W <= 0 || H <= 0) {
        // Tiles of nothing would never cover the area: it shows the plain background.
        Fill(s_.Composed, s_.BgColor);
    } else {
        const bool shiftRows = s_.Moved && s_.MovedHV;      // every second row left by W / 2
        const bool shiftColumns = s_.Moved && !s_.MovedHV;  // every second column up by H / 2
        long long x0 = s_.PosX, y0 = s_.PosY;
        if (shiftRows) x0 += W / 2;
        if (shiftColumns) y0 += H / 2;
        // Back by whole tiles until the first tile starts at or before the corner.
        if (x0 > 0) x0 -= (x0 + W - 1) / W * W;
        if (y0 > 0) y0 -= (y0 + H - 1) / H * H;
        // A start far before the corner skips the tiles that lie wholly outside, two at a
        // time so that the staggering keeps its phase.
        x0 += -x0 / (2 * W) * (2 * W);
        y0 += -y0 / (2 * H) * (2 * H);

        bool rowFlag = false;
        for (long long y = y0; y - H / 2 < s_.Height; y += H) {
            long long dx = 0;
            if (shiftRows && rowFlag) {
                dx = W / 2;
                rowFlag = false;
            } else {
                rowFlag = true;
            }
            bool columnFlag = false;
            for (long long x = x0; x - dx < s_.Width; x += W) {
                long long dy = 0;
                if (shiftColumns && columnFlag) {
                    dy = H / 2;
                    columnFlag = false;
                } else {
                    columnFlag = true;
                }
                Draw(s_.Composed, static_cast<int>(x - dx), static_cast<int>(y - dy), s_.Source);
            }
        }
    }
    s_.Picture = s_.Composed;
    s_.PictureWidth = s_.Width;
    s_.PictureHeight = s_.Height;
    s_.PosX = 0;
    s_.PosY = 0;
}

}  // namespace saver
