// Prints the places the soak clicks (its regions and named points, on every
// screen) as JSON on standard output, for tools/soak/. They come from the
// scenario tests' places (tests/scenario/screen_places.h), so that the soak
// and the scenario tests cannot disagree on where a box is.
#include <cstdio>

#include "tests/scenario/screen_places.h"

int main() {
    return std::fputs(scenario::SoakPlacesJson().c_str(), stdout) < 0 ? 1 : 0;
}
