#pragma once
// Where the inline reader makes and fills the objects that image, panel
// and form control support provide. Form controls are not made yet: the
// reader still reads and consumes their markup.
#include <cstdint>
#include <string>
#include <vector>

#include "reader/html_symbols.h"

namespace html {

class TDocReader;
class TFloatingObj;
class TFormControlObj;
class TProperties;

// ---- images and panels: placed at the end of the reader's CurSection
// (which exists), the tag's attributes current.
TFloatingObj* PlaceImage(TDocReader& reader);
TFloatingObj* PlacePanel(TDocReader& reader);
// The object takes its look from the element's properties.
void ApplyObjectProperties(TFloatingObj* object, TProperties& props);

// ---- form controls (INPUT, SELECT, TEXTAREA): none yet, so every call
// below is handed none and does nothing.
TFormControlObj* PlaceFormControl(TDocReader& reader, THtmlSymbol symbol);
void ApplyControlProperties(TFormControlObj* control, TProperties& props);
void AddSelectOption(TFormControlObj* control, const std::u16string& text, bool selected, int32_t codePage,
                     std::vector<std::string> attributes);
void AddTextAreaLine(TFormControlObj* control, const std::string& line);
// Back to the value the markup gave.
void ResetControl(TFormControlObj* control);

}  // namespace html
