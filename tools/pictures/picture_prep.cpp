#include "pictures/picture_prep.h"
#include "pictures/jpeg_check.h"
#include "pictures/jpeg_facts.h"

#include <vips/vips.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/streams.h"
#include "imaging/jpeg_decoder.h"
#include "imaging/jpg_img.h"
#include "imaging/picture_settings.h"

namespace saver::pictures {

namespace {

// Frames that the engine's libjpeg decodes at 8 bits: baseline, extended, progressive,
// and the arithmetic-coded ones.
bool EngineFrame(int frame) {
    return frame == 0xC0 || frame == 0xC1 || frame == 0xC2 || frame == 0xC9 || frame == 0xCA;
}

bool Fits(int width, int height, const Fit& fit) {
    return !fit.Given() || (width <= fit.width && height <= fit.height);
}

// The engine's own decoder on a true-colour screen; its message when it refuses.
std::string EngineDecodeError(const std::vector<uint8_t>& bytes) {
    TJPEGImage decoder;
    UseLayoutPictureSettings(decoder);
    decoder.SetNumOfColors(TNumOfColors::TrueColor);
    TMemoryStream data;
    data.Write(bytes.data(), bytes.size());
    data.SetPosition(0);
    try {
        decoder.LoadFromData(&data);
    } catch (const Exception& e) {
        return e.Message();
    }
    return std::string();
}

void StartVips() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (VIPS_INIT("mksaver")) throw EPictureError("the imaging library does not start");
        vips_leak_set(FALSE);
        // Each picture is used once: a cache of operations would keep every input and
        // decoded picture alive. mksaver prepares pictures on workers of its own, each
        // picture's pipeline on its one thread.
        vips_cache_set_max(0);
        vips_concurrency_set(1);
        // Its warnings ("error in tile") come back as the error that the author sees.
        g_log_set_handler(
            "VIPS", G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

std::string VipsError() {
    std::string text = vips_error_buffer();
    vips_error_clear();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const size_t nl = text.find('\n');
    return nl == std::string::npos ? text : text.substr(0, nl);
}

struct Unref {
    void operator()(VipsImage* image) const {
        if (image) g_object_unref(image);
    }
};
using Image = std::unique_ptr<VipsImage, Unref>;

// libjpeg here decodes 8-bit JPEGs only; FFmpeg's JPEG decoder reads 12-bit ones.
Image DecodeWithFfmpeg(const std::vector<uint8_t>& bytes) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    Image image;
    if (context && packet && frame && avcodec_open2(context, codec, nullptr) == 0 &&
        av_new_packet(packet, int(bytes.size())) == 0) {
        std::memcpy(packet->data, bytes.data(), bytes.size());
        if (avcodec_send_packet(context, packet) == 0 && avcodec_send_packet(context, nullptr) >= 0 &&
            avcodec_receive_frame(context, frame) == 0) {
            const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
            const bool grey = desc && desc->nb_components == 1;
            const AVPixelFormat target = grey ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_RGB24;
            const int bands = grey ? 1 : 3;
            SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                             frame->height, target, SWS_POINT, nullptr, nullptr, nullptr);
            if (sws) {
                std::vector<uint8_t> pixels(size_t(frame->width) * frame->height * bands);
                uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
                int strides[4] = {frame->width * bands, 0, 0, 0};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
                sws_freeContext(sws);
                image.reset(vips_image_new_from_memory_copy(pixels.data(), pixels.size(), frame->width, frame->height,
                                                            bands, VIPS_FORMAT_UCHAR));
                if (image) image->Type = grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return image;
}

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

void Also(std::string& what, const std::string& more) { what += (what.empty() ? "" : ", ") + more; }

// The loader's format in capitals: "PNG", "WEBP", "HEIF" (from its nickname
// "pngload_buffer"); "" for none, and for libvips's catch-all loader, whose name says
// nothing of the file.
std::string LoaderName(const std::vector<uint8_t>& bytes) {
    const char* loader = vips_foreign_find_load_buffer(bytes.data(), bytes.size());
    vips_error_clear();
    const char* nickname = loader ? vips_nickname_find(g_type_from_name(loader)) : nullptr;
    if (!nickname) return std::string();
    std::string name = nickname;
    name = name.substr(0, name.find("load"));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "MAGICK" ? std::string() : name;
}

bool Starts(const std::vector<uint8_t>& b, const char* magic, size_t at = 0) {
    const size_t n = std::strlen(magic);
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

// The format that the first bytes name, so that a file too damaged for its own
// loader is still called what it is; else the loader's name.
std::string FormatName(const std::vector<uint8_t>& b) {
    if (Starts(b, "\x89PNG")) return "PNG";
    if (Starts(b, "GIF8")) return "GIF";
    if (Starts(b, "II*") || (Starts(b, "MM") && b.size() > 3 && b[2] == 0 && b[3] == 0x2A)) return "TIFF";
    if (Starts(b, "RIFF") && Starts(b, "WEBP", 8)) return "WEBP";
    if (Starts(b, "ftypavif", 4) || Starts(b, "ftypavis", 4)) return "AVIF";
    for (const char* brand : {"ftypheic", "ftypheix", "ftyphevc", "ftypheim", "ftypheis", "ftypmif1", "ftypmsf1"})
        if (Starts(b, brand, 4)) return "HEIF";
    if (Starts(b, "BM")) return "BMP";
    return LoaderName(b);
}

// What is said of a picture that libvips does not read: ours first, then libvips's
// own words, which are often empty or about something else ("libpng read error").
std::string DoesNotLoad(const std::vector<uint8_t>& bytes, const std::string& error) {
    const std::string format = FormatName(bytes);
    return "the " + (format.empty() ? std::string("picture") : format + " picture") +
           " does not load; it may be cut short or damaged" + (error.empty() ? "" : " (" + error + ")");
}

std::string PixelLimit() { return std::to_string(kMaxJpegPixels) + " pixels, such as 8192x8192"; }

void RefuseTooLarge(int width, int height) {
    if (uint64_t(width) * uint64_t(height) > kMaxJpegPixels)
        throw EPictureTooLarge("the picture is " + Size(width, height) + ", more than the engine shows (" +
                               PixelLimit() + ")");
}

}  // namespace

bool ParseFit(const std::string& text, Fit& fit) {
    std::string size = text;
    bool fill = false;
    const size_t space = text.find(' ');
    if (space != std::string::npos) {
        if (text.substr(space + 1) != "fill") return false;
        size = text.substr(0, space);
        fill = true;
    }
    const size_t x = size.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == size.size()) return false;
    int w = 0, h = 0;
    for (size_t i = 0; i < size.size(); ++i) {
        if (i == x) continue;
        if (size[i] < '0' || size[i] > '9') return false;
        int& v = i < x ? w : h;
        v = v * 10 + (size[i] - '0');
        if (v > 16384) return false;
    }
    if (w < 1 || h < 1) return false;
    fit = Fit{w, h, fill};
    return true;
}

Prepared PreparePicture(std::vector<uint8_t>& bytes, const Fit& fit) {
    const JpegFacts facts = ReadJpegFacts(bytes);
    // Without a fit the picture keeps its size: one larger than the engine decodes is
    // refused from its header, before a pixel is decoded.
    if (!fit.Given() && facts.frame) RefuseTooLarge(facts.width, facts.height);
    if (facts.jpeg && EngineFrame(facts.frame) && facts.precision == 8 &&
        (facts.components == 1 || facts.components == 3) && facts.orientation == 1 &&
        Fits(facts.width, facts.height, fit)) {
        const std::string error = EngineDecodeError(bytes);
        if (!error.empty())
            throw EPictureError("the JPEG is cut short or damaged: the engine's decoder says \"" + error + "\"");
        return Prepared{};
    }

    // libvips's own check for this is not to be relied on: now and then its threads
    // let a cut-short file through.
    if (facts.jpeg && !facts.ends) throw EPictureError("the JPEG is cut short: it has no end-of-image marker");
    // Damage that libjpeg repairs with a warning would vanish into the new encoding,
    // grey where the picture was missing: refused as the engine refuses it.
    if (facts.jpeg && facts.precision == 8) {
        const JpegCheck check = CheckJpegData(bytes);
        if (!check.decodes) throw EPictureError("the JPEG does not decode: libjpeg says \"" + check.message + "\"");
        if (check.warnings)
            throw EPictureError("the JPEG is cut short or damaged: libjpeg says \"" + check.message + "\"");
    }

    StartVips();
    if (!fit.Given() && !facts.jpeg) {
        // The header alone; the pixels stay where they are.
        Image header(
            vips_image_new_from_buffer(bytes.data(), bytes.size(), "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
        vips_error_clear();
        if (header) RefuseTooLarge(vips_image_get_width(header.get()), vips_image_get_height(header.get()));
    }
    Prepared prepared;
    prepared.changed = true;
    const int boxW = fit.Given() ? fit.width : VIPS_MAX_COORD;
    const int boxH = fit.Given() ? fit.height : VIPS_MAX_COORD;
    const VipsInteresting crop = fit.fill ? VIPS_INTERESTING_CENTRE : VIPS_INTERESTING_NONE;
    VipsImage* raw = nullptr;
    const int failed =
        vips_thumbnail_buffer(bytes.data(), bytes.size(), &raw, boxW, "height", boxH, "size", VIPS_SIZE_DOWN, "crop",
                              crop, "option_string", facts.jpeg ? "fail_on=warning" : "fail_on=truncated", nullptr);
    Image thumb(raw);
    int inW = facts.width, inH = facts.height;
    if (failed) {
        const std::string error = VipsError();
        Image decoded = facts.jpeg && facts.precision == 12 ? DecodeWithFfmpeg(bytes) : Image();
        if (!decoded) {
            if (facts.jpeg) throw EPictureError("the JPEG does not decode (" + error + ")");
            if (FormatName(bytes).empty()) throw EPictureError("not a picture that mksaver can read");
            throw EPictureError(DoesNotLoad(bytes, error));
        }
        raw = nullptr;
        if (vips_thumbnail_image(decoded.get(), &raw, boxW, "height", boxH, "size", VIPS_SIZE_DOWN, "crop", crop,
                                 nullptr))
            throw EPictureError("the picture cannot be scaled (" + VipsError() + ")");
        thumb.reset(raw);
    }
    if (facts.jpeg) {
        if (facts.precision != 8) Also(prepared.what, std::to_string(facts.precision) + "-bit to 8-bit");
        if (facts.components == 4) Also(prepared.what, "CMYK to RGB");
        if (facts.orientation != 1)
            Also(prepared.what, "turned upright (orientation " + std::to_string(facts.orientation) + ")");
        if (!EngineFrame(facts.frame)) Also(prepared.what, "rewritten as a baseline JPEG");
    } else {
        const std::string format = FormatName(bytes);
        Also(prepared.what, (format.empty() ? std::string("picture") : format) + " to JPEG");
        inW = 0;
    }

    VipsImage* image = thumb.get();
    Image flat, converted;
    if (vips_image_hasalpha(image)) {
        double black[] = {0.0};
        VipsArrayDouble* background = vips_array_double_new(black, 1);
        raw = nullptr;
        const int bad = vips_flatten(image, &raw, "background", background, nullptr);
        vips_area_unref(VIPS_AREA(background));
        if (bad) throw EPictureError("the picture's transparency cannot be flattened (" + VipsError() + ")");
        flat.reset(raw);
        image = raw;
    }
    const bool grey = image->Bands == 1;
    raw = nullptr;
    if (vips_colourspace(image, &raw, grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB, nullptr))
        throw EPictureError("the picture's colours cannot be converted (" + VipsError() + ")");
    converted.reset(raw);
    image = raw;
    if (image->BandFmt != VIPS_FORMAT_UCHAR) {
        raw = nullptr;
        if (vips_cast_uchar(image, &raw, nullptr)) throw EPictureError("8-bit conversion: " + VipsError());
        converted.reset(raw);
        image = raw;
    }
    const int outW = vips_image_get_width(image), outH = vips_image_get_height(image);
    if (uint64_t(outW) * uint64_t(outH) > kMaxJpegPixels)
        throw EPictureError("scaled to its fit the picture is still " + Size(outW, outH) +
                            ", more than the engine shows (" + PixelLimit() + ")");
    const bool turned = facts.orientation >= 5;
    if (inW && (outW != (turned ? inH : inW) || outH != (turned ? inW : inH)))
        Also(prepared.what, Size(turned ? inH : inW, turned ? inW : inH) + " to " + Size(outW, outH));
    else if (!inW) Also(prepared.what, Size(outW, outH));

    void* out = nullptr;
    size_t outSize = 0;
    if (vips_jpegsave_buffer(image, &out, &outSize, "Q", 90, "interlace", FALSE, "strip", TRUE, "optimize_coding", TRUE,
                             nullptr))
        // The pipeline runs here: a picture that cannot be read to its end fails now.
        throw EPictureError(facts.jpeg ? "the JPEG is cut short or damaged (" + VipsError() + ")"
                                       : DoesNotLoad(bytes, VipsError()));
    // A new vector: the input's memory goes now, not with the saver.
    bytes = std::vector<uint8_t>(static_cast<uint8_t*>(out), static_cast<uint8_t*>(out) + outSize);
    g_free(out);
    return prepared;
}

void CheckAsItIs(const std::vector<uint8_t>& bytes) {
    const JpegFacts facts = ReadJpegFacts(bytes);
    if (!facts.jpeg) throw EPictureError("not a JPEG, which alone the engine shows");
    if (facts.frame) RefuseTooLarge(facts.width, facts.height);
    const std::string error = EngineDecodeError(bytes);
    if (!error.empty()) throw EPictureError("the engine's decoder refuses the JPEG: \"" + error + "\"");
}

}  // namespace saver::pictures
