#include "imaging/jpg_img.h"

#include <algorithm>
#include <utility>

namespace saver {

// The defaults are the members' own: 256 colours, accurate integer DCT,
// Floyd-Steinberg dither, the four options off, no file, a step of 10 %.
TJPEGImage::TJPEGImage() = default;

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetNumOfColors(TNumOfColors value) {
    settings_.NumOfColors = value;
    Decode();
}

void TJPEGImage::SetDCTMethod(TDCTMethod value) {
    settings_.DCTMethod = value;
    Decode();
}

void TJPEGImage::SetDither(TDither value) {
    settings_.Dither = value;
    Decode();
}

bool TJPEGImage::Option(int index) const {
    switch (index) {
    case 0:
        return settings_.FastProcessing;
    case 1:
        return settings_.GrayScale;
    case 2:
        return settings_.NoSmooth;
    case 3:
        return settings_.OnePass;
    default:
        return false;
    }
}

void TJPEGImage::SetOption(int index, bool value) {
    switch (index) {
    case 0:
        settings_.FastProcessing = value;
        break;
    case 1:
        settings_.GrayScale = value;
        break;
    case 2:
        settings_.NoSmooth = value;
        break;
    case 3:
        settings_.OnePass = value;
        break;
    default:
        return;
    }
    Decode();
}

void TJPEGImage::SetFileName(const std::string& name) {
    fileName_ = name;
    if (name.empty()) {
        data_.reset();
    } else {
        TFileStream file(name, TFileStream::Mode::Read);
        auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(file.Size()));
        file.ReadBuffer(bytes->data(), bytes->size());
        data_ = std::move(bytes);
    }
    Decode();
}

void TJPEGImage::SetProgressStep(TDelta value) {
    // A step of 0 would divide by zero below.
    progressStep_ = std::clamp(value, 1, 100);
    Decode();
}

void TJPEGImage::LoadFromData(TStream* stream) {
    if (stream) {
        stream->SetPosition(0);
        auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(stream->Size()));
        stream->ReadBuffer(bytes->data(), bytes->size());
        data_ = std::move(bytes);
    } else {
        data_.reset();
    }
    Decode();
}

void TJPEGImage::Decode() {
    if (Loading() || !data_ || data_->empty()) return;
    const std::shared_ptr<const std::vector<uint8_t>> data = data_;

    int reported = 0;
    const RowsDecoded rowsDecoded = [this, &reported](int rowsBefore, int rowsDone, int height) {
        for (int row = rowsBefore + 1; row <= rowsDone; ++row) {
            const int percent = row * 100 / height;
            if (percent != reported && percent % progressStep_ == 0) {
                reported = percent;
                if (OnProgress) OnProgress(*this);
            }
        }
    };
    TBitmap output;
    if (DecodeJpeg(data->data(), data->size(), settings_, rowsDecoded, output, state_) > 0) {
        throw EJPEGException(msg::JpegWarnings);
    }
    Picture.Bitmap = std::move(output);
}

}  // namespace saver
