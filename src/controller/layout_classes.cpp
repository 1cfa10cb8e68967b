/*
 * Hands the registration of layout classes to the toolkit's own routine.
 */
#include "controller/controller.h"
#include "controls/toolkit_classes.h"

namespace tarvel {

void RegisterLayoutClasses() { RegisterToolkitClasses(); }

}  // namespace tarvel
