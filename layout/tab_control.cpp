// The link tab stop: focus events handed to its binder.
#include "layout/tab_control.h"

namespace html {

ThtTabcontrol::ThtTabcontrol(plat::TControl* parent, int left) : plat::TControl(parent) {
  SetBounds(left, 0, 1, 1);
  TabStop = true;
}

// The handlers run from copies: a handler may rebind the stop or free it.
void ThtTabcontrol::DoEnter() {
  if (auto handler = OnEnter) handler();
}

void ThtTabcontrol::DoExit() {
  if (auto handler = OnExit) handler();
}

}  // namespace html
