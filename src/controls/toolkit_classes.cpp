/*
 * Enters the toolkit's classes into the one shared class registry, each with its name, its
 * parent's name and, where it has one, the function that declares its properties. Decorations go
 * in first, then the base controls, then the extended ones, so each parent is entered before its
 * descendants. The parent links form chains by name, such as TVButton, TVPanel, TVGraphControl,
 * TVControl.
 */
#include "controls/toolkit_classes.h"

#include "controls/vbutton.h"
#include "controls/vcheck_opt.h"
#include "controls/vcheckbox.h"
#include "controls/vcontainer.h"
#include "controls/vdesktop.h"
#include "controls/vedit.h"
#include "controls/vform.h"
#include "controls/vgradient.h"
#include "controls/vimage.h"
#include "controls/vpanel.h"
#include "controls/vscrollbar.h"
#include "controls/vspin.h"
#include "controls/vspin_edit.h"
#include "controls/vsurf_drawer.h"
#include "controls/vtextbox.h"
#include "controls/vtile.h"
#include "platform/registry/class_registry.h"

namespace tarvel {

void RegisterToolkitClasses() {
  TClassRegistry& registry = TClassRegistry::Instance();
  // Decorations: owned objects that dotted property paths step into.
  registry.RegisterPersistent("TVGraphObj", "");
  // The decorations are registered by name only, without a class type as the controls have; a
  // control such as TVButton makes its own in its constructor.
  registry.RegisterPersistent("TVGradient", "TVGraphObj", &TVGradient::DeclareProperties);
  registry.RegisterPersistent("TVImage", "TVGraphObj", &TVImage::DeclareProperties);
  registry.RegisterPersistent("TVTile", "TVGraphObj", &TVTile::DeclareProperties);
  registry.RegisterPersistent("TVCheckOpt", "TVGraphObj", &TVCheckOpt::DeclareProperties);

  // The toolkit.
  registry.RegisterComponent<TVControl>("TVControl", "", &TVControl::DeclareProperties);
  registry.RegisterComponent<TVGraphControl>("TVGraphControl", "TVControl", &TVGraphControl::DeclareProperties);
  registry.RegisterComponent<TVPanel>("TVPanel", "TVGraphControl", &TVPanel::DeclareProperties);
  // No property function is passed here, as for TVDesktop, TVContainer and TVTextBox: these
  // classes declare no table of their own in this call.
  registry.RegisterComponent<TVWinControl>("TVWinControl", "TVGraphControl");
  registry.RegisterComponent<TVForm>("TVForm", "TVWinControl", &TVForm::DeclareProperties);
  registry.RegisterComponent<TVDesktop>("TVDesktop", "TVForm");
  // Bases of the extended controls. Our layouts name their descendants, but a layout author may
  // name a base too: like every registered class it can be created.
  registry.RegisterComponent<TVContainer>("TVContainer", "TVControl");
  registry.RegisterComponent<TVCustomTextBox>("TVCustomTextBox", "TVGraphControl", &TVCustomTextBox::DeclareProperties);

  // The extended controls, in their order.
  registry.RegisterComponent<TVButton>("TVButton", "TVPanel", &TVButton::DeclareProperties);
  registry.RegisterComponent<TVCheckBox>("TVCheckBox", "TVPanel", &TVCheckBox::DeclareProperties);
  registry.RegisterComponent<TVEdit>("TVEdit", "TVGraphControl", &TVEdit::DeclareProperties);
  registry.RegisterComponent<TVTextBox>("TVTextBox", "TVCustomTextBox");
  registry.RegisterComponent<TVSpinEdit>("TVSpinEdit", "TVContainer", &TVSpinEdit::DeclareProperties);
  registry.RegisterComponent<TVSpin>("TVSpin", "TVContainer", &TVSpin::DeclareProperties);
  registry.RegisterComponent<TVSurfDrawer>("TVSurfDrawer", "TVControl", &TVSurfDrawer::DeclareProperties);
  registry.RegisterComponent<TVScrollBar>("TVScrollBar", "TVContainer", &TVScrollBar::DeclareProperties);
}

}  // namespace tarvel
