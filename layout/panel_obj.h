#pragma once
// A panel in a line of text (PANEL, or an OBJECT the application wants a
// panel for): a child window of the paint panel that the application fills
// when the panel is made. The object sizes the window from the given width
// and height and the size the application left it, moves it where a paint
// puts it, and in a printing copy paints its picture instead.
#include <cstdint>
#include <memory>
#include <string>

#include "layout/document_events.h"
#include "layout/floating_obj.h"
#include "platform/controls.h"

namespace plat {
class TCanvas;
}

namespace html {

class TSectionList;
class TFolio;
class TAttributeList;

// Panels one document may hold: each is a window of the paint panel, and
// windows leave their parent one by one. Past it, PANEL markup is read and
// nothing is made.
constexpr size_t kMaxDocumentPanels = 4096;
// Longest side a document may give a panel, or a panel takes in layout.
constexpr int kMaxPanelSide = plat::kMaxBitmapSide;

// The window of a panel.
class TFolioPanel : public plat::TPanel {
 public:
  explicit TFolioPanel(plat::TControl* parent = nullptr) : plat::TPanel(parent) {}

  // Cleared by the application to keep the panel hidden: a paint then
  // leaves the window hidden, and printing skips the panel.
  bool PanelVisible = true;
};

class TPanelObj : public TFloatingObj {
 public:
  // Makes the window (out of sight, 30 x 20, white, framed) in the root's
  // paint panel, applies the attributes, lets the application fill it
  // (OnPanelCreate, unless `forObject`: the object reader raises its own
  // event) and joins the root's Panels with the size the window then has.
  TPanelObj(TSectionList* document, bool forObject, const TAttributeList& attributes, int charPos);
  // Raises OnPanelDestroy (for a panel of a document), frees the window and
  // leaves the root's Panels.
  ~TPanelObj() override;
  TPanelObj(const TPanelObj&) = delete;
  TPanelObj& operator=(const TPanelObj&) = delete;

  // The copy for a printing copy of the document (`document`): a hidden
  // window of its own with the source window's bounds and colour; its
  // picture comes from the source's window and the viewer's OnPanelPrint
  // handler as they are now.
  static std::unique_ptr<TPanelObj> CreateClone(TSectionList* document, const TPanelObj& source);
  // CreateClone, as the section list's copy asks every object.
  std::unique_ptr<TFloatingObj> CloneFor(TSectionList* document) const override {
    return CreateClone(document, *this);
  }

  // OuterWidth and OuterHeight from the given sizes (pixels or per cent of
  // the available width and height) and the natural size; the window of a
  // document's panel takes the size.
  void SizeObject(TSectionList* document, plat::TCanvas& canvas, TFontObj* fontRun, int availWidth,
                  int availHeight) override;
  // The paint put the panel at canvas (x, y): the window moves there and
  // shows when PanelVisible, or, in a printing copy, the picture is printed.
  void PlacePanel(plat::TCanvas& canvas, int x, int y) override;
  // Prints the panel at (x, y) in a printing copy: the application's
  // picture of the source window when it handles OnPanelPrint, otherwise a
  // framed box in the panel's colour with the alternative text.
  void PrintPanel(plat::TCanvas& canvas, int x, int y);

  TSectionList* Document = nullptr;  // none in a printing copy
  int32_t NaturalWidth = 0;
  int32_t NaturalHeight = 0;
  std::unique_ptr<TFolioPanel> Panel;
  TFolioPanel* SourcePanel = nullptr;  // printing copy: the source document's window
  TFolio* Viewer = nullptr;            // printing copy: the sender for PrintHandler
  TPanelPrintEvent PrintHandler;       // printing copy: the viewer's OnPanelPrint
  bool IsPrintCopy = false;
  // The paint that placed the panel last (cleared when the view scrolls).
  bool Painted = false;
  // The NAME, TYPE and SRC texts as written.
  std::string PanelName;
  std::string PanelType;
  std::string PanelSrc;

 private:
  TPanelObj() = default;
};

}  // namespace html
