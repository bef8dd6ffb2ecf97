// The reader's entry points and its document-level loop: setting up a
// reading, the count of links, the elements of the document head (TITLE,
// BASE, META, LINK, STYLE, BGSOUND), BODY, and the property stack
// operations every construct uses.
#include "reader/read_html.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "layout/body_block.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/codepage.h"
#include "reader/doc_reader.h"
#include "styles/colors.h"
#include "styles/css_parser.h"
#include "styles/default_sheet.h"
#include "styles/properties.h"
#include "styles/style_list.h"
#include "support/native_path.h"
#include "support/text_util.h"
#include "viewer/folio.h"

namespace html {

namespace {

// Above this many links the document's link runs get no tab stops; the
// count stops once it is passed.
constexpr int kManyLinks = 400;
// BODY margins from attributes.
constexpr int32_t kMaxBodyMargin = 200;
// A linked style sheet larger than this is not read.
constexpr int64_t kMaxLinkedSheetBytes = int64_t{4} << 20;

// What a text section asks the reader while it takes text: the element in
// force, NOBR, and the "small" element of small capitals.
class TReaderContext final : public TTextReaderContext {
 public:
  explicit TReaderContext(TDocReader& reader) : reader_(reader) {}

  TProperties* CurrentProperties() override { return reader_.PropStack.Count() > 0 ? &reader_.Top() : nullptr; }
  bool InsideNobr() const override { return reader_.NoBreak; }
  TProperties* SwitchSmall(bool open) override {
    if (open) {
      reader_.PushElement("small", std::string(), std::string(), nullptr, std::string());
      smallOpen_ = true;
    } else if (smallOpen_) {
      // Only the element opened here (a refused one is counted off).
      reader_.PopElement("small");
      smallOpen_ = false;
    }
    return reader_.PropStack.Count() > 0 ? &reader_.Top() : nullptr;
  }

 private:
  TDocReader& reader_;
  bool smallOpen_ = false;
};

// Points the root at the reader's context for the reading, and back.
class TReaderContextScope {
 public:
  explicit TReaderContextScope(TDocReader& reader)
      : root_(reader.Root), context_(reader), old_(std::exchange(root_.ReaderContext, &context_)) {}
  ~TReaderContextScope() { root_.ReaderContext = old_; }
  TReaderContextScope(const TReaderContextScope&) = delete;
  TReaderContextScope& operator=(const TReaderContextScope&) = delete;

 private:
  TSectionList& root_;
  TReaderContext context_;
  TTextReaderContext* old_;
};

// A file descriptor closed at the end of the scope.
class TFileHandle {
 public:
  explicit TFileHandle(int fd) : fd_(fd) {}
  ~TFileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// The bytes of a regular file of at most kMaxLinkedSheetBytes; nothing for
// anything else. Opened without blocking, so that a pipe cannot hold the
// reader, and checked on the open file, so that the file checked is the
// file read.
std::optional<std::string> ReadSheetFile(const std::string& path) {
  TFileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Fd() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(file.Fd(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (st.st_size < 0 || st.st_size > kMaxLinkedSheetBytes) return std::nullopt;
  std::string text;
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(file.Fd(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // the file shrank meanwhile
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  // A file that grew meanwhile is read up to the size it had.
  return text;
}

// The folder part of a name, with its separator; "" without one.
std::string FolderOf(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The section holds something that keeps it: a character (the inline
// reader gives an empty section no leading blanks) or an anchor name.
bool HoldsContent(const TSection* section) {
  return section && (!section->SectionText.empty() || section->HasAnchorName);
}

std::string AttributeText(const TAttributeList& attributes, THtmlSymbol symbol) {
  const TAttribute* a = attributes.Find(symbol);
  return a ? a->StrValue : std::string();
}

PropValue ColorValue(plat::TColor color) {
  return PropValue(static_cast<int32_t>(static_cast<uint32_t>(color) | PaletteFlag()));
}

}  // namespace

// ---------------------------------------------------------------- set-up

TDocReader::TDocReader(TSectionList& root, const std::string& text)
    : Root(root), Viewer(root.Owner), Styles(root.Styles) {
  if (!Styles) throw std::invalid_argument("the document root has no style list");
  InstallInlineStyleParser();
  CurCell = &Root;

  // The document's base set, from the default rule of the root's sheet.
  if (!Styles->DefaultRule()) {
    const TDocumentDefaults& d = Root.Defaults;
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
    Styles->BuildDefaultSheet(settings);
  }
  PropStack.Clear();
  PropStack.Push(std::make_unique<TProperties>()).InitFromDefaults(*Styles->DefaultRule());

  Scanner.PropStack = &PropStack;
  Scanner.Root = &Root;
  Scanner.OnProgress = [this](int percent) {
    if (Root.Progress) Root.Progress(percent);
  };
  // STYLE content goes to the style sheet parser character by character.
  Scanner.StyleSheetHook = [this](THtmlScanner& scanner) {
    scanner.ReadRawChar();  // past the `>` of the start tag
    char first = scanner.CurChar;
    const TCssCharSource source = [&scanner] {
      scanner.ReadRawChar();
      return scanner.CurChar;
    };
    // The look-ahead lets a leading "<!--" pass without reading into a
    // "</style>" that follows at once.
    const TCssCharPeek peek = [&scanner] { return scanner.PeekRawChar(); };
    ParseStyleSheet(*Styles, source, peek, first, true, std::string());
  };
  Scanner.BeginReading(text);

  auto body = std::make_unique<TBodyBlock>(&Root, nullptr, CurCell, PropStack.Item(0));
  BodyBlock = body.get();
  CurCell->AddSection(std::move(body), 0);
  CurCell = BodyBlock->Content.get();

  OpenLink = std::make_unique<TUrlTarget>();
  CurSection = NewSection(true, nullptr);
}

TDocReader::~TDocReader() {
  // A section never handed over leaves the document's lists it joined.
  if (CurSection) {
    try {
      CurSection->RemoveFromDocument();
    } catch (...) {
    }
  }
}

namespace {

// The counting pass: the links of the whole document, before any section
// is made, decide whether link runs get tab stops.
void CountLinks(TDocReader& r) {
  THtmlScanner& s = r.Scanner;
  int count = 0;
  try {
    s.PreScan = true;
    s.ReadChar();
    s.NextToken();
    while (s.CurSymbol != syEof) {
      if (s.CurSymbol == syA && s.TagAttributes.Find(syHref) && ++count > kManyLinks) break;
      s.NextToken();
    }
    r.Root.LinkCount = count;
  } catch (const std::exception&) {
    // An unreadable document keeps the count it had: every link its stop.
  }
}

// What every reading does at its end, also after a failure: the open
// section joins the document, the stack and the link are let go.
void EndReading(TDocReader& r) {
  r.Scanner.TagAttributes.Clear();
  try {
    r.FlushSection();
  } catch (const std::exception&) {
    // The section could not join: it leaves the lists it joined.
    try {
      if (r.CurSection) r.CurSection->RemoveFromDocument();
    } catch (...) {
    }
    r.CurSection.reset();
  }
  r.PropStack.Clear();
  r.OpenLink.reset();
  r.LinkOpen = false;
}

}  // namespace

TDocumentInfo TDocReader::ParseDocument(const TLinkHandler& linkHandler, const TMetaHandler& metaHandler,
                                        const TSoundHandler& soundHandler, const TIncludeHandler& includeHandler) {
  TReaderContextScope context(*this);
  try {
    CountLinks(*this);
    Scanner.RestartReading();
    LinkHandler = linkHandler;
    MetaHandler = metaHandler;
    SoundHandler = soundHandler;
    Scanner.IncludeHandler = includeHandler;
    Scanner.ReadChar();
    NextToken();
    ReadBodyContent(THtmlSymbolSet());
  } catch (const std::exception&) {
    // An unclosed comment, a failed allocation or a handler's failure ends
    // the reading; the document keeps what was read.
  }
  EndReading(*this);
  return {DocTitle, DocBase, DocBaseTarget};
}

TDocumentInfo TDocReader::ParsePlainText() {
  TReaderContextScope context(*this);
  try {
    Scanner.RawMarkup = true;
    ReadPlainText();
  } catch (const std::exception&) {
  }
  EndReading(*this);
  return {DocTitle, DocBase, DocBaseTarget};
}

TDocumentInfo ParseDocument(const std::string& text, TSectionList& root, const TLinkHandler& linkHandler,
                            const TMetaHandler& metaHandler, const TSoundHandler& soundHandler,
                            const TIncludeHandler& includeHandler) {
  try {
    TDocReader reader(root, text);
    return reader.ParseDocument(linkHandler, metaHandler, soundHandler, includeHandler);
  } catch (const std::exception&) {
    return {};
  }
}

TDocumentInfo ParsePlainText(const std::string& text, TSectionList& root) {
  try {
    TDocReader reader(root, text);
    return reader.ParsePlainText();
  } catch (const std::exception&) {
    return {};
  }
}

// ---------------------------------------------------------------- property stack

bool TDocReader::PushElement(std::string_view tagName, const std::string& classText, const std::string& idText,
                             std::shared_ptr<const TProperties> inlineStyle, const std::string& title,
                             std::string_view pseudo) {
  if (PropStack.Count() >= kMaxOpenElements) {
    ++RefusedElements[std::string(tagName)];
    return false;
  }
  const TProperties& parent = PropStack.Top();
  TProperties& p = PropStack.Push(std::make_unique<TProperties>());
  p.DeriveFrom(parent, tagName);
  p.ResolveStyle(*Styles, PropStack, tagName, classText, idText, std::move(inlineStyle), title, pseudo);
  return true;
}

bool TDocReader::PushElement(std::string_view tagName, std::string_view pseudo) {
  TAttributeList& a = Scanner.TagAttributes;
  return PushElement(tagName, a.ClassSelector(), a.IdName(), a.InlineStyleProps(), a.TitleText(), pseudo);
}

void TDocReader::PopElement(std::string_view tagName) {
  // A refused element is innermost of all: its end closes it, not an
  // outer element of the same name.
  if (auto refused = RefusedElements.find(tagName); refused != RefusedElements.end()) {
    if (--refused->second == 0) RefusedElements.erase(refused);
    return;
  }
  for (int i = PropStack.TopIndex(); i >= 1; --i) {
    TProperties& p = PropStack.Item(i);
    if (p.TagName != tagName) continue;
    if (p.BorderStyleCode() != BorderNone) Root.InlineStart(Scanner.SourcePos, p, false);
    PropStack.DeleteAt(i);
    // The entries above lost an ancestor: each takes its inherited values
    // again from its new parent, also when the entry was the first above
    // the base set (in <b><i>x</b>y the y is not bold).
    for (int k = i; k <= PropStack.TopIndex(); ++k)
      PropStack.Item(k).RefreshFromParent(PropStack.Item(k - 1), *Styles, PropStack, k);
    return;
  }
}

void TDocReader::DropTop() {
  // Refused elements stand above the top entry: they go with it.
  RefusedElements.clear();
  if (PropStack.Count() > 1) PropStack.DeleteAt(PropStack.TopIndex());
}

std::string TDocReader::AlignAttribute() {
  const TAttribute* a = Scanner.TagAttributes.Find(syAlign);
  if (!a) return {};
  std::string v = LowerCase(TrimView(a->StrValue));
  if (v == "middle") return "center";
  if (v == "left" || v == "center" || v == "right" || v == "justify") return v;
  return {};
}

void TDocReader::ApplyAlign() {
  const std::string align = AlignAttribute();
  if (!align.empty()) Top().SetIfNotStyled(piTextAlign, PropValue(align));
}

std::unique_ptr<TSection> TDocReader::NewSection(bool applyIndent, const TAttributeList* attributes) {
  return std::make_unique<TSection>(&Root, applyIndent, OpenLink.get(), Top(), attributes);
}

void TDocReader::StartSection() {
  if (!CurSection) CurSection = NewSection(true, nullptr);
}

void TDocReader::FlushSection() {
  if (!CurSection) return;
  // The blank a text section gains at its end takes the place of the tag
  // that ends it. Where no tag ends it (the end of the document) the last
  // tag read may lie before the section's last characters: the blank then
  // follows them, so that the section's source places keep rising and the
  // places of those characters still find them.
  int32_t end = Scanner.TagStart;
  if (!CurSection->PendingSources.empty()) {
    const int32_t last = CurSection->PendingSources.back();
    if (last > end) end = last < INT32_MAX ? last + 1 : last;
  }
  CurCell->AddSection(std::move(CurSection), end);
  CurSection.reset();
}

void TDocReader::InlineBoxStart() {
  if (Top().BorderStyleCode() != BorderNone) Root.InlineStart(Scanner.SourcePos, Top(), true);
}

// ---------------------------------------------------------------- the loop

const THtmlSymbolSet& TDocReader::InlineSet() {
  // syPreEnd belongs here so that the end of a PRE WRAP, read as flowing
  // text, takes the preformatted look away from what follows.
  static const THtmlSymbolSet set{
      syB,        syBEnd,      syI,       syIEnd,      syBr,       syH,        syHEnd,        syEm,
      syEmEnd,    syStrong,    syStrongEnd, syU,       syUEnd,     syHr,       syCite,        syVar,
      syCiteEnd,  syVarEnd,    syTt,      syCode,      syKbd,      sySamp,     syTtEnd,       syCodeEnd,
      syKbdEnd,   sySampEnd,   syPre,     syPreEnd,    syImg,      syA,        syAEnd,        syText,
      syTable,    syInput,     syTextArea, syTextAreaEnd, sySelect, syFont,     syFontEnd,     syBasefont,
      sySub,      sySubEnd,    sySup,     sySupEnd,    syBig,      syBigEnd,   sySmall,       sySmallEnd,
      syMap,      syPage,      syScript,  syS,         sySEnd,     syStrike,   syStrikeEnd,   syPanel,
      syNoBr,     syNoBrEnd,   syWbr,     sySpan,      sySpanEnd,  syLabel,    syLabelEnd,    syObject,
      syObjectEnd};
  return set;
}

void TDocReader::ReadBodyContent(const THtmlSymbolSet& termSet) {
  const THtmlSymbolSet& inlineSet = InlineSet();
  do {
    const THtmlSymbol sy = Sy();
    if (termSet.Contains(sy)) return;
    switch (sy) {
      case syTitle:
        ReadTitle();
        break;
      case syBody:
        ReadBodyTag();
        break;
      case syP:
        ReadParagraph(termSet);
        break;
      case syOl:
      case syUl:
      case syDir:
      case syMenu:
      case syDl:
        ReadList(sy, termSet);
        if (!termSet.Contains(Sy())) NextToken();
        break;
      case syLi:
        ReadListItem(syListNone, syLi, 1, termSet, false, '1');
        break;
      case syDd:
      case syDt:
        ReadListItem(syDl, sy, 1, termSet, false, '1');
        break;
      case syAddress:
      case syBlockquote:
      case syCenter:
      case syForm:
      case syDiv:
        ReadDivision(sy, termSet);
        break;
      case syFormEnd:
        CurrentForm = nullptr;
        NextToken();
        break;
      case syBase:
        ReadBase();
        break;
      case syLink:
        ReadLinkElement();
        break;
      case syStyle:
        ReadStyleElement();
        break;
      case syBgSound:
        ReadSound();
        break;
      case syMeta:
        ReadMeta();
        break;
      default:
        if (inlineSet.Contains(sy))
          ReadInline();
        else
          NextToken();
        break;
    }
  } while (Sy() != syEof);
  NextToken();
}

// ---------------------------------------------------------------- head elements

void TDocReader::ReadTitle() {
  DocTitle.clear();
  NextToken();
  while (Sy() == syText) {
    plat::WideCharToMultiByte(plat::CP_ACP, std::u16string_view(Scanner.Token.Chars(), Scanner.Token.Size()),
                              DocTitle);
    NextToken();
  }
}

void TDocReader::ReadBodyTag() {
  // Only a BODY that comes before anything of the body itself takes effect.
  const bool bodyEmpty = TableDepth == 0 && BodyBlock && BodyBlock->Content->Count() == 0 &&
                         CurCell == BodyBlock->Content.get() && !HoldsContent(CurSection.get()) &&
                         BodyBlock->ParentCell && BodyBlock->ParentCell->Count() == 1 &&
                         BodyBlock->ParentCell->Section(0) == BodyBlock;
  const int height = PropStack.Count();
  if (bodyEmpty) PushElement("body");
  // A full stack takes no "body": the tag then changes nothing either.
  if (PropStack.Count() == height) {
    NextToken();
    return;
  }
  Root.FormControls.clear();
  if (CurSection) {
    CurSection->RemoveFromDocument();
    CurSection.reset();
  }

  TProperties& top = Top();
  int32_t marginWidth = Viewer ? Viewer->MarginWidth() : Root.Defaults.MarginWidth;
  int32_t marginHeight = Viewer ? Viewer->MarginHeight() : Root.Defaults.MarginHeight;
  auto margin = [](int32_t n) { return std::clamp(n, int32_t{0}, kMaxBodyMargin); };
  for (const auto& item : Scanner.TagAttributes) {
    const TAttribute& a = *item;
    switch (a.AttrSymbol) {
      case syText:
        if (auto c = ParseColor(a.StrValue, false)) top.SetIfNotStyled(piColor, ColorValue(*c));
        break;
      case syLink:
        if (auto c = ParseColor(a.StrValue, false)) Styles->SetPseudoLinkColor("link", *c);
        break;
      case syVLink:
        if (auto c = ParseColor(a.StrValue, false)) Styles->SetPseudoLinkColor("visited", *c);
        break;
      case syOLink:
        if (auto c = ParseColor(a.StrValue, false)) {
          Styles->SetPseudoLinkColor("hover", *c);
          Root.LinksActive = true;
        }
        break;
      case syBgColor:
        if (auto c = ParseColor(a.StrValue, false)) top.SetIfNotStyled(piBackgroundColor, ColorValue(*c));
        break;
      case syBackground:
        top.SetIfNotStyled(piBackgroundImage, PropValue("url(" + a.StrValue + ")"));
        break;
      case syMarginWidth:
      case syLeftMargin:
        marginWidth = margin(a.NumValue);
        break;
      case syMarginHeight:
      case syTopMargin:
        marginHeight = margin(a.NumValue);
        break;
      case syBgProperties:
        if (SameText(a.StrValue, "fixed")) top.SetIfNotStyled(piBackgroundAttachment, PropValue("fixed"));
        break;
      default:
        break;
    }
  }
  top.SetIfNotStyled(piMarginLeft, PropValue(marginWidth));
  top.SetIfNotStyled(piMarginRight, PropValue(marginWidth));
  top.SetIfNotStyled(piMarginTop, PropValue(marginHeight));
  top.SetIfNotStyled(piMarginBottom, PropValue(marginHeight));

  // The empty body block gives way to one made from the tag. It registered
  // nothing but its ID.
  TCellBasic* holder = BodyBlock->ParentCell;
  if (!BodyIdName.empty()) Root.IDNames.Remove(BodyIdName, BodyBlock);
  BodyBlock = nullptr;
  holder->ClearSections();
  CurCell = holder;
  BodyIdName = AttributeText(Scanner.TagAttributes, syId);
  auto body = std::make_unique<TBodyBlock>(&Root, &Scanner.TagAttributes, CurCell, top);
  BodyBlock = body.get();
  CurCell->AddSection(std::move(body), Scanner.TagStart);
  CurCell = BodyBlock->Content.get();
  CurSection = std::make_unique<TSection>(&Root, true, nullptr, top, nullptr);
  NextToken();
}

void TDocReader::ReadBase() {
  for (const auto& a : Scanner.TagAttributes) {
    if (a->AttrSymbol == syHref)
      DocBase = a->StrValue;
    else if (a->AttrSymbol == syTarget)
      DocBaseTarget = a->StrValue;
  }
  NextToken();
}

void TDocReader::ReadMeta() {
  const TAttributeList& a = Scanner.TagAttributes;
  const std::string httpEq = AttributeText(a, syHttpEquiv);
  const std::string name = AttributeText(a, syName);
  const std::string content = AttributeText(a, syContent);
  Scanner.ApplyMetaCharset(httpEq, content);
  if (MetaHandler) MetaHandler(httpEq, name, content);
  NextToken();
}

void TDocReader::ReadLinkElement() {
  const TAttributeList& a = Scanner.TagAttributes;
  const std::string href = AttributeText(a, syHref);
  const std::string rel = AttributeText(a, syRel);
  const std::string rev = AttributeText(a, syRev);
  // Sheets past the document's budget are passed by like missing ones.
  if (SameText(rel, "stylesheet") && !href.empty() && LinkedSheets < kMaxLinkedSheets) {
    // A sheet that cannot be had is passed by without a word; looking for
    // it counts as one of the budget's sheets too.
    ++LinkedSheets;
    try {
      const std::string name = Viewer ? Viewer->ExpandName(href) : href;
      if (const std::optional<std::string> path = LocateFile(name))
        if (const std::optional<std::string> text = ReadSheetFile(*path))
          if (text->size() <= kMaxLinkedSheetTotal - LinkedSheetBytes) {
            LinkedSheetBytes += text->size();
            ParseLinkedStyleSheet(*Styles, *text, FolderOf(name));
          }
    } catch (const std::exception&) {
    }
  }
  if (LinkHandler) LinkHandler(rel, rev, href);
  NextToken();
}

void TDocReader::ReadStyleElement() {
  Scanner.ReadStyleContent();
  Scanner.CurUpper = AsciiUpper(Scanner.CurChar);
  NextToken();
}

void TDocReader::ReadSound() {
  const TAttributeList& a = Scanner.TagAttributes;
  if (SoundHandler) {
    if (const TAttribute* src = a.Find(sySrc)) {
      const TAttribute* loop = a.Find(syLoop);
      SoundHandler(src->StrValue, loop ? loop->NumValue : 1, false);
    }
  }
  NextToken();
}

}  // namespace html
