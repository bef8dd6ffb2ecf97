#pragma once
// A link's place in the keyboard's focus order: an invisible 1 x 1 control
// out of sight on the paint panel. It reports its enter, exit and keys to
// whoever binds it (the link's first run); arrow keys reach it as they
// reach the viewer.
#include <functional>

#include "platform/controls.h"

namespace html {

class ThtTabcontrol : public plat::TControl {
 public:
  // A tab stop on `parent` at (left, 0).
  ThtTabcontrol(plat::TControl* parent, int left);

  std::function<void()> OnEnter;
  std::function<void()> OnExit;
  // Keys arrive through TControl::OnKeyDown.

 protected:
  void DoEnter() override;
  void DoExit() override;
};

}  // namespace html
