#include "imaging/picture_settings.h"

namespace saver {

void UseLayoutPictureSettings(TJPEGImage& image) {
    image.SetNumOfColors(TNumOfColors::_256);
    image.SetDCTMethod(TDCTMethod::FastInteg);
    image.SetDither(TDither::None);
    image.SetFastProcessing(true);
    image.SetNoSmooth(true);
    image.SetOnePass(true);
}

void UseQualityPictureSettings(TJPEGImage& image) {
    image.SetDCTMethod(TDCTMethod::Integ);
    image.SetDither(TDither::FS);
    image.SetFastProcessing(false);
    image.SetNoSmooth(false);
    image.SetOnePass(true);
}

}  // namespace saver
