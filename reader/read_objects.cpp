// The objects the inline reader places: images as bare image objects with
// their source; panels and form controls are not made yet.
#include "reader/read_objects.h"

#include <memory>

#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "reader/doc_reader.h"

namespace html {

TFloatingObj* PlaceImage(TDocReader& reader) {
  const TAttribute* src = reader.Scanner.TagAttributes.Find(sySrc);
  auto image = std::make_unique<TImageObj>(&reader.Root, src ? src->StrValue : std::string());
  return reader.CurSection->PlaceObject(std::move(image), reader.Scanner.TagStart);
}

TFloatingObj* PlacePanel(TDocReader&) { return nullptr; }

void ApplyObjectProperties(TFloatingObj*, TProperties&) {}

TFormControlObj* PlaceFormControl(TDocReader&, THtmlSymbol) { return nullptr; }

void ApplyControlProperties(TFormControlObj*, TProperties&) {}

void AddSelectOption(TFormControlObj*, const std::u16string&, bool, int32_t, std::vector<std::string>) {}

void AddTextAreaLine(TFormControlObj*, const std::string&) {}

void ResetControl(TFormControlObj*) {}

}  // namespace html
