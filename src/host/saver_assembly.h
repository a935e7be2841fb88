#pragma once
// The saver run as every port puts it together: the port gives its parts (registry,
// files, the running saver file, loop, media players) and drives the result as the
// contract's SaverFormHost; the form is made here and its show and destroy handlers
// follow the one error policy of error_policy.h, so neither raises into the port.
#include <memory>

#include "platform/saver_form_host.h"
#include "platform/saver_services.h"
#include "saver/f_saver.h"

namespace saver {

class SaverAssembly : public SaverFormHost {
public:
    explicit SaverAssembly(const SaverServices& parts);
    ~SaverAssembly() override;
    SaverAssembly(const SaverAssembly&) = delete;
    SaverAssembly& operator=(const SaverAssembly&) = delete;

    // An error goes to the error box; the form stays as far as it got.
    void FormShow(Screen& screen) override;
    // Once. An error goes to the error box and stops the rest of the release; the
    // run ends anyway.
    void FormDestroy() override;

    TSaverForm& Form() { return *form_; }

private:
    EventLoop& loop_;
    std::unique_ptr<TSaverForm> form_;
    bool destroyed_ = false;
};

}  // namespace saver
