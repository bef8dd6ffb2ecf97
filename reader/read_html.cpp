// The reader's entry points. Reading begins with the document's body
// block in the root; the markup itself is not interpreted yet.
#include "reader/read_html.h"

#include <memory>

#include "layout/body_block.h"
#include "layout/section_list.h"
#include "styles/default_sheet.h"
#include "styles/properties.h"
#include "styles/style_list.h"

namespace html {

namespace {

// The body block, made from the document's base set as the reader makes
// it: the root's style list when it has one, otherwise the default style
// sheet of the root's settings.
void BeginReading(TSectionList& root) {
  TStyleList defaults;
  const TStyleList* styles = root.Styles;
  if (!styles || !styles->DefaultRule()) {
    const TDocumentDefaults& d = root.Defaults;
    TDefaultSheetSettings settings;
    settings.DefFontName = d.FontName;
    settings.DefPreFontName = d.PreFontName;
    settings.DefFontSize = d.FontSize;
    settings.DefFontColor = d.FontColor;
    settings.DefHotSpotColor = d.LinkColor;
    settings.DefVisitedLinkColor = d.VisitedLinkColor;
    settings.DefOverLinkColor = d.HoverLinkColor;
    settings.MarginWidth = d.MarginWidth;
    settings.MarginHeight = d.MarginHeight;
    settings.CharSet = static_cast<uint8_t>(d.CharSet);
    settings.UnderlineLinks = d.UnderlineLinks;
    defaults.BuildDefaultSheet(settings);
    styles = &defaults;
  }
  TProperties base;
  base.InitFromDefaults(*styles->DefaultRule());
  root.AddSection(std::make_unique<TBodyBlock>(&root, nullptr, &root, base), 0);
}

}  // namespace

TDocumentInfo ParseDocument(const std::string&, TSectionList& root, const TLinkHandler&, const TMetaHandler&,
                            const TSoundHandler&, const TIncludeHandler&) {
  BeginReading(root);
  return {};
}

TDocumentInfo ParsePlainText(const std::string&, TSectionList& root) {
  BeginReading(root);
  return {};
}

}  // namespace html
