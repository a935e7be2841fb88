#pragma once
// TJPEGImage: the picture control that holds one JPEG file and decodes it into
// Picture.Bitmap with the decoder options set in its properties.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"
#include "imaging/image.h"
#include "imaging/jpeg_decoder.h"

namespace saver {

namespace msg {
constexpr const char* JpegWarnings = "There are warnings";
}

using TDelta = int;  // 1 to 100

class TJPEGImage : public TImage {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    // Every setter stores its value and decodes the current data again.
    TNumOfColors NumOfColors() const { return settings_.NumOfColors; }
    void SetNumOfColors(TNumOfColors value);
    TDCTMethod DCTMethod() const { return settings_.DCTMethod; }
    void SetDCTMethod(TDCTMethod value);
    TDither Dither() const { return settings_.Dither; }
    void SetDither(TDither value);

    // The four Boolean properties by index: 0 FastProcessing, 1 GrayScale,
    // 2 NoSmooth, 3 OnePass; they share SetOption.
    bool Option(int index) const;
    void SetOption(int index, bool value);
    bool FastProcessing() const { return Option(0); }
    void SetFastProcessing(bool value) { SetOption(0, value); }
    bool GrayScale() const { return Option(1); }
    void SetGrayScale(bool value) { SetOption(1, value); }
    bool NoSmooth() const { return Option(2); }
    void SetNoSmooth(bool value) { SetOption(2, value); }
    bool OnePass() const { return Option(3); }
    void SetOnePass(bool value) { SetOption(3, value); }

    // A name that is not empty makes the whole file the data ("Cannot open file %s"
    // when it cannot be opened; the data then stay as they were); an empty name
    // empties the data.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name);

    // Percentage step of OnProgress; values outside 1 to 100 are brought into it.
    TDelta ProgressStep() const { return progressStep_; }
    void SetProgressStep(TDelta value);

    // Fired during decoding each time the rows done reach a new multiple of
    // ProgressStep percent.
    std::function<void(TJPEGImage& sender)> OnProgress;

    // Makes the whole content of stream the data, from its first byte whatever its
    // position; no stream empties the data. Then decodes.
    void LoadFromData(TStream* stream);

    // Decodes the data into Picture.Bitmap. Does nothing while the control is loading
    // or holds no data. A failure raises EJPEGException and leaves the picture as it
    // was: libjpeg's message for bad data, "There are warnings" for data that could
    // only be decoded with repairs.
    void Decode();

    // The decoder's own settings in the last decode that got as far as decompressing.
    const JpegDecoderState& DecoderState() const { return state_; }
    // The options as set, for a decode elsewhere that must match this control's.
    const JpegSettings& Settings() const { return settings_; }

private:
    JpegSettings settings_;
    std::string fileName_;
    TDelta progressStep_ = 10;
    // Shared with a running decode, so that a progress handler that loads new data
    // cannot pull the bytes from under it.
    std::shared_ptr<const std::vector<uint8_t>> data_;
    JpegDecoderState state_;
};

}  // namespace saver
