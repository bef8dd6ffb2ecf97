/*
 * Maps upper-case tag and attribute names, as the scanner reads them, to reader symbols, and maps
 * symbols back to lower-case element names. Each ordered table of entries is turned into a hash
 * table at compile time, and a name lookup answers the index of that name's first entry. Tag
 * lookups use the entry's Start or End symbol depending on whether an end tag was read. Reverse
 * lookups scan the tag table linearly, in the same order, so the first matching entry wins there
 * too.
 */
#include "reader/html_symbols.h"

#include <iterator>

#include "reader/name_table.h"

namespace html {

namespace {

// Marks a tag entry that has no end symbol, so an end tag with that name looks up as syUnknownTag
// and the reverse lookups skip the entry.
constexpr uint8_t kNoEndSymbol = 0xFF;

// Symbols are stored as single bytes and cast back to THtmlSymbol when answered.
struct TagEntry {
  const char* Name;
  uint8_t Start;
  uint8_t End;  // kNoEndSymbol for the entries after the first 57
};

// Searched in this order: the first match wins.
constexpr TagEntry kTags[] = {
    {"HTML", syHtml, syHtmlEnd},
    {"TITLE", syTitle, syTitleEnd},
    {"BODY", syBody, syBodyEnd},
    {"HEAD", syHead, syHeadEnd},
    {"B", syB, syBEnd},
    {"I", syI, syIEnd},
    {"H", syH, syHEnd},
    {"EM", syEm, syEmEnd},
    {"STRONG", syStrong, syStrongEnd},
    {"U", syU, syUEnd},
    {"CITE", syCite, syCiteEnd},
    {"VAR", syVar, syVarEnd},
    {"TT", syTt, syTtEnd},
    {"CODE", syCode, syCodeEnd},
    {"KBD", syKbd, syKbdEnd},
    {"SAMP", sySamp, sySampEnd},
    {"OL", syOl, syOlEnd},
    {"UL", syUl, syUlEnd},
    {"DIR", syDir, syDirEnd},
    {"MENU", syMenu, syMenuEnd},
    {"DL", syDl, syDlEnd},
    {"A", syA, syAEnd},
    {"ADDRESS", syAddress, syAddressEnd},
    {"BLOCKQUOTE", syBlockquote, syBlockquoteEnd},
    {"PRE", syPre, syPreEnd},
    {"CENTER", syCenter, syCenterEnd},
    {"TABLE", syTable, syTableEnd},
    {"TD", syTd, syTdEnd},
    {"TH", syTh, syThEnd},
    {"CAPTION", syCaption, syCaptionEnd},
    {"FORM", syForm, syFormEnd},
    {"TEXTAREA", syTextArea, syTextAreaEnd},
    {"SELECT", sySelect, sySelectEnd},
    {"OPTION", syOption, syOptionEnd},
    {"FONT", syFont, syFontEnd},
    {"SUB", sySub, sySubEnd},
    {"SUP", sySup, sySupEnd},
    {"BIG", syBig, syBigEnd},
    {"SMALL", sySmall, sySmallEnd},
    {"P", syP, syPEnd},
    {"MAP", syMap, syMapEnd},
    {"FRAMESET", syFrameset, syFramesetEnd},
    {"NOFRAMES", syNoFrames, syNoFramesEnd},
    {"SCRIPT", syScript, syScriptEnd},
    {"DIV", syDiv, syDivEnd},
    {"S", syS, sySEnd},
    {"STRIKE", syStrike, syStrikeEnd},
    {"TR", syTr, syTrEnd},
    {"NOBR", syNoBr, syNoBrEnd},
    {"STYLE", syStyle, syStyleEnd},
    {"SPAN", sySpan, sySpanEnd},
    {"COLGROUP", syColGroup, syColGroupEnd},
    {"LABEL", syLabel, syLabelEnd},
    {"THEAD", syTHead, syTHeadEnd},
    {"TBODY", syTBody, syTBodyEnd},
    {"TFOOT", syTFoot, syTFootEnd},
    {"OBJECT", syObject, syObjectEnd},
    {"LI", syLi, kNoEndSymbol},
    {"BR", syBr, kNoEndSymbol},
    {"HR", syHr, kNoEndSymbol},
    {"DD", syDd, kNoEndSymbol},
    {"DT", syDt, kNoEndSymbol},
    {"IMG", syImg, kNoEndSymbol},
    {"BASE", syBase, kNoEndSymbol},
    {"BUTTON", syButton, kNoEndSymbol},
    {"INPUT", syInput, kNoEndSymbol},
    {"SELECTED", sySelected, kNoEndSymbol},
    {"BASEFONT", syBasefont, kNoEndSymbol},
    {"AREA", syArea, kNoEndSymbol},
    {"FRAME", syFrame, kNoEndSymbol},
    {"PAGE", syPage, kNoEndSymbol},
    {"BGSOUND", syBgSound, kNoEndSymbol},
    {"WRAP", syWrap, kNoEndSymbol},
    {"META", syMeta, kNoEndSymbol},
    {"PANEL", syPanel, kNoEndSymbol},
    {"WBR", syWbr, kNoEndSymbol},
    {"LINK", syLink, kNoEndSymbol},
    {"COL", syCol, kNoEndSymbol},
    {"PARAM", syParam, kNoEndSymbol},
    {"READONLY", syReadOnly, kNoEndSymbol},
};
// Fails the build when an entry is added or removed without updating the count; TNameTable<256>
// also requires at most 128 entries, since 2 * N must not exceed the 256 buckets.
static_assert(std::size(kTags) == 80);

// One attribute name and the symbol it reads as; some symbols (LINK, TITLE, SPAN, STYLE, LABEL)
// also appear in the tag table.
struct AttributeEntry {
  const char* Name;
  uint8_t Symbol;
};

// Searched in this order ("VALUE" is listed twice; the first match wins).
constexpr AttributeEntry kAttributes[] = {
    {"HREF", syHref},
    {"NAME", syName},
    {"SRC", sySrc},
    {"ALT", syAlt},
    {"ALIGN", syAlign},
    {"TEXT", syText},
    {"BGCOLOR", syBgColor},
    {"LINK", syLink},
    {"BACKGROUND", syBackground},
    {"COLSPAN", syColSpan},
    {"ROWSPAN", syRowSpan},
    {"BORDER", syBorder},
    {"CELLPADDING", syCellPadding},
    {"CELLSPACING", syCellSpacing},
    {"VALIGN", syVAlign},
    {"WIDTH", syWidth},
    {"START", syStart},
    {"VALUE", syValue},
    {"TYPE", syType},
    {"CHECKBOX", syCheckBox},
    {"RADIO", syRadio},
    {"METHOD", syMethod},
    {"ACTION", syAction},
    {"CHECKED", syChecked},
    {"SIZE", sySize},
    {"MAXLENGTH", syMaxLength},
    {"COLS", syCols},
    {"ROWS", syRows},
    {"MULTIPLE", syMultiple},
    {"VALUE", syValue},
    {"SELECTED", sySelected},
    {"FACE", syFace},
    {"COLOR", syColor},
    {"TRANSP", syTransp},
    {"CLEAR", syClear},
    {"ISMAP", syIsMap},
    {"BORDERCOLOR", syBorderColor},
    {"USEMAP", syUseMap},
    {"SHAPE", syShape},
    {"COORDS", syCoords},
    {"NOHREF", syNoHref},
    {"HEIGHT", syHeight},
    {"PLAIN", syPlain},
    {"TARGET", syTarget},
    {"NORESIZE", syNoResize},
    {"SCROLLING", syScrolling},
    {"HSPACE", syHSpace},
    {"LANGUAGE", syLanguage},
    {"FRAMEBORDER", syFrameBorder},
    {"MARGINWIDTH", syMarginWidth},
    {"MARGINHEIGHT", syMarginHeight},
    {"LOOP", syLoop},
    {"ONCLICK", syOnClick},
    {"WRAP", syWrap},
    {"NOSHADE", syNoShade},
    {"HTTP-EQUIV", syHttpEquiv},
    {"CONTENT", syContent},
    {"ENCTYPE", syEncType},
    {"VLINK", syVLink},
    {"OLINK", syOLink},
    {"ACTIVE", syActive},
    {"VSPACE", syVSpace},
    {"CLASS", syClass},
    {"ID", syId},
    {"STYLE", syStyle},
    {"REL", syRel},
    {"REV", syRev},
    {"NOWRAP", syNoWrap},
    {"BORDERCOLORLIGHT", syBorderColorLight},
    {"BORDERCOLORDARK", syBorderColorDark},
    {"CHARSET", syCharset},
    {"RATIO", syRatio},
    {"TITLE", syTitle},
    {"ONFOCUS", syOnFocus},
    {"ONBLUR", syOnBlur},
    {"ONCHANGE", syOnChange},
    {"SPAN", sySpan},
    {"TABINDEX", syTabIndex},
    {"BGPROPERTIES", syBgProperties},
    {"DISABLED", syDisabled},
    {"TOPMARGIN", syTopMargin},
    {"LEFTMARGIN", syLeftMargin},
    {"LABEL", syLabel},
    {"READONLY", syReadOnly},
};
// Same guard as for the tags; 84 entries fit the 256 buckets.
static_assert(std::size(kAttributes) == 84);

// Built at compile time; because Find answers the first entry of a name, the second "VALUE" entry
// is never returned.
constexpr TNameTable<256> kTagNames(kTags);
constexpr TNameTable<256> kAttributeNames(kAttributes);

}  // namespace

// The name must already be upper case, because the comparison is on exact bytes. For example,
// "</BR>" finds the BR entry, whose End is kNoEndSymbol, so it reads as syUnknownTag.
THtmlSymbol LookupTag(std::string_view upperName, bool isEndTag) {
  // Overlong names are rejected before any hashing.
  if (upperName.size() > kMaxTagNameLength) return syUnknownTag;
  const int i = kTagNames.Find(upperName);
  if (i < 0) return syUnknownTag;
  const TagEntry& e = kTags[i];
  if (!isEndTag) return THtmlSymbol(e.Start);
  return e.End == kNoEndSymbol ? syUnknownTag : THtmlSymbol(e.End);
}

// Answers nullopt both for a symbol that belongs to no entry and for a tag that has no end symbol.
std::optional<THtmlSymbol> EndSymbolOf(THtmlSymbol startSymbol) {
  for (const TagEntry& e : kTags)
    if (e.End != kNoEndSymbol && e.Start == startSymbol) return THtmlSymbol(e.End);
  return std::nullopt;
}

namespace {

// The tables hold ASCII upper-case names; element names are lower case.
std::string LowerName(std::string_view name) {
  // Only ASCII A to Z are lowered; every other byte is copied unchanged.
  std::string r(name);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace

// An empty string when no entry has this start symbol.
std::string TagNameOf(THtmlSymbol startSymbol) {
  for (const TagEntry& e : kTags)
    if (e.Start == startSymbol) return LowerName(e.Name);
  return {};
}

// Entries without an end symbol are skipped, so kNoEndSymbol itself never matches.
std::string EndTagNameOf(THtmlSymbol endSymbol) {
  for (const TagEntry& e : kTags)
    if (e.End != kNoEndSymbol && e.End == endSymbol) return LowerName(e.Name);
  return {};
}

// An overlong or unlisted name answers syUnknownAttr.
THtmlSymbol LookupAttribute(std::string_view upperName) {
  if (upperName.size() > kMaxAttributeNameLength) return syUnknownAttr;
  const int i = kAttributeNames.Find(upperName);
  return i < 0 ? syUnknownAttr : THtmlSymbol(kAttributes[i].Symbol);
}

}  // namespace html
