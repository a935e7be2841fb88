#pragma once
// The configuration dialog's form layout: every component with its parent, its
// bounds at 96 pixels per inch and its design state. The headless controls start
// from it and the Windows dialog builds its windows from it.
#include <cstdint>
#include <string>
#include <vector>

namespace saver {

enum class ConfigControl : int {
    ConfigForm,  // the dialog itself; its caption is the title bar's text
    PageControl,
    GeneralTab,
    OptionsTab,
    BtnOk,
    BtnCancel,
    ScrGeneral,
    GenTxtCornersOk,
    GenTxtCornersBad,
    GenTxtCornersNT,
    GenCornersMonitor,
    GenGrpOptions,
    GenTxtSensitivity,
    GenCmbSensitivity,
    GenTxtWait,
    GenEdtWait,
    GenUpdWait,
    GenCmbWait,
    GenTxtWaitTwo,
    GenChkMute,
    GenChkActive,
    Panel1,
    BitmapPanel,
    ConfigImage,
    Label1,
    Panel2,
    ScrTypeLabel,
    LogoPanel,
    Label8,
    LogoNrBar,
    LabelLogoNo,
    Label40,
    Speed,
    Label20,
    Label30,
    Label6,
    StepH,
    Label7,
    StepV,
    BgFull,
    Panel3,
    Label2,
    Label3,
    Label4,
    Label5,
    Count,
};
constexpr int kConfigControlCount = static_cast<int>(ConfigControl::Count);

enum class ControlKind {
    Form,
    PageControl,
    TabSheet,
    Button,
    Panel,
    GroupBox,
    Label,
    CheckBox,
    TrackBar,
    DropDownList,
    Edit,
    UpDown,
    Picture,         // ConfigImage: a decoded picture drawn stretched
    CornersMonitor,  // GenCornersMonitor: a picture that takes clicks
};

enum class BevelKind { None, Raised, Lowered, RaisedInsideLoweredOutside };

namespace layout_flags {
constexpr uint32_t Hidden = 1u << 0;
constexpr uint32_t Disabled = 1u << 1;
constexpr uint32_t Checked = 1u << 2;
constexpr uint32_t Bold = 1u << 3;
constexpr uint32_t Underline = 1u << 4;
constexpr uint32_t Centred = 1u << 5;
constexpr uint32_t WordWrap = 1u << 6;
constexpr uint32_t TextLeft = 1u << 7;    // check box with its text left of the box
constexpr uint32_t Vertical = 1u << 8;    // track bar
constexpr uint32_t DefaultBtn = 1u << 9;  // Enter
constexpr uint32_t CancelBtn = 1u << 10;  // Esc
constexpr uint32_t AutoSize = 1u << 11;   // label sized to its text; Width and Height unused
}  // namespace layout_flags

struct ControlLayout {
    ConfigControl Id;
    const char* Name;
    ControlKind Kind;
    ConfigControl Parent;          // ConfigForm for the form's own children and for the form
    int Left, Top, Width, Height;  // relative to the parent's client area
    const char* Caption;
    uint32_t Flags;
    int Min, Max, Position, Frequency;  // track bars and up-downs
    const char* Items;                  // drop-down lists: the items, each ended by "\n"
    ConfigControl Buddy;                // up-downs: the edit they count in
    BevelKind Bevel;

    bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
};

constexpr int kConfigClientWidth = 373;
constexpr int kConfigClientHeight = 425;
constexpr const char* kConfigFontName = "MS Sans Serif";
constexpr int kConfigFontHeight = -11;  // 8 points at 96 pixels per inch

// The layout of one component.
const ControlLayout& LayoutOf(ConfigControl id);
// The items of a drop-down list.
std::vector<std::string> ItemsOf(const ControlLayout& layout);

}  // namespace saver
