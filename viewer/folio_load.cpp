// Loading: from a string, from a file, the image document; preparing and
// finishing a load; meta elements; clearing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "platform/errors.h"
#include "support/text_util.h"
#include "viewer/folio.h"
#include "viewer/folio_scopes.h"
#include "support/native_path.h"
#include "support/url_subs.h"

namespace html {

namespace {

// A reference splits at its first "#" into a name and a destination.
struct TReference {
  std::string name;
  std::string destination;
};
// Only the first "#" splits: "a.htm#top" gives {"a.htm", "top"}, and "a.htm" gives an empty
// destination.
TReference SplitReference(const std::string& ref) {
  size_t p = ref.find('#');
  if (p == std::string::npos) return {ref, {}};
  return {ref.substr(0, p), ref.substr(p + 1)};
}

// The native path of the file a name stands for: the name itself when it
// is a file, otherwise as documents write paths (backslashes, any case).
std::optional<std::string> ResolveFileName(const std::string& name) {
  // With an error code, is_regular_file does not throw; an error counts as "not a file" and falls
  // through to LocateFile.
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) return name;
  return LocateFile(name);
}

// The whole file; EInOutError when it cannot be opened or a read fails
// (a directory, a file without permission, a device error).
std::string ReadWholeFile(const std::string& name) {
  struct Closer {
    void operator()(FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<FILE, Closer> f(std::fopen(name.c_str(), "rb"));
  if (!f) throw plat::EInOutError("Cannot open file \"" + name + "\". " + std::strerror(errno));
  std::string text;
  // A read shorter than the buffer means end of file or an error; ferror afterwards tells the two
  // apart.
  char buffer[65536];
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
    text.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  if (std::ferror(f.get())) throw plat::EInOutError("Cannot read file \"" + name + "\". " + std::strerror(errno));
  return text;
}

}  // namespace

// OnProcessing fires only when the state actually changes.
void TFolio::SetProcessing(bool v) {
  if (v == processing_) return;
  processing_ = v;
  if (OnProcessing) OnProcessing(*this, v);
}

void TFolio::DoProgress(TProgressStage stage, int percent) {
  if (OnProgress) OnProgress(*this, stage, percent);
}

void TFolio::StopSound() {
  // An empty source with terminate set asks the sound handler to stop.
  if (OnSoundRequest) OnSoundRequest(*this, "", 0, true);
}

void TFolio::PassDefaults() {
  // Link underlining is the negation of the htNoLinkUnderline option.
  sectionList_->SetDefaults(defFontName_, defPreFontName_, marginWidth_, marginHeight_, charSet_,
                            !options_.Contains(htNoLinkUnderline), options_.Contains(htOverLinksActive), defBackground_,
                            defOverLinkColor_, defVisitedLinkColor_, defHotSpotColor_, defFontColor_, defFontSize_);
}

// A cache is created only when the section list has none. ownsImageCache_ then lets ClearDocument
// empty it. Entries are aged and purged on every load.
void TFolio::PrepareDocument() {
  if (!sectionList_->ImageCache) {
    imageCache_ = std::make_unique<TStringBitmapList>();
    imageCache_->SetLimit(imageCacheCount_);
    sectionList_->ImageCache = imageCache_.get();
    ownsImageCache_ = true;
  }
  sectionList_->Reset();
  sectionList_->ImageCache->AgeAndPurge();
  PassDefaults();
}

// For HTML, the link, sound and include callbacks are wired only when their events are assigned.
// Meta handling is always wired, because ApplyMetaElement raises OnMeta itself. Any kind other
// than HTML or text is parsed as a document without callbacks.
TDocumentInfo TFolio::ReadDocument(const std::string& text, uint8_t kind) {
  TDocumentInfo info;
  if (kind == kKindHtml) {
    TLinkHandler link;
    if (OnLink)
      link = [this](const std::string& rel, const std::string& rev, const std::string& href) {
        OnLink(*this, rel, rev, href);
      };
    TMetaHandler meta = [this](const std::string& httpEq, const std::string& name, const std::string& content) {
      ApplyMetaElement(httpEq, name, content);
    };
    TSoundHandler sound;
    if (OnSoundRequest)
      sound = [this](const std::string& src, int loop, bool terminate) { OnSoundRequest(*this, src, loop, terminate); };
    TIncludeHandler include;
    if (OnInclude)
      include = [this](const std::string& command, const std::vector<std::string>& params, std::string& out) {
        OnInclude(*this, command, params, out);
      };
    info = ParseDocument(text, *sectionList_, link, meta, sound, include);
  } else if (kind == kKindText) {
    info = ParsePlainText(text, *sectionList_);
  } else {
    info = ParseDocument(text, *sectionList_, {}, {}, {}, {});
  }
  return info;
}

void TFolio::FinishLoad(const TDocumentInfo& info) {
  pageTitle_ = info.DocTitle;
  documentBase_ = info.DocBase;
  defaultTarget_ = info.DocBaseTarget;
  if (OnParseEnd) OnParseEnd(*this);
  // Layout runs with painting suspended; the flag returns to its former value when the scope ends.
  TFlagScope suspend(paintSuspended_, true);
  sectionList_->LoadBackgroundImage();
  LayoutDocument();
}

// A destination that is found wins. Otherwise the view goes to the top only for a new or unnamed
// document, so reloading the same document keeps its scroll position.
void TFolio::GoToDestinationOrTop(const std::string& destination, const std::string& oldName) {
  if (!destination.empty() && JumpToDestination(destination)) return;
  if (documentName_.empty() || documentName_ != oldName) {
    ScrollToY(0);
    hScrollBar_->SetPosition32(0);
  }
}

void TFolio::LoadHtml(const std::string& text, const std::string& reference) {
  // The call is ignored while a load is under way. It adds nothing to the history.
  if (processing_) return;
  {
    TProcessingScope processing(*this);
    // The delay is reset so that only this document's meta elements can schedule a refresh.
    metaRefreshDelay_ = 0;
    TReference ref = SplitReference(reference);
    TFlagScope suspend(paintSuspended_, true);
    std::string oldName = documentName_;
    documentName_ = FullPathOf(ref.name);
    fileKind_ = kKindHtml;
    sectionList_->ProgressShare = 75;
    DoProgress(TProgressStage::psStarting, 0);
    // Progress end is reported even when parsing or layout throws.
    TFinally progressEnd([this] { DoProgress(TProgressStage::psEnding, 100); });
    PrepareDocument();
    caretIndex_ = 0;
    selectionAnchor_ = -1;
    StopSound();
    sourceText_ = text;
    if (OnParseBegin) OnParseBegin(*this, sourceText_);
    FinishLoad(ReadDocument(sourceText_, kKindHtml));
    MarkVisitedLinks();
    GoToDestinationOrTop(ref.destination, oldName);
    paintPanel_->Invalidate();
  }
  // The refresh event is raised after the scope closes, once processing has ended and painting is
  // no longer suspended.
  if (metaRefreshDelay_ > 0 && OnMetaRefresh) OnMetaRefresh(*this, metaRefreshDelay_, metaRefreshUrl_);
}

void TFolio::LoadHtmlFile(const std::string& fileName) { LoadFile(fileName, kKindHtml); }

void TFolio::LoadImageDocument(const std::string& fileName) { LoadFile(fileName, kKindImage); }

// The old name, title, position, kind and form state are taken before loading. History is recorded
// only when the name or kind changed; if the load throws, nothing is recorded and the form state
// is freed.
void TFolio::LoadFile(const std::string& fileName, uint8_t kind) {
  if (processing_ || fileName.empty()) return;
  std::string oldName = documentName_, oldTitle = pageTitle_;
  TPositionMark oldMark = GetPositionMark();
  uint8_t oldKind = fileKind_;
  // Owned here: freed when the load fails or the history does not keep it.
  std::unique_ptr<TFormStates> formState = sectionList_->FormStates();
  LoadDocumentFile(fileName, kind);
  if (documentName_ != oldName || fileKind_ != oldKind)
    AddToHistory(oldName, oldTitle, oldKind, std::move(formState), oldMark);
}

void TFolio::LoadDocumentFile(const std::string& fileName, uint8_t kind) {
  {
    // The previous cursor comes back when the block ends, including when it ends with an
    // exception.
    TScreenCursorScope hourglass(plat::crHourGlass);
    TReference ref = SplitReference(fileName);
    metaRefreshDelay_ = 0;
    TProcessingScope processing(*this);
    const std::optional<std::string> path = ResolveFileName(ref.name);
    // An unlocatable file throws before any state has changed.
    if (!path) throw plat::EInOutError("Can't locate file: " + ref.name);
    // Read before anything of the current document is touched: a file that
    // cannot be read leaves it as it was.
    std::string text = kind > kKindText ? std::string() : ReadWholeFile(*path);
    sectionList_->ProgressShare = 75;
    DoProgress(TProgressStage::psStarting, 0);
    TFinally progressEnd([this] { DoProgress(TProgressStage::psEnding, 100); });
    TFlagScope suspend(paintSuspended_, true);
    PrepareDocument();
    caretIndex_ = 0;
    selectionAnchor_ = -1;
    std::string oldName = documentName_;
    documentName_ = FullPathOf(*path);
    fileKind_ = kind;
    // From here on a failure still lays out what was read and places the view.
    bool finished = false;
    // If parsing throws, the guard still finishes with empty document info (which clears the title
    // and base) and places the view.
    TFinally finish([&] {
      if (finished) return;
      FinishLoad({});
      GoToDestinationOrTop(ref.destination, oldName);
    });
    sourceText_ = std::move(text);
    if (OnParseBegin) OnParseBegin(*this, sourceText_);
    if (kind == kKindHtml) StopSound();
    // The picture lies in the document's own directory, against which the
    // document's names are expanded: it is named by its file name alone.
    TDocumentInfo info =
        ReadDocument(kind == kKindImage ? ImageDocumentText(ImageDocumentSource(*path)) : sourceText_, kind);
    // This is set before the normal FinishLoad, so a failure there does not run the finishing
    // steps a second time.
    finished = true;
    FinishLoad(info);
    MarkVisitedLinks();
    GoToDestinationOrTop(ref.destination, oldName);
    paintPanel_->Invalidate();
  }
  if (metaRefreshDelay_ > 0 && OnMetaRefresh) OnMetaRefresh(*this, metaRefreshDelay_, metaRefreshUrl_);
}

void TFolio::ApplyMetaElement(const std::string& httpEq, const std::string& name, const std::string& content) {
  if (OnMeta) OnMeta(*this, httpEq, name, content);
  if (!OnMetaRefresh || !SameText(httpEq, "refresh")) return;
  // The delay is the integer before the first ";". Text that does not parse, or a negative value,
  // is ignored, and 0 becomes 1. Example: "5;URL=next.htm" gives delay 5 and address "next.htm".
  int delay = StrToIntDef(content.substr(0, content.find(';')), -1);
  if (delay < 0) return;
  if (delay == 0) delay = 1;
  // "url=" is found without regard to case, but the address keeps its original case.
  size_t p = LowerCase(content).find("url=");
  metaRefreshUrl_ = p == std::string::npos ? std::string() : content.substr(p + 4);
  metaRefreshDelay_ = delay;
}

// This is ignored during a load. It leaves documentName_ and the history as they are, and it
// empties the image cache only when the viewer created that cache itself.
void TFolio::ClearDocument() {
  if (processing_) return;
  hoverTimer_->SetEnabled(false);
  sectionList_->Clear();
  if (ownsImageCache_) sectionList_->ImageCache->Clear();
  PassDefaults();
  documentBase_.clear();
  defaultTarget_.clear();
  pageTitle_.clear();
  vScrollBar_->SetMax32(0);
  vScrollBar_->Hide();
  vScrollBar_->SetHeight(paintPanel_->Height());
  hScrollBar_->Hide();
  caretIndex_ = 0;
  selectionAnchor_ = -1;
  StopSound();
  Invalidate();
}

}  // namespace html
