#pragma once
// The configuration dialog as every port puts it together: the port gives its parts
// (registry, files, screen-saver system, the running saver file), the controls the
// form works on and the loop whose error box shows what its handlers raise. The form
// is made here and each of its handlers follows the one error policy of
// error_policy.h, so none raises into the port.
#include <memory>

#include "config/f_config.h"
#include "platform/config_controls.h"
#include "platform/config_services.h"
#include "platform/event_loop.h"

namespace saver {

class ConfigAssembly {
public:
    // Builds the form on controls, which must be up. A form that cannot be built
    // is reported and leaves Form() null; the handlers then do nothing.
    ConfigAssembly(ConfigControls& controls, const ConfigServices& parts, EventLoop& loop);
    // The destroy handler, unless it ran.
    ~ConfigAssembly();
    ConfigAssembly(const ConfigAssembly&) = delete;
    ConfigAssembly& operator=(const ConfigAssembly&) = delete;

    // An error goes to the error box; what the step set stays.
    void FormShow();
    // An error goes to the error box and stops the rest of the storing.
    void BtnOkClick();
    void CornersMonitorClick(int x, int y);
    // Once. An error goes to the error box and stops the rest of the release.
    void FormDestroy();

    TConfigForm* Form() { return form_.get(); }

private:
    template <class Step>
    void Run(Step&& step);

    EventLoop& loop_;
    ConfigServices services_;
    std::unique_ptr<TConfigForm> form_;
    bool destroyed_ = false;
};

}  // namespace saver
