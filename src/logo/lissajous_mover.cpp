#include "logo/lissajous_mover.h"

#include <cmath>

#include "logo/motion_numbers.h"

namespace saver {

void TLissajousMover::Step() {
    Counter = WrapAdd(Counter, StepSize);
    if (Counter >= 7200) Counter = 0;
    const int degrees = Counter / 2;
    AngleX = Radians(static_cast<double>(FrequencyX) * degrees);
    AngleY = Radians(static_cast<double>(FrequencyY) * degrees);
    X = TruncToInt(std::cos(static_cast<double>(AngleX)) * AmplitudeX + CentreX - ObjectWidth / 2);
    Y = TruncToInt(std::sin(static_cast<double>(AngleY)) * AmplitudeY + CentreY - ObjectHeight / 2);
}

}  // namespace saver
