/*
 * Passes a cell's name and position to the base class and draws through DrawPicture.
 */
#include "engine/terrain.h"

namespace tarvel {

TTerrain::TTerrain(TTarvelEngine* engine) : TGraphObj(engine) { Name = "Grass"; }

TTerrain::TTerrain(TTarvelEngine* engine, const std::string& name, TPoint pos) : TGraphObj(engine, name, pos) {}

void TTerrain::Draw() { DrawPicture(); }

}  // namespace tarvel
