#include "config/config_layout.h"

namespace saver {

namespace {

using C = ConfigControl;
using K = ControlKind;
using namespace layout_flags;

constexpr ControlLayout Control(C id, const char* name, K kind, C parent, int l, int t, int w, int h,
                                const char* caption, uint32_t flags = 0, BevelKind bevel = BevelKind::None) {
    return ControlLayout{id, name, kind, parent, l, t, w, h, caption, flags, 0, 0, 0, 0, nullptr, C::ConfigForm, bevel};
}

constexpr ControlLayout Text(C id, const char* name, C parent, int l, int t, const char* caption, uint32_t flags = 0) {
    return Control(id, name, K::Label, parent, l, t, 0, 0, caption, flags | AutoSize);
}

constexpr ControlLayout Bar(C id, const char* name, C parent, int l, int t, int w, int h, int min, int max,
                            int position, int frequency, uint32_t flags = 0) {
    return ControlLayout{id,        name,    K::TrackBar,   parent,         l, t, w, h, "", flags, min, max, position,
                         frequency, nullptr, C::ConfigForm, BevelKind::None};
}

constexpr ControlLayout List(C id, const char* name, C parent, int l, int t, int w, int h, const char* items,
                             uint32_t flags) {
    return ControlLayout{id, name,  K::DropDownList, parent,         l, t, w, h, "", flags, 0, 0, 0,
                         0,  items, C::ConfigForm,   BevelKind::None};
}

const char* const kCornersOk =
    "You can display the screen saver immediately, or prevent it from appearing at all, by moving the mouse "
    "pointer to a corner on the screen. Click the corners you want to use.";
const char* const kCornersBad =
    "The system agent must be active in order for you to display the screen saver immediately by moving the "
    "mouse pointer to a corner on the screen.";
const char* const kCornersNT =
    "Windows NT does not have 'hot corners' (that allow you to display the screen saver immediately by moving "
    "the mouse pointer to a corner on the screen).";

// In the order of ConfigControl; a parent comes before its children.
const ControlLayout kLayout[kConfigControlCount] = {
    Control(C::ConfigForm, "ConfigForm", K::Form, C::ConfigForm, 0, 0, kConfigClientWidth, kConfigClientHeight,
            "Setup"),
    Control(C::PageControl, "PageControl", K::PageControl, C::ConfigForm, 4, 4, 365, 385, ""),
    Control(C::GeneralTab, "GeneralTab", K::TabSheet, C::PageControl, 4, 24, 357, 357, "General"),
    Control(C::OptionsTab, "OptionsTab", K::TabSheet, C::PageControl, 4, 24, 357, 357, "Information"),
    Control(C::BtnOk, "BtnOk", K::Button, C::ConfigForm, 210, 396, 75, 23, "OK", DefaultBtn),
    Control(C::BtnCancel, "BtnCancel", K::Button, C::ConfigForm, 294, 396, 75, 23, "Cancel", CancelBtn),
    Control(C::ScrGeneral, "ScrGeneral", K::Panel, C::GeneralTab, 0, 0, 357, 357, ""),
    Control(C::GenTxtCornersOk, "GenTxtCornersOk", K::Label, C::ScrGeneral, 21, 8, 282, 43, kCornersOk,
            Hidden | WordWrap),
    Control(C::GenTxtCornersBad, "GenTxtCornersBad", K::Label, C::ScrGeneral, 21, 21, 282, 43, kCornersBad,
            Hidden | WordWrap),
    Control(C::GenTxtCornersNT, "GenTxtCornersNT", K::Label, C::ScrGeneral, 21, 21, 282, 43, kCornersNT, WordWrap),
    Control(C::GenCornersMonitor, "GenCornersMonitor", K::CornersMonitor, C::ScrGeneral, 80, 64, 184, 170, ""),
    Control(C::GenGrpOptions, "GenGrpOptions", K::GroupBox, C::ScrGeneral, 16, 248, 321, 78,
            "Options for dismissing the screen saver"),
    Text(C::GenTxtSensitivity, "GenTxtSensitivity", C::GenGrpOptions, 8, 24, "&Mouse sensitivity"),
    List(C::GenCmbSensitivity, "GenCmbSensitivity", C::GenGrpOptions, 100, 20, 205, 21,
         "High\nNormal\nLow\nIgnore mouse movement\n", Disabled),
    Text(C::GenTxtWait, "GenTxtWait", C::GenGrpOptions, 8, 52, "&Wait"),
    Control(C::GenEdtWait, "GenEdtWait", K::Edit, C::GenGrpOptions, 40, 48, 29, 21, "0", Disabled),
    ControlLayout{C::GenUpdWait, "GenUpdWait", K::UpDown, C::GenGrpOptions, 69, 48, 15, 21, "", Disabled, 0, 100, 0, 1,
                  nullptr, C::GenEdtWait, BevelKind::None},
    List(C::GenCmbWait, "GenCmbWait", C::GenGrpOptions, 100, 48, 65, 21, "seconds\nminutes\n", Disabled),
    Text(C::GenTxtWaitTwo, "GenTxtWaitTwo", C::GenGrpOptions, 172, 52, "before requiring a password"),
    Control(C::GenChkMute, "GenChkMute", K::CheckBox, C::ScrGeneral, 20, 335, 125, 17, "M&ute", Hidden),
    Control(C::GenChkActive, "GenChkActive", K::CheckBox, C::ScrGeneral, 172, 335, 157, 17,
            "&Disable active-configuration", Checked | Hidden),
    Control(C::Panel1, "Panel1", K::Panel, C::OptionsTab, 13, 8, 329, 337, "", 0, BevelKind::Lowered),
    Control(C::BitmapPanel, "BitmapPanel", K::Panel, C::Panel1, 8, 10, 313, 71, "", 0, BevelKind::Raised),
    Control(C::ConfigImage, "ConfigImage", K::Picture, C::BitmapPanel, 1, 1, 311, 69, ""),
    Control(C::Label1, "Label1", K::Label, C::Panel1, 1, 86, 320, 16, "Label1", Centred),
    Control(C::Panel2, "Panel2", K::Panel, C::Panel1, 8, 104, 313, 129, "", 0, BevelKind::Raised),
    Text(C::ScrTypeLabel, "ScrTypeLabel", C::Panel2, 64, 8, "ScreenSaver Type:                   ", Bold | Underline),
    Control(C::LogoPanel, "LogoPanel", K::Panel, C::Panel2, 8, 8, 49, 113, "", Hidden,
            BevelKind::RaisedInsideLoweredOutside),
    Text(C::Label8, "Label8", C::LogoPanel, 5, 4, "Logo Nr."),
    Bar(C::LogoNrBar, "LogoNrBar", C::LogoPanel, 8, 16, 35, 82, 0, 9, 0, 1, Vertical),
    Text(C::LabelLogoNo, "LabelLogoNo", C::LogoPanel, 16, 96, "1", Centred),
    Control(C::Label40, "Label40", K::Label, C::Panel2, 67, 24, 37, 26, "Logo Speed",
            Bold | Centred | WordWrap | Hidden),
    Bar(C::Speed, "Speed", C::Panel2, 104, 24, 201, 33, 25, 1000, 100, 10, Hidden),
    Text(C::Label20, "Label20", C::Panel2, 114, 56, "| Fast", Hidden),
    Text(C::Label30, "Label30", C::Panel2, 266, 56, "Slow | ", Hidden),
    Control(C::Label6, "Label6", K::Label, C::Panel2, 65, 76, 40, 13, "H-Step", Bold | Centred | Hidden),
    Bar(C::StepH, "StepH", C::Panel2, 104, 72, 81, 37, 1, 10, 1, 1, Hidden),
    Control(C::Label7, "Label7", K::Label, C::Panel2, 186, 76, 39, 13, "V-Step", Bold | Centred | Hidden),
    Bar(C::StepV, "StepV", C::Panel2, 224, 72, 81, 37, 1, 10, 1, 1, Hidden),
    Control(C::BgFull, "BgFull", K::CheckBox, C::Panel2, 96, 104, 201, 17, "BackGround FullScreen -----------",
            TextLeft | Bold | Hidden),
    Control(C::Panel3, "Panel3", K::Panel, C::Panel1, 8, 240, 313, 89, "", 0, BevelKind::Raised),
    Text(C::Label2, "Label2", C::Panel3, 16, 14, "Label2", Bold | Underline),
    Text(C::Label3, "Label3", C::Panel3, 16, 30, "Label3", Bold),
    Text(C::Label4, "Label4", C::Panel3, 16, 46, "Label4", Bold),
    Text(C::Label5, "Label5", C::Panel3, 16, 62, "Label5", Bold),
};

}  // namespace

const ControlLayout& LayoutOf(ConfigControl id) { return kLayout[static_cast<int>(id)]; }

std::vector<std::string> ItemsOf(const ControlLayout& layout) {
    std::vector<std::string> items;
    if (!layout.Items) return items;
    std::string item;
    for (const char* p = layout.Items; *p; ++p) {
        if (*p == '\n') {
            items.push_back(item);
            item.clear();
        } else {
            item += *p;
        }
    }
    return items;
}

}  // namespace saver
