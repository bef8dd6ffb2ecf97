// Inline elements: text, the elements that change the font, links,
// images, form controls, maps, objects, and the few structural tokens that
// may stand inside text.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "images/image_map.h"
#include "layout/page_breaks.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/codepage.h"
#include "reader/doc_reader.h"
#include "reader/read_objects.h"
#include "styles/colors.h"
#include "styles/font_info.h"
#include "styles/properties.h"
#include "support/scope_guard.h"
#include "support/text_helpers.h"
#include "support/text_util.h"

namespace html {

namespace {

// PushElement with the tag's values; answers whether an entry was pushed
// (a full stack takes none, and then nothing may be set on Top for it).
bool PushTag(TDocReader& r, std::string_view tagName, std::string_view pseudo = {}) {
  return r.PushElement(tagName, pseudo);
}

void ChangeFont(TDocReader& r) {
  if (r.CurSection) r.CurSection->SwitchFont(r.Top());
}

// The token without its first `skip` characters, in one token reused for
// every call.
const TokenObj& TokenTail(const TokenObj& token, size_t skip) {
  thread_local TokenObj tail;
  tail.Clear();
  for (size_t i = skip; i < token.Size(); ++i) tail.AppendChar(token.Char(i), token.Index(i));
  return tail;
}

// A text token. A section that holds no character yet takes no leading
// blanks: finishing would drop them anyway, and so a section's first
// character tells at once whether it holds text.
void ReadTextToken(TDocReader& r) {
  const TokenObj& token = r.Scanner.Token;
  const size_t n = token.Size();
  TSection* section = r.CurSection.get();
  if (!section && (n == 0 || (n == 1 && token.Char(0) == u' '))) return;  // a lone blank between blocks
  if (!section) {
    r.CurSection = r.NewSection(true, nullptr);
    section = r.CurSection.get();
  }
  size_t lead = 0;
  if (section->SectionText.empty() && !section->Preformatted)
    while (lead < n && token.Char(lead) == u' ') ++lead;
  if (lead == 0)
    section->AddTokenText(token);
  else if (lead < n)
    section->AddTokenText(TokenTail(token, lead));
}

bool IsFontStart(THtmlSymbol sy) {
  switch (sy) {
    case syB:
    case syI:
    case syEm:
    case syStrong:
    case syU:
    case syCite:
    case syVar:
    case syS:
    case syStrike:
    case syTt:
    case syCode:
    case syKbd:
    case sySamp:
    case sySpan:
    case syLabel:
    case sySub:
    case sySup:
    case syBig:
    case sySmall:
      return true;
    default:
      return false;
  }
}

bool IsFontEnd(THtmlSymbol sy) {
  switch (sy) {
    case syBEnd:
    case syIEnd:
    case syEmEnd:
    case syStrongEnd:
    case syUEnd:
    case syCiteEnd:
    case syVarEnd:
    case sySEnd:
    case syStrikeEnd:
    case syTtEnd:
    case syCodeEnd:
    case syKbdEnd:
    case sySampEnd:
    case sySpanEnd:
    case syLabelEnd:
    case sySubEnd:
    case sySupEnd:
    case syBigEnd:
    case sySmallEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TDocReader::ReadInline() {
  const THtmlSymbol sy = Sy();
  if (IsFontStart(sy)) {
    // Raised and resized text starts a section of its own look at once.
    if (sy == sySub || sy == sySup || sy == syBig || sy == sySmall) StartSection();
    if (PushTag(*this, TagNameOf(sy))) {
      Top().TakeTextBackground();
      InlineBoxStart();
    }
    ChangeFont(*this);
    NextToken();
    return;
  }
  if (IsFontEnd(sy)) {
    PopElement(EndTagNameOf(sy));
    ChangeFont(*this);
    NextToken();
    return;
  }
  switch (sy) {
    case syText:
      ReadTextToken(*this);
      NextToken();
      break;
    case syFont:
    case syBasefont:
      ReadFontElement(sy, false);
      ChangeFont(*this);
      NextToken();
      break;
    case syFontEnd:
      PopElement("font");
      ChangeFont(*this);
      NextToken();
      break;
    case syA:
      ReadLinkStart();
      break;
    case syAEnd:
      EndLink();
      NextToken();
      break;
    case syImg:
    case syPanel: {
      StartSection();
      const std::string tag = TagNameOf(sy);
      const bool pushed = PushTag(*this, tag);
      if (pushed) InlineBoxStart();
      TFloatingObj* object = sy == syImg ? PlaceImage(*this) : PlacePanel(*this);
      ApplyObjectProperties(object, Top());
      PopElement(tag);
      NextToken();
      break;
    }
    case syInput:
    case sySelect:
    case syTextArea: {
      StartSection();
      const std::string tag = TagNameOf(sy);
      PushTag(*this, tag);
      TFormControlObj* control = PlaceFormControl(*this, sy);
      if (sy == sySelect)
        ReadSelectOptions(control);
      else if (sy == syTextArea)
        ReadTextArea(control);
      ApplyControlProperties(control, Top());
      PopElement(tag);
      // The token that ended a SELECT's options belongs to the caller (a
      // cell or paragraph it starts); only the SELECT's own end is taken.
      if (sy != sySelect || Sy() == sySelectEnd) NextToken();
      break;
    }
    case syTextAreaEnd:
    case syObjectEnd:
    case syHEnd:
      NextToken();
      break;
    case syBr:
      ReadBreak(THtmlSymbolSet());
      break;
    case syH:
      ReadHeading();
      break;
    case syHr:
      ReadRule();
      break;
    case syPre:
      if (Scanner.TagAttributes.Find(syWrap)) {
        // PRE WRAP: the content flows as ordinary text in the "pre" look.
        FlushSection();
        PushElement("pre");
        NextToken();
      } else {
        ReadPre();
      }
      break;
    case syPreEnd:
      PopElement("pre");
      ChangeFont(*this);
      NextToken();
      break;
    case syTable:
      ReadTable();
      break;
    case syMap:
      ReadMap();
      break;
    case syPage:
      FlushSection();
      CurCell->AddSection(std::make_unique<TPage>(&Root), Scanner.TagStart);
      NextToken();
      break;
    case syScript:
      Scanner.ReadScript();
      NextToken();
      break;
    case syNoBr:
    case syNoBrEnd:
      NoBreak = sy == syNoBr;
      NextToken();
      break;
    case syWbr:
      if (CurSection) CurSection->MarkBreakAfterLast();
      NextToken();
      break;
    case syObject:
      ReadObject();
      break;
    default:
      NextToken();
      break;
  }
}

// ---------------------------------------------------------------- links

void TDocReader::ReadLinkStart(bool readNext) {
  TAttributeList& attributes = Scanner.TagAttributes;
  const TAttribute* href = attributes.Find(syHref);
  std::string_view pseudo;
  if (href) {
    // A new link ends the one still open where it begins.
    if (LinkOpen) EndLink();
    LinkOpen = true;
    const TAttribute* target = attributes.Find(syTarget);
    OpenLink->SetLink(href->StrValue, target ? target->StrValue : std::string(), Scanner.SourcePos, attributes);
    if (const TAttribute* tab = attributes.Find(syTabIndex)) OpenLink->TabIndex = tab->NumValue;
    pseudo = "link";
  }
  if (PushTag(*this, "a", pseudo)) {
    Top().TakeTextBackground();
    InlineBoxStart();
  }
  if (CurSection)
    CurSection->SwitchFont(Top());
  else
    StartSection();  // the section starts inside the link
  if (const TAttribute* name = attributes.Find(syName)) {
    std::string id = UpperCase(name->StrValue);
    if (!id.empty() && id[0] == '#') id.erase(0, 1);
    if (!id.empty()) Root.IDNames.AddChPosObject(id, Scanner.SourcePos);
    // The target is kept even when the section holds no text.
    CurSection->HasAnchorName = true;
  }
  if (href) CurSection->LinkChange(true, Top(), *OpenLink);
  if (readNext) NextToken();
}

void TDocReader::EndLink() {
  if (LinkOpen) {
    // The link's runs are the last ones of the document's link runs.
    std::vector<TUrlTarget*> runs;
    const std::vector<TFontObj*>& all = Root.LinkRuns;
    for (auto it = all.rbegin(); it != all.rend() && *it && (*it)->Link.LinkNumber == OpenLink->LinkNumber; ++it)
      runs.push_back(&(*it)->Link);
    std::reverse(runs.begin(), runs.end());
    OpenLink->CloseLink(runs, Scanner.SourcePos);
    OpenLink->ClearLink();
    LinkOpen = false;
  }
  PopElement("a");
  if (CurSection) CurSection->LinkChange(false, Top(), *OpenLink);
}

// ---------------------------------------------------------------- FONT, BASEFONT

void TDocReader::ReadFontElement(THtmlSymbol symbol, bool inPre) {
  std::optional<int> size;
  std::optional<plat::TColor> color;
  std::string face;
  std::optional<uint8_t> charset;
  for (const auto& item : Scanner.TagAttributes) {
    const TAttribute& a = *item;
    switch (a.AttrSymbol) {
      case sySize: {
        int64_t n = a.NumValue;
        const std::string& v = a.StrValue;
        if (v.size() > 1 && (v[0] == '+' || v[0] == '-')) n += BaseFontSize;
        const int s = static_cast<int>(std::clamp<int64_t>(n, 1, 7));
        if (symbol == syBasefont) BaseFontSize = s;
        size = s;
        break;
      }
      case syColor:
        if (auto c = ParseColor(a.StrValue, false)) color = *c;
        break;
      case syFace:
        if (symbol == syFont && !a.StrValue.empty()) face = a.StrValue;
        break;
      case syCharset:
        if (!Scanner.Utf8BomSeen)
          if (auto c = Scanner.CharsetFromText(a.StrValue)) charset = *c;
        break;
      default:
        break;
    }
  }
  if (!PushTag(*this, "font")) return;
  TProperties& top = Top();
  top.TakeTextBackground();
  InlineBoxStart();
  // Attributes give way to what a style rule set for the element.
  if (color)
    top.SetIfNotStyled(piColor, PropValue(static_cast<int32_t>(static_cast<uint32_t>(*color) | PaletteFlag())));
  if (size) {
    const auto& points = inPre ? Root.PreFontPointSizes : Root.FontPointSizes;
    const double pt = points[static_cast<size_t>(*size - 1)];
    // A root whose sizes were never set has none to give.
    if (pt > 0) top.SetIfNotStyled(piFontSize, PropValue(pt));
  }
  if (!face.empty()) top.SetIfNotStyled(piFontFamily, PropValue(FirstInstalledFamily(face).value_or(std::string())));
  if (charset) top.SetCharsetCode(*charset);
}

// ---------------------------------------------------------------- controls

void TDocReader::ReadSelectOptions(TFormControlObj* control) {
  TFlagScope noBreak(NoBreak, false);
  const int32_t codePage = Top().CodePage;
  NextToken();
  static const THtmlSymbolSet kEnd{syP,        syEof,     syTableEnd, syTd,         syTdEnd,
                                   syTr,       syTrEnd,   syTh,       syThEnd,      syCaption,
                                   syCaptionEnd, syInput, sySelectEnd, syCol,       syColGroup};
  std::u16string text;
  bool open = false;
  bool selected = false;
  std::vector<std::string> attributes;
  auto addOpen = [&] {
    if (open) AddSelectOption(control, WideTrim(text), selected, codePage, std::move(attributes));
    text.clear();
    attributes.clear();
  };
  while (!kEnd.Contains(Sy())) {
    const THtmlSymbol sy = Sy();
    if (sy == syText) {
      // Without a control there is nothing to keep the text for.
      if (open && control) text.append(Scanner.Token.Chars(), Scanner.Token.Size());
    } else if (sy == syOption || sy == syOptionEnd) {
      addOpen();
      open = sy == syOption;
      if (open) {
        selected = Scanner.TagAttributes.Find(sySelected) != nullptr;
        if (control) attributes = Scanner.TagAttributes.AsStringList();
      }
    }
    NextToken();
  }
  addOpen();
  ResetControl(control);
}

void TDocReader::ReadTextArea(TFormControlObj* control) {
  std::string line;
  std::string piece;
  for (;;) {
    const THtmlSymbol sy = Scanner.NextTextAreaToken(piece);
    if (sy == syText || sy == syUnknownTag || sy == syOtherChar) {
      if (control) line += piece;
    } else if (sy == syEol) {
      if (control) {
        line += "\r\n";
        AddTextAreaLine(control, line);
      }
      line.clear();
    } else {
      break;  // syTextAreaEnd or syEof
    }
  }
  Scanner.SkipPastTagEnd();
  if (!line.empty()) AddTextAreaLine(control, line);
  ResetControl(control);
}

// ---------------------------------------------------------------- MAP, OBJECT

void TDocReader::ReadMap(bool readNext) {
  // The areas go to a map that images with USEMAP find by name. Only a map
  // closed by </map> is kept: the third foreign token (or the end) drops
  // it, and that token is left to the caller; only </map> is taken.
  auto map = std::make_unique<TMapItem>();
  if (const TAttribute* name = Scanner.TagAttributes.Find(syName)) map->MapName = UpperCase(name->StrValue);
  NextToken();
  int foreign = 0;
  while (Sy() != syMapEnd && Sy() != syEof) {
    if (Sy() == syArea)
      map->AddArea(Scanner.TagAttributes);
    else if (Sy() != syText && ++foreign == 3)
      break;
    NextToken();
  }
  if (Sy() != syMapEnd) return;
  Root.MiscOwned.push_back(std::move(map));
  if (readNext) NextToken();
}

void TDocReader::ReadObject() {
  // Without an object handler the tag is passed by like an unknown one and
  // the object's content is read as ordinary content.
  NextToken();
}

}  // namespace html
