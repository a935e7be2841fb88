#include "host/saver_assembly.h"

#include "host/error_policy.h"

namespace saver {

SaverAssembly::SaverAssembly(const SaverServices& parts)
    : loop_(parts.loop), form_(std::make_unique<TSaverForm>(parts)) {}

SaverAssembly::~SaverAssembly() = default;

void SaverAssembly::FormShow(Screen& screen) {
    RunReported(loop_, [&] { form_->FormShow(screen); });
}

void SaverAssembly::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    RunReported(loop_, [&] { form_->FormDestroy(); });
}

}  // namespace saver
