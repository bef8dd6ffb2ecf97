// Panels the inline reader places: a PANEL becomes a panel object at the
// end of the current section, made from the tag's attributes.
#include <memory>

#include "layout/panel_obj.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "reader/doc_reader.h"
#include "reader/read_objects.h"

namespace html {

TFloatingObj* PlacePanel(TDocReader& reader) {
  TSection& section = *reader.CurSection;
  // A finished section takes no object: none is made (the application
  // hears of a panel as it is made). Each panel is a window: a document
  // past the limit gets no more.
  if (section.Finished || reader.Root.Panels.size() >= kMaxDocumentPanels) return nullptr;
  auto panel = std::make_unique<TPanelObj>(&reader.Root, false, reader.Scanner.TagAttributes, section.Length());
  return section.PlaceObject(std::move(panel), reader.Scanner.TagStart);
}

}  // namespace html
