#include "logo/orbit_mover.h"

#include <cmath>

#include "logo/motion_numbers.h"

namespace saver {

void TOrbitMover::Step() {
    Counter = WrapAdd(Counter, StepSize);
    Limit = 721.0f;
    if (Spiral) {
        // A spiral of fewer than one turn would divide by a zero or negative
        // limit; it runs as a spiral of one turn.
        const int turns = Turns < 1 ? 1 : Turns;
        Limit = static_cast<float>(turns * 721.0);
        CurrentRadiusX = static_cast<float>(CurrentRadiusX - RadiusX / static_cast<double>(Limit));
        CurrentRadiusY = static_cast<float>(CurrentRadiusY - RadiusY / static_cast<double>(Limit));
    }
    // Back to 0, not to the remainder.
    if (Counter >= static_cast<double>(Limit)) {
        CurrentRadiusX = static_cast<float>(RadiusX);
        CurrentRadiusY = static_cast<float>(RadiusY);
        Counter = 0;
    }
    Angle = Radians(Counter / 2);
    X = TruncToInt(std::cos(static_cast<double>(Angle)) * CurrentRadiusX + CentreX - ObjectWidth / 2);
    Y = TruncToInt(std::sin(static_cast<double>(Angle)) * CurrentRadiusY + CentreY - ObjectHeight / 2);
}

}  // namespace saver
