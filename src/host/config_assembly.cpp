#include "host/config_assembly.h"

#include "host/error_policy.h"

namespace saver {

ConfigAssembly::ConfigAssembly(ConfigControls& controls, const ConfigServices& parts, EventLoop& loop)
    : loop_(loop), services_(parts) {
    RunReported(loop_, [&] { form_ = std::make_unique<TConfigForm>(controls, services_); });
}

ConfigAssembly::~ConfigAssembly() { FormDestroy(); }

template <class Step>
void ConfigAssembly::Run(Step&& step) {
    if (form_) RunReported(loop_, step);
}

void ConfigAssembly::FormShow() {
    Run([&] { form_->FormShow(); });
}

void ConfigAssembly::BtnOkClick() {
    Run([&] { form_->BtnOkClick(); });
}

void ConfigAssembly::CornersMonitorClick(int x, int y) {
    Run([&] { form_->CornersMonitorClick(x, y); });
}

void ConfigAssembly::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    Run([&] { form_->FormDestroy(); });
}

}  // namespace saver
