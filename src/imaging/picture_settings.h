#pragma once
// How the saver decodes its pictures. Shared with the tools and tests that must
// decode exactly as a run does.
#include "imaging/jpg_img.h"

namespace saver {

// The settings that the form lays out: 256 colours, fast and rough.
void UseLayoutPictureSettings(TJPEGImage& image);

// What "Quality" puts in their place on a palette screen: exact, dithered, smoothed.
void UseQualityPictureSettings(TJPEGImage& image);

}  // namespace saver
