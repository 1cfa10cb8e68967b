// Registers the video stream player's classes (TScreenRect, TVStream) with their streamed
// properties in the class registry. Safe to call more than once.
#pragma once

namespace tarvel {

void RegisterVideoClasses();

}  // namespace tarvel
