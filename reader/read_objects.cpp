// The objects the inline reader places: images from their tag's
// attributes, taking the element's style; form controls are not made yet.
#include "reader/read_objects.h"

#include <memory>

#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "reader/doc_reader.h"

namespace html {

TFloatingObj* PlaceImage(TDocReader& reader) {
  TSection& section = *reader.CurSection;
  // A finished section takes no object: none is made (an image registers
  // its NAME and ID with the document as it is made).
  if (section.Finished) return nullptr;
  auto image = std::make_unique<TImageObj>(&reader.Root, reader.Scanner.TagAttributes, section.Length());
  return section.PlaceObject(std::move(image), reader.Scanner.TagStart);
}

void ApplyObjectProperties(TFloatingObj* object, TProperties& props) {
  if (auto* image = dynamic_cast<TImageObj*>(object)) image->ApplyProperties(props);
}

TFormControlObj* PlaceFormControl(TDocReader&, THtmlSymbol) { return nullptr; }

void ApplyControlProperties(TFormControlObj*, TProperties&) {}

void AddSelectOption(TFormControlObj*, const std::u16string&, bool, int32_t, std::vector<std::string>) {}

void AddTextAreaLine(TFormControlObj*, const std::string&) {}

void ResetControl(TFormControlObj*) {}

}  // namespace html
