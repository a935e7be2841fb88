#pragma once
// The logos of a saver run: built from the package's logo keys, the user's overrides
// and the package's pictures, and started.
#include "platform/event_loop.h"
#include "config/user_overrides.h"
#include "imaging/jpg_img.h"
#include "logo/logo_table.h"
#include "package/package.h"

namespace saver {

// Fills table from "NumberOfLogos" (at most 11): per logo its keys, the user's
// "Option3Logo" n, "Option4Logo" n and "Option8Logo" n where the key holds them,
// then, for a logo with pictures (at most 11), their keys, the pictures and masks
// decoded one after another through jpeg, and Start. areaWidth and areaHeight are the
// saver form's client size; the logos' timers run on loop.
//
// Raises at the first integer that is missing or malformed and at the first picture
// that does not decode. The logos started before keep running; the logo being set up
// stays in the table, not started, with the frames it had; NumberOfLogos keeps the
// package's count.
void InitializeLogos(LogoTable& table, PackageReader& reader, UserOverrides& overrides, TJPEGImage& jpeg,
                     EventLoop& loop, int areaWidth, int areaHeight);

}  // namespace saver
