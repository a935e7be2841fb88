#pragma once
// The base of every form the screen-saver framework shows: the role by which it
// picks the form for a run mode.
#include "framework/run_modes.h"

namespace saver {

class TScrForm {
public:
    virtual ~TScrForm() = default;
    TScrMode Purpose = smNone;
};

}  // namespace saver
