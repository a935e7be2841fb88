#include "saver/saver_form_host.h"

namespace saver {

std::unique_ptr<SaverFormHost> CreateSaverForm(SaverServices&) { return std::make_unique<BlankSaverForm>(); }

void BlankSaverForm::FormShow(Screen& screen) {
    const TBitmap black(screen.Width(), screen.Height());
    screen.Present(black);
}

}  // namespace saver
