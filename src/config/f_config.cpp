#include "config/f_config.h"

#include <algorithm>

#include "base/errors.h"
#include "config/user_overrides.h"
#include "package/package.h"
#include "package/package_keys.h"

namespace saver {

namespace {

using C = ConfigControl;

const char* const kTypeBackGround = "ScreenSaver Type: BackGround";

// Removes a file when the scope ends.
class TempFileScope {
public:
    TempFileScope(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}
    ~TempFileScope() { files_.RemoveFile(path_); }
    TempFileScope(const TempFileScope&) = delete;
    TempFileScope& operator=(const TempFileScope&) = delete;

private:
    FileSystem& files_;
    std::string path_;
};

}  // namespace

TConfigForm::TConfigForm(ConfigControls& controls, ConfigServices& services)
    : ScrGeneral(controls, ScrSettings, services.system), controls_(controls), services_(services) {
    Purpose = smConfig;
    ConfigImage.Stretch = true;
    ConfigImage.SetNumOfColors(TNumOfColors::_256);
    ConfigImage.SetDCTMethod(TDCTMethod::Integ);
    ConfigImage.SetDither(TDither::FS);
    for (int option = 0; option < 4; ++option) ConfigImage.SetOption(option, false);
    ConfigImage.SetProgressStep(10);
    controls_.SetEvents(this);
    ScrSettings.Load(services_.registry);
    ScrGeneral.OnChange = [this] { ScrGeneralChange(); };
    ScrGeneral.Load();
}

TConfigForm::~TConfigForm() { controls_.SetEvents(nullptr); }

void TConfigForm::LoadSaverImage() {
    SaverImage = services_.files.OpenShared(services_.executablePath);
    if (SaverImage) return;
    const std::string copy = services_.files.CreateTempFile(".scr");
    if (copy.empty()) throw EFCreateError(services_.files.LastFailure());
    TempFileScope removeCopy(services_.files, copy);
    if (!services_.files.CopyWholeFile(services_.executablePath, copy))
        throw EFOpenError(services_.files.LastFailure());
    SaverImage = std::make_unique<TMemoryStream>(ReadWholeFile(copy));
}

void TConfigForm::FormShow() {
    controls_.SetVisible(C::GenChkMute, false);
    SaverName = SaverNameOf(services_.executablePath);
    controls_.SetCaption(C::ConfigForm, SaverName);
    LoadSaverImage();
    // Nothing more of the file is read after the show step, also when it fails.
    struct Release {
        std::unique_ptr<TStream>& file;
        ~Release() { file.reset(); }
    } release{SaverImage};
    ReadPackageLists(*SaverImage, PackageIndex, PackageSettings);
    registry_ = &services_.registry;
    GetDataFromList();
    if (registry_->KeyExists(UserOverridesKey(SaverName))) LoadRegistry();
    CurrentLogo = 0;
    SetControls();
    LoadConfigImage();
    if (Value(PackageSettings, keys::ShowGeneral.Name()) == "true") controls_.SetCurrentTab(C::GeneralTab);
}

void TConfigForm::GetDataFromList() {
    const TStringList& s = PackageSettings;
    auto isTrue = [&s](const keys::Key& key) { return Value(s, key.Name()) == "true"; };
    auto append = [this](const char* text) {
        controls_.SetCaption(C::ScrTypeLabel, controls_.Caption(C::ScrTypeLabel) + text);
    };

    if (isTrue(keys::AudioEnabled)) PackageHasAudio = true;
    LogoCount = std::min(IntegerOf(s, keys::NumberOfLogos.Name()), kConfigSlots);
    if (isTrue(keys::BgEnabled)) {
        PackageHasBg = true;
        controls_.SetCaption(C::ScrTypeLabel, kTypeBackGround);
    }
    if (isTrue(keys::ImageScr)) {
        int count = 0;
        for (int n = 0; n < LogoCount; ++n) {
            if (IntegerOf(s, keys::NumberLogo.Name(n)) <= 0) continue;
            EffectValues[n] = IntegerOf(s, keys::EffectLogo.Name(n));
            SpeedValues[n] = IntegerOf(s, keys::Option8Logo.Name(n));
            HStepValues[n] = IntegerOf(s, keys::Option3Logo.Name(n));
            VStepValues[n] = IntegerOf(s, keys::Option4Logo.Name(n));
            ++count;
        }
        LogoCount = count;
        if (count > 0) {
            append(" + Logos");
            HasMovingItems = true;
        }
    }
    if (isTrue(keys::VideoScr)) {
        append(" + Video");
        HasMovingItems = true;
        EffectValues[0] = IntegerOf(s, keys::VidEffect.Name());
        SpeedValues[0] = IntegerOf(s, keys::VidOption8.Name());
        HStepValues[0] = IntegerOf(s, keys::VidOption3.Name());
        VStepValues[0] = IntegerOf(s, keys::VidOption4.Name());
        LogoCount = 1;
    }
    if (LogoCount > 0) controls_.SetRange(C::LogoNrBar, 0, LogoCount - 1);
    controls_.SetCaption(C::Label1, Value(s, keys::TextUnderBitmap.Name()));
    const C lines[] = {C::Label2, C::Label3, C::Label4, C::Label5};
    const keys::Key* texts[] = {&keys::Text1, &keys::Text2, &keys::Text3, &keys::Text4};
    for (int i = 0; i < 4; ++i) controls_.SetCaption(lines[i], Value(s, texts[i]->Name()));
    if (Value(s, keys::AllowBgFullScreen.Name()) == "false") BgFullAllowed = false;
}

void TConfigForm::SetControls() {
    UpdatingControls = true;
    for (C c : {C::Speed, C::Label40, C::Label20, C::Label30, C::StepH, C::Label6, C::StepV, C::Label7})
        controls_.SetVisible(c, false);
    controls_.SetCaption(C::Label6, "H-Step");
    controls_.SetVisible(C::BgFull, PackageHasBg && BgFullAllowed);
    controls_.SetVisible(C::GenChkMute, PackageHasAudio);
    controls_.SetChecked(C::BgFull, UserBgFullScreen);
    if (HasMovingItems) {
        const size_t slot = static_cast<size_t>(CurrentLogo);
        controls_.SetPosition(C::Speed, SpeedValues[slot]);
        controls_.SetPosition(C::StepH, HStepValues[slot]);
        controls_.SetPosition(C::StepV, VStepValues[slot]);
        controls_.SetVisible(C::LogoPanel, LogoCount != 1);
        const int effect = EffectValues[slot];
        if (effect >= 1) {
            for (C c : {C::Speed, C::Label40, C::Label20, C::Label30}) controls_.SetVisible(c, true);
        }
        if (effect == 1) {
            for (C c : {C::StepH, C::Label6, C::StepV, C::Label7}) controls_.SetVisible(c, true);
        } else if (effect == 2 || effect >= 4) {
            controls_.SetVisible(C::StepH, true);
            controls_.SetVisible(C::Label6, true);
            controls_.SetCaption(C::Label6, "  Step");
        }
    }
    UpdatingControls = false;
}

void TConfigForm::GetControls() {
    if (UpdatingControls) return;
    const size_t slot = static_cast<size_t>(CurrentLogo);
    SpeedValues[slot] = controls_.Position(C::Speed);
    HStepValues[slot] = controls_.Position(C::StepH);
    VStepValues[slot] = controls_.Position(C::StepV);
    UserBgFullScreen = controls_.Checked(C::BgFull);
}

void TConfigForm::LogoNrBarChange() {
    // The bar's range never leaves the tables, whatever the package said.
    CurrentLogo = std::clamp(controls_.Position(C::LogoNrBar), 0, kConfigSlots - 1);
    controls_.SetCaption(C::LabelLogoNo, std::to_string(CurrentLogo + 1));
    SetControls();
}

void TConfigForm::LoadConfigImage() {
    const int64_t pointer = IntegerOf(PackageIndex, keys::ConfigPointer.Name());
    const int64_t size = IntegerOf(PackageIndex, keys::ConfigPointer.LengthName());
    // Only the bytes inside the file: a picture that runs past its end is cut
    // short and then fails to decode like any damaged one.
    const int64_t total = SaverImage ? SaverImage->Size() : 0;
    TMemoryStream picture;
    try {
        if (size > 0 && pointer >= 0 && pointer < total) {
            SaverImage->SetPosition(pointer);
            picture.CopyFrom(*SaverImage, std::min(size, total - pointer));
        }
        ConfigImage.LoadFromData(picture.Size() > 0 ? &picture : nullptr);
        if (picture.Size() == 0) ConfigImage.Picture.Bitmap = TBitmap();
    } catch (const Exception&) {
        ConfigImage.Picture.Bitmap = TBitmap();
    }
    controls_.Invalidate(C::ConfigImage);
}

void TConfigForm::BtnOkClick() {
    ScrSettings.MuteSound = controls_.Checked(C::GenChkMute);
    ScrSettings.Store(services_.registry, services_.system);
    SaveRegistry();
}

void TConfigForm::FormDestroy() {
    PackageSettings.Clear();
    PackageIndex.Clear();
    registry_ = nullptr;
    SaverImage.reset();
}

void TConfigForm::LoadRegistry() {
    if (!registry_) return;
    Registry& r = *registry_;
    RegistryKeyScope key(r, UserOverridesKey(SaverName), false);
    if (!key.IsOpen()) return;
    UserBgFullScreen = ReadBoolOr(r, overrides::BgFullScreen, UserBgFullScreen);
    controls_.SetChecked(C::GenChkMute, ReadBoolOr(r, overrides::AudioMute, controls_.Checked(C::GenChkMute)));
    for (int n = 0; n < LogoCount; ++n) {
        const size_t i = static_cast<size_t>(n);
        SpeedValues[i] = ReadIntegerOr(r, overrides::Option8Logo(n), SpeedValues[i]);
        HStepValues[i] = ReadIntegerOr(r, overrides::Option3Logo(n), HStepValues[i]);
        VStepValues[i] = ReadIntegerOr(r, overrides::Option4Logo(n), VStepValues[i]);
    }
}

void TConfigForm::SaveRegistry() {
    // Without the registry object the show step stopped before anything of the
    // package was read: there is nothing of the user's to store.
    if (!registry_) return;
    Registry& r = *registry_;
    RegistryKeyScope key(r, UserOverridesKey(SaverName), true);
    if (!key.IsOpen()) return;
    r.WriteBool(overrides::BgFullScreen, UserBgFullScreen);
    r.WriteBool(overrides::AudioMute, controls_.Checked(C::GenChkMute));
    for (int n = 0; n < LogoCount; ++n) {
        const size_t i = static_cast<size_t>(n);
        r.WriteInteger(overrides::Option8Logo(n), SpeedValues[i]);
        r.WriteInteger(overrides::Option3Logo(n), HStepValues[i]);
        r.WriteInteger(overrides::Option4Logo(n), VStepValues[i]);
    }
}

void TConfigForm::ControlChanged(ConfigControl control) {
    switch (control) {
    case C::Speed:
    case C::StepH:
    case C::StepV:
    case C::BgFull:
        GetControls();
        break;
    case C::LogoNrBar:
        LogoNrBarChange();
        break;
    default:
        ScrGeneral.Changed(control);
        break;
    }
}

}  // namespace saver
