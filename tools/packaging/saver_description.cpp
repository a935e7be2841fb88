#include "packaging/saver_description.h"

namespace saver::packaging {

namespace {

constexpr Kind I = Kind::Integer;
constexpr Kind B = Kind::Boolean;
constexpr Kind T = Kind::Text;
constexpr Kind C = Kind::Count;

// In the order in which the engine reads them.
const Field background[] = {
    {"BgImgSpeed", I, "0"},     {"BgImgTrnTime", I, "0"},  {"BgTranstype", I, "0"},     {"BgPosX", I, "0"},
    {"BgPosY", I, "0"},         {"BgBlockX", I, "0"},      {"BgBlockY", I, "0"},        {"BgColorR", I, "0"},
    {"BgColorG", I, "0"},       {"BgColorB", I, "0"},      {"UseFullScreen", B, "false"}, {"BgTiled", B, "false"},
    {"BgMoved", B, "false"},    {"BgHV", B, "false"},      {"BgFileName", T, nullptr},
};

const Field logo[] = {
    {"BigWidthLogo", I, "0"},   {"BigHeightLogo", I, "0"},   {"NumberLogo", C, nullptr},
    {"Option1Logo", I, "0"},    {"Option2Logo", I, "0"},     {"Option3Logo", I, "0"},
    {"Option4Logo", I, "0"},    {"Option5Logo", I, "0"},     {"Option6Logo", I, "0"},
    {"Option7Logo", I, "0"},    {"Option8Logo", I, "0"},     {"EffectLogo", I, "0"},
    {"Option10Logo", B, "false"}, {"Option11Logo", B, "false"}, {"Option12Logo", B, "false"},
    {"Option13Logo", B, "false"}, {"LogoMaskEnabled", B, nullptr},
};

const Field picture[] = {
    {"MaskEnabled", B, nullptr}, {"ImageVid", B, "false"},  {"TransitionType", I, "0"},
    {"TransitionSpeed", I, "0"}, {"DisplayTime", I, "0"},   {"LogoWidth", I, "0"},
    {"LogoHeight", I, "0"},      {"ImageVideoFile", T, nullptr}, {"MaskFile", T, nullptr},
};

const Field track[] = {
    {"AudioFile", T, nullptr},
    {"TimeBetweenTracks", I, "0"},
};

const Field video[] = {
    {"VidEffect", I, "0"},       {"VidOption1", I, "0"},       {"VidOption2", I, "0"},
    {"VidOption3", I, "0"},      {"VidOption4", I, "0"},       {"VidOption5", I, "0"},
    {"VidOption6", I, "0"},      {"VidOption7", I, "0"},       {"VidOption8", I, "0"},
    {"VidOption10", B, "false"}, {"VidOption11", B, "false"},  {"VidOption12", B, "false"},
    {"VidOption13", B, "false"}, {"VidHSize", I, "0"},         {"VidVSize", I, "0"},
    {"VidPosX", I, "0"},         {"VidPosY", I, "0"},
};

const Field globals[] = {
    {"Version", T, ""},          {"NoneScr", B, nullptr},      {"VideoScr", B, nullptr},
    {"ImageScr", B, nullptr},    {"BgEnabled", B, nullptr},    {"AudioEnabled", B, nullptr},
    {"Quality", B, "false"},     {"ShowGeneral", B, "false"},  {"AllowBgFullScreen", B, "true"},
};

const Field startup[] = {
    {"StartUpImage", B, nullptr},       {"StartUpDisplayTime", I, "0"}, {"StartUpTransitionSpeed", I, "0"},
    {"StartUpTransitionType", I, "-1"}, {"StartUpChange", B, "false"},  {"StartUpFile", T, nullptr},
};

const Field dialog[] = {
    {"ConfigBitmap", T, nullptr}, {"TextUnderBitmap", T, ""}, {"Text1", T, ""},
    {"Text2", T, ""},             {"Text3", T, ""},           {"Text4", T, ""},
};

template <size_t N>
constexpr FieldTable Table(const Field (&fields)[N]) {
    return {fields, N};
}

}  // namespace

const FieldTable kBackgroundFields = Table(background);
const FieldTable kLogoFields = Table(logo);
const FieldTable kPictureFields = Table(picture);
const FieldTable kTrackFields = Table(track);
const FieldTable kVideoFields = Table(video);
const FieldTable kGlobalFields = Table(globals);
const FieldTable kStartupFields = Table(startup);
const FieldTable kDialogFields = Table(dialog);

}  // namespace saver::packaging
