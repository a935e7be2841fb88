#pragma once
// Every key of the package, one row each: the part of the saver it belongs to, what
// it holds, what mksaver writes when a manifest leaves it out, what bounds it, and
// for a blob the index key of its length. The engine's readers, mksaver,
// saver-inspect and the fuzz seeds name keys only through these rows, so a new key
// is one row here (and one entry in kAll).
//
// A key with numbers is a pattern: "<n>" stands for the item's number, "<i>" for the
// picture's number within logo n ("DisplayTime<i>Logo<n>" is "DisplayTime0Logo2").
#include <cstddef>
#include <string>
#include <vector>

namespace saver::keys {

// The part of a saver that a key belongs to: the manifest's sections. Background,
// Logo, Picture and Track keys repeat per item.
enum class Group { Layout, Globals, Startup, Dialog, Background, Logo, Picture, Track, Video };

enum class Kind {
    Integer,
    Boolean,
    Text,
    Count,    // how many items a part has; written from the items
    Picture,  // an index pair: a JPEG picture
    File,     // an index pair: a sound or video file, byte for byte
};

// What bounds a value; the numbers are the engine's tables (saver/key_limits.h).
enum class Limit {
    None,
    NotNegative,
    Backgrounds,     // 0 to kMaxBackgrounds
    Logos,           // 0 to kMaxLogos
    LogoPictures,    // 0 to kMaxLogoPictures
    TransitionType,  // a stored transition: the type number minus one
};

// A pattern with its numbers put in (Key::Name); NoLengthKey raises for a key that
// is not a blob.
std::string NameOf(const char* pattern);
std::string NameOf(const char* pattern, int n);
std::string NameOf(const char* pattern, int i, int n);
[[noreturn]] const char* NoLengthKey(const char* pattern);

struct Key {
    const char* pattern;
    Group group;
    Kind kind;
    const char* fallback;  // mksaver's text for a field left out; nullptr: derived from the parts
    Limit limit;
    const char* lengthPattern;  // a blob's length key; nullptr for other keys
    bool optional = false;      // written only when the manifest gives it: savers made before it play as they did

    bool IsBlob() const { return kind == Kind::Picture || kind == Kind::File; }
    // The key lives in the index block (every blob pair and DataPointer).
    bool InIndex() const { return IsBlob() || group == Group::Layout; }

    // The key for the given numbers, filled in the pattern's order; raises
    // std::logic_error when the pattern takes another count of numbers. Inline, so
    // that a reader's key is made from the pattern alone, without the row.
    std::string Name() const { return NameOf(pattern); }
    std::string Name(int n) const { return NameOf(pattern, n); }
    std::string Name(int i, int n) const { return NameOf(pattern, i, n); }
    // The same for a blob's length key; raises std::logic_error for another key.
    std::string LengthName() const { return NameOf(Length()); }
    std::string LengthName(int n) const { return NameOf(Length(), n); }
    std::string LengthName(int i, int n) const { return NameOf(Length(), i, n); }
    // How many numbers the key takes: 0, 1 or 2.
    size_t NumberCount() const;
    // The manifest's field: the pattern up to its first number ("DisplayTime").
    std::string Field() const;

private:
    const char* Length() const { return lengthPattern ? lengthPattern : NoLengthKey(pattern); }
};

constexpr Key Setting(const char* pattern, Group group, Kind kind, const char* fallback, Limit limit = Limit::None) {
    return {pattern, group, kind, fallback, limit, nullptr, false};
}
constexpr Key Optional(const char* pattern, Group group, Kind kind, Limit limit = Limit::None) {
    return {pattern, group, kind, nullptr, limit, nullptr, true};
}
constexpr Key Blob(const char* offsetPattern, const char* lengthPattern, Group group, Kind kind) {
    return {offsetPattern, group, kind, nullptr, Limit::None, lengthPattern, false};
}

// clang-format off
// The index block: the offset of the settings, then the blobs in the order in which
// mksaver writes them.
inline constexpr Key DataPointer    = Setting("DataPointer", Group::Layout, Kind::Integer, nullptr);
inline constexpr Key ConfigPointer  = Blob("ConfigPointer", "ConfigSize", Group::Dialog, Kind::Picture);
inline constexpr Key StartUpPointer = Blob("StartUpPointer", "StartUpSize", Group::Startup, Kind::Picture);
inline constexpr Key Image          = Blob("Image<i>Logo<n>", "SizeImage<i>Logo<n>", Group::Picture, Kind::Picture);
inline constexpr Key Mask           = Blob("Mask<i>Logo<n>", "SizeMask<i>Logo<n>", Group::Picture, Kind::Picture);
inline constexpr Key BgPointer      = Blob("BgPointer<n>", "BgSize<n>", Group::Background, Kind::Picture);
inline constexpr Key AudioPointer   = Blob("AudioPointer<i>", "AudioCount<i>", Group::Track, Kind::File);
inline constexpr Key VideoPointer   = Blob("VideoPointer", "VideoCount", Group::Video, Kind::File);

// The settings block. Within a repeated part the rows stand in the order in which
// mksaver writes them.
inline constexpr Key Version           = Setting("Version", Group::Globals, Kind::Text, "");
inline constexpr Key NoneScr           = Setting("NoneScr", Group::Globals, Kind::Boolean, nullptr);
inline constexpr Key VideoScr          = Setting("VideoScr", Group::Globals, Kind::Boolean, nullptr);
inline constexpr Key ImageScr          = Setting("ImageScr", Group::Globals, Kind::Boolean, nullptr);
inline constexpr Key BgEnabled         = Setting("BgEnabled", Group::Globals, Kind::Boolean, nullptr);
inline constexpr Key AudioEnabled      = Setting("AudioEnabled", Group::Globals, Kind::Boolean, nullptr);
inline constexpr Key Quality           = Setting("Quality", Group::Globals, Kind::Boolean, "false");
inline constexpr Key ShowGeneral       = Setting("ShowGeneral", Group::Globals, Kind::Boolean, "false");
inline constexpr Key AllowBgFullScreen = Setting("AllowBgFullScreen", Group::Globals, Kind::Boolean, "true");
inline constexpr Key NumberOfLogos     = Setting("NumberOfLogos", Group::Globals, Kind::Count, nullptr, Limit::Logos);
inline constexpr Key BgImgCount        = Setting("BgImgCount", Group::Globals, Kind::Count, nullptr, Limit::Backgrounds);
inline constexpr Key AudioNo           = Setting("AudioNo", Group::Globals, Kind::Count, nullptr, Limit::NotNegative);

inline constexpr Key StartUpImage           = Setting("StartUpImage", Group::Startup, Kind::Boolean, nullptr);
inline constexpr Key StartUpDisplayTime     = Setting("StartUpDisplayTime", Group::Startup, Kind::Integer, "0");
inline constexpr Key StartUpTransitionSpeed = Setting("StartUpTransitionSpeed", Group::Startup, Kind::Integer, "0");
inline constexpr Key StartUpTransitionType  = Setting("StartUpTransitionType", Group::Startup, Kind::Integer, "-1");
inline constexpr Key StartUpChange          = Setting("StartUpChange", Group::Startup, Kind::Boolean, "false");
inline constexpr Key StartUpFile            = Setting("StartUpFile", Group::Startup, Kind::Text, nullptr);

inline constexpr Key ConfigBitmap    = Setting("ConfigBitmap", Group::Dialog, Kind::Text, nullptr);
inline constexpr Key TextUnderBitmap = Setting("TextUnderBitmap", Group::Dialog, Kind::Text, "");
inline constexpr Key Text1           = Setting("Text1", Group::Dialog, Kind::Text, "");
inline constexpr Key Text2           = Setting("Text2", Group::Dialog, Kind::Text, "");
inline constexpr Key Text3           = Setting("Text3", Group::Dialog, Kind::Text, "");
inline constexpr Key Text4           = Setting("Text4", Group::Dialog, Kind::Text, "");

inline constexpr Key BgImgSpeed    = Setting("BgImgSpeed<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key BgImgTrnTime  = Setting("BgImgTrnTime<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key BgTranstype   = Setting("BgTranstype<n>", Group::Background, Kind::Integer, "0", Limit::TransitionType);
inline constexpr Key BgPosX        = Setting("BgPosX<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key BgPosY        = Setting("BgPosY<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key BgBlockX      = Setting("BgBlockX<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key BgBlockY      = Setting("BgBlockY<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key BgColorR      = Setting("BgColorR<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key BgColorG      = Setting("BgColorG<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key BgColorB      = Setting("BgColorB<n>", Group::Background, Kind::Integer, "0");
inline constexpr Key UseFullScreen = Setting("UseFullScreen<n>", Group::Background, Kind::Boolean, "false");
inline constexpr Key BgTiled       = Setting("BgTiled<n>", Group::Background, Kind::Boolean, "false");
inline constexpr Key BgMoved       = Setting("BgMoved<n>", Group::Background, Kind::Boolean, "false");
inline constexpr Key BgHV          = Setting("BgHV<n>", Group::Background, Kind::Boolean, "false");
inline constexpr Key BgFileName    = Setting("BgFileName<n>", Group::Background, Kind::Text, nullptr);
inline constexpr Key BgFitted      = Optional("BgFitted<n>", Group::Background, Kind::Boolean);
inline constexpr Key BgFilled      = Optional("BgFilled<n>", Group::Background, Kind::Boolean);
// Pan and zoom while the picture is held: the zoom over the hold in per cent (1 to
// 100; 0 holds it still) plus 1000 times the drift: 0 into the middle, 1 to 8 north,
// north-east, ... clockwise to north-west, 9 a drift chosen afresh for each showing.
inline constexpr Key BgPanZoom     = Optional("BgPanZoom<n>", Group::Background, Kind::Integer, Limit::NotNegative);

inline constexpr Key BigWidthLogo    = Setting("BigWidthLogo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key BigHeightLogo   = Setting("BigHeightLogo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key NumberLogo      = Setting("NumberLogo<n>", Group::Logo, Kind::Count, nullptr, Limit::LogoPictures);
inline constexpr Key Option1Logo     = Setting("Option1Logo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key Option2Logo     = Setting("Option2Logo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key Option3Logo     = Setting("Option3Logo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key Option4Logo     = Setting("Option4Logo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key Option5Logo     = Setting("Option5Logo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key Option6Logo     = Setting("Option6Logo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key Option7Logo     = Setting("Option7Logo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key Option8Logo     = Setting("Option8Logo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key EffectLogo      = Setting("EffectLogo<n>", Group::Logo, Kind::Integer, "0");
inline constexpr Key Option10Logo    = Setting("Option10Logo<n>", Group::Logo, Kind::Boolean, "false");
inline constexpr Key Option11Logo    = Setting("Option11Logo<n>", Group::Logo, Kind::Boolean, "false");
inline constexpr Key Option12Logo    = Setting("Option12Logo<n>", Group::Logo, Kind::Boolean, "false");
inline constexpr Key Option13Logo    = Setting("Option13Logo<n>", Group::Logo, Kind::Boolean, "false");
inline constexpr Key LogoMaskEnabled = Setting("LogoMaskEnabled<n>", Group::Logo, Kind::Boolean, nullptr);

inline constexpr Key MaskEnabled     = Setting("MaskEnabled<i>Logo<n>", Group::Picture, Kind::Boolean, nullptr);
inline constexpr Key ImageVid        = Setting("ImageVid<i>Logo<n>", Group::Picture, Kind::Boolean, "false");
inline constexpr Key TransitionType  = Setting("TransitionType<i>Logo<n>", Group::Picture, Kind::Integer, "0", Limit::TransitionType);
inline constexpr Key TransitionSpeed = Setting("TransitionSpeed<i>Logo<n>", Group::Picture, Kind::Integer, "0");
inline constexpr Key DisplayTime     = Setting("DisplayTime<i>Logo<n>", Group::Picture, Kind::Integer, "0");
inline constexpr Key LogoWidth       = Setting("LogoWidth<i>Logo<n>", Group::Picture, Kind::Integer, "0");
inline constexpr Key LogoHeight      = Setting("LogoHeight<i>Logo<n>", Group::Picture, Kind::Integer, "0");
inline constexpr Key ImageVideoFile  = Setting("ImageVideoFile<i>Logo<n>", Group::Picture, Kind::Text, nullptr);
inline constexpr Key MaskFile        = Setting("MaskFile<i>Logo<n>", Group::Picture, Kind::Text, nullptr);

inline constexpr Key AudioFile         = Setting("AudioFile<i>", Group::Track, Kind::Text, nullptr);
inline constexpr Key TimeBetweenTracks = Setting("TimeBetweenTracks<i>", Group::Track, Kind::Integer, "0");

inline constexpr Key VidEffect   = Setting("VidEffect", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption1  = Setting("VidOption1", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption2  = Setting("VidOption2", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption3  = Setting("VidOption3", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption4  = Setting("VidOption4", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption5  = Setting("VidOption5", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption6  = Setting("VidOption6", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption7  = Setting("VidOption7", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption8  = Setting("VidOption8", Group::Video, Kind::Integer, "0");
inline constexpr Key VidOption10 = Setting("VidOption10", Group::Video, Kind::Boolean, "false");
inline constexpr Key VidOption11 = Setting("VidOption11", Group::Video, Kind::Boolean, "false");
inline constexpr Key VidOption12 = Setting("VidOption12", Group::Video, Kind::Boolean, "false");
inline constexpr Key VidOption13 = Setting("VidOption13", Group::Video, Kind::Boolean, "false");
inline constexpr Key VidHSize    = Setting("VidHSize", Group::Video, Kind::Integer, "0");
inline constexpr Key VidVSize    = Setting("VidVSize", Group::Video, Kind::Integer, "0");
inline constexpr Key VidPosX     = Setting("VidPosX", Group::Video, Kind::Integer, "0");
inline constexpr Key VidPosY     = Setting("VidPosY", Group::Video, Kind::Integer, "0");

// Every row, in the order above.
inline constexpr const Key* kAll[] = {
    &DataPointer, &ConfigPointer, &StartUpPointer, &Image, &Mask, &BgPointer, &AudioPointer, &VideoPointer,
    &Version, &NoneScr, &VideoScr, &ImageScr, &BgEnabled, &AudioEnabled, &Quality, &ShowGeneral,
    &AllowBgFullScreen, &NumberOfLogos, &BgImgCount, &AudioNo,
    &StartUpImage, &StartUpDisplayTime, &StartUpTransitionSpeed, &StartUpTransitionType, &StartUpChange,
    &StartUpFile,
    &ConfigBitmap, &TextUnderBitmap, &Text1, &Text2, &Text3, &Text4,
    &BgImgSpeed, &BgImgTrnTime, &BgTranstype, &BgPosX, &BgPosY, &BgBlockX, &BgBlockY, &BgColorR, &BgColorG,
    &BgColorB, &UseFullScreen, &BgTiled, &BgMoved, &BgHV, &BgFileName, &BgFitted, &BgFilled, &BgPanZoom,
    &BigWidthLogo, &BigHeightLogo, &NumberLogo, &Option1Logo, &Option2Logo, &Option3Logo, &Option4Logo,
    &Option5Logo, &Option6Logo, &Option7Logo, &Option8Logo, &EffectLogo, &Option10Logo, &Option11Logo,
    &Option12Logo, &Option13Logo, &LogoMaskEnabled,
    &MaskEnabled, &ImageVid, &TransitionType, &TransitionSpeed, &DisplayTime, &LogoWidth, &LogoHeight,
    &ImageVideoFile, &MaskFile,
    &AudioFile, &TimeBetweenTracks,
    &VidEffect, &VidOption1, &VidOption2, &VidOption3, &VidOption4, &VidOption5, &VidOption6, &VidOption7,
    &VidOption8, &VidOption10, &VidOption11, &VidOption12, &VidOption13, &VidHSize, &VidVSize, &VidPosX,
    &VidPosY,
};
// clang-format on

// How many numbers a pattern takes.
size_t NumberCountOf(const char* pattern);
inline size_t Key::NumberCount() const { return NumberCountOf(pattern); }

// The settings rows of a group (counts included, blobs left out), in table order.
std::vector<const Key*> SettingsOf(Group group);

// The blob whose offset key is key (with length: whose length key), and its numbers
// as written; nullptr for none.
const Key* FindBlob(const std::string& key, std::vector<std::string>& numbers, bool length = false);

// Whether key is pattern with digits for its numbers, compared as the reader compares
// keys (ASCII letters in any case). numbers gets the digits as written, in order.
bool MatchPattern(const char* pattern, const std::string& key, std::vector<std::string>& numbers);
// The pattern with its numbers put in, as given; raises std::logic_error when their
// count is not the pattern's.
std::string FillPattern(const char* pattern, const std::vector<std::string>& numbers);

}  // namespace saver::keys
