#pragma once
// Pad shapes as Gerber apertures: the round, oval and rectangular ones
// turned by a quarter as standard apertures, every other turn and the
// octagons and rounded rectangles as aperture macros of their own.
#include <string_view>

#include "GerberFile.h"
#include "SvgShapes.h"

namespace pcb9host::fab {

// The D code of a pad face turned by `rotation` degrees and grown by `grow`
// host units on every side (shrunk when negative); 0 when nothing of it is
// left to draw.
int PadAperture(TGerberFile& file, const svg::TPadLayer& face, double rotation, double grow,
                std::string_view function);

}  // namespace pcb9host::fab
