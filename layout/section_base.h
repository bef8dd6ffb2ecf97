#pragma once
// The base of every layout object (a section: a vertical stretch of its
// cell) and the cells that hold sections in document order.
//
// Y values are document pixels from the top of the document; document
// heights are added up in 64 bits and kept within the 32-bit range.
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "layout/indent_manager.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/geometry.h"
#include "support/id_names.h"
#include "support/shared_text.h"

namespace html {

class TSectionList;
class TBlock;
class IndentManager;
class TFloatingObj;
class TFormControlObj;
class TUrlTarget;
class SelTextCount;

// Y of a section that has never been laid out.
constexpr int kNotLaidOut = 999999999;
// The DrawTop of a block cell without sections.
constexpr int kEmptyCellDrawTop = 990000;

// Hit-test answer flags.
constexpr int kHitLink = 1;
constexpr int kHitFormControl = 2;
constexpr int kHitTitle = 4;

// A section's layout failed; the cell reports it and drops the section.
class EProcessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every object inside a section that document-wide registries may point
// at: the section itself, nested sections, font runs, images, controls.
using TOwnedObjects = std::unordered_set<const void*>;

class TSectionBase : public TIDObject {
 public:
  explicit TSectionBase(TSectionList* document) : Document(document) {}
  ~TSectionBase() override = default;
  TSectionBase(const TSectionBase&) = delete;
  TSectionBase& operator=(const TSectionBase&) = delete;

  TBlock* OwnerBlock = nullptr;
  TSectionList* Document;
  int NaturalHeight = 0;
  int SectionHeight = 0;
  int StartIndex = 0;
  int IndexCount = 0;
  int ZOrder = 0;
  int TopY = kNotLaidOut;
  int ContentBottom = 0;
  int DrawTop = 0;
  int DrawBottom = 0;
  int ContentTop = 0;

  // ---- the sixteen operations, in their order
  // 1. Y to scroll to when the section is a fragment target.
  int YPosition() const override { return TopY; }
  // 2. A copy for another document root (the printing copy). The default
  // copies NaturalHeight and ZOrder into a section of fixed height.
  virtual std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const;
  // 3. Appends the section's part of the selection to the collector.
  virtual void CopySelection(SelTextCount& collector) { (void)collector; }
  // 4. Lays the section out with its top at Y; consumes document indices
  // from Index, widens MaxWidth to its widest content and answers the
  // height by which the next section moves down. The default is a section
  // of fixed NaturalHeight.
  virtual int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents,
                         int parentHeight, int availHeight, int availWidth, int reserved1, int reserved2, int y);
  // 5. Paints the section; answers the Y where the next section starts.
  virtual int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                           int yRef);
  // 6. What is under the point: kHitLink (urlTarget is set), kHitFormControl
  // (an image button), kHitTitle (title is set).
  virtual int LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                     std::unique_ptr<TUrlTarget>& urlTarget, int y);
  // 7. The inline image or panel under the point and the point relative to it.
  virtual bool ObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj);
  // 8. Document index of the caret position nearest to the point, with the
  // caret's line geometry; -1 when the point is not in the section.
  virtual int CaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX, int y);
  // 9. Document index of the first occurrence at or after From, or -1.
  virtual int SearchForward(int from, const std::u16string& text, bool matchCase);
  // 10. Start of the last occurrence that ends before From, or -1.
  virtual int SearchBackward(int from, const std::u16string& text, bool matchCase);
  // 11. Source index of a document index, or -1.
  virtual int SourceIndexOf(int docIndex);
  // 12. Document index of a source index; Prev chooses the side when it
  // falls between characters; -1 when not in the section.
  virtual int DocIndexOf(int sourceIndex, bool prev);
  // 13. Where the caret for an index is drawn.
  virtual bool PointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x);
  // 14. The character at an index and the section holding it.
  virtual bool CharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj);
  // 15. Narrowest width without overflow and widest useful width.
  virtual void WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth);
  // 16. Adds the section to the document's list of positions.
  virtual void RegisterPosition();

  // Adds this section and everything inside it that registries of the
  // document may point at, so that dropping it can unregister all of it.
  virtual void CollectOwnedObjects(TOwnedObjects& out) const { out.insert(this); }
  // Removes the section and everything inside it from the document's
  // registries (it is being dropped). The default sweeps every registry.
  virtual void RemoveFromDocument();
  // Called by the cell that takes the section in: a text section is
  // finished here. False when the section turns out empty and is dropped.
  virtual bool AcceptIntoCell(int sourceIndex) {
    (void)sourceIndex;
    return true;
  }
  // Absolutely positioned blocks do not extend their cell's content.
  virtual bool IsAbsolutelyPositioned() const { return false; }
  // The document rows the section may paint on, where its last layout put
  // it, so that painting can pass by sections far from the clip.
  virtual void PaintExtent(int64_t& top, int64_t& bottom) const;
};

// An ordered list of sections, owned.
class TCellBasic {
 public:
  explicit TCellBasic(TSectionList* document) : Document(document) {}
  virtual ~TCellBasic() = default;
  TCellBasic(const TCellBasic&) = delete;
  TCellBasic& operator=(const TCellBasic&) = delete;

  TSectionList* Document;
  int CellY = 0;
  IndentManager* Indents = nullptr;
  int StartIndex = 0;
  int IndexCount = 0;
  bool HasBackColor = false;
  plat::TColor BackColor = plat::NoColor;
  int ContentBottom = 0;
  int DrawTop = 0;
  int DrawBottom = 0;
  std::string OwnerTag;
  TBlock* OwnerBlock = nullptr;

  int Count() const { return static_cast<int>(sections_.size()); }
  TSectionBase* Section(int i) const { return sections_.at(static_cast<size_t>(i)).get(); }
  // Appends a section (nothing for none) and makes it the document's. A
  // text section not yet finished is finished here with the source index,
  // and dropped when it turns out empty.
  virtual void AddSection(std::unique_ptr<TSectionBase> section, int sourceIndex);
  // Frees every section.
  void ClearSections() { sections_.clear(); }
  // Copies OwnerTag and a clone of every section into this empty cell.
  void CloneSectionsFrom(const TCellBasic& source);

  // Lays the sections out one below the other from Y; answers the total height.
  virtual int LayoutCell(plat::TCanvas& canvas, int y, int& index, int& maxWidth, int parentHeight, int availHeight,
                         int availWidth);
  virtual void CellWidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth);
  // Paints every section; answers the last section's answer, or Y when empty.
  virtual int PaintCell(plat::TCanvas& canvas, const plat::TRect& clipRect, int limit, int x, int y, int xRef,
                        int yRef);
  virtual int CellLinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                         std::unique_ptr<TUrlTarget>& urlTarget, int y);

  bool CellObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj);
  int CellCaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX, int y);
  int CellSearchForward(int from, const std::u16string& text, bool matchCase);
  int CellSearchBackward(int from, const std::u16string& text, bool matchCase);
  int CellSourceIndexOf(int docIndex);
  int CellDocIndexOf(int sourceIndex, bool prev);
  bool CellPointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x);
  bool CellCharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj);
  void CellCopySelection(SelTextCount& collector);
  void RegisterPositions();
  void CollectOwnedObjects(TOwnedObjects& out) const;

 protected:
  // Hands the sections over, leaving the cell empty: for freeing nested
  // content without recursing once per level.
  std::vector<std::unique_ptr<TSectionBase>> TakeSections() { return std::exchange(sections_, {}); }

  std::vector<std::unique_ptr<TSectionBase>> sections_;
};

// A cell with its own float bookkeeping.
class TCell : public TCellBasic {
 public:
  explicit TCell(TSectionList* document);
  ~TCell() override;
  int PaintY = 0;

  int LayoutCell(plat::TCanvas& canvas, int y, int& index, int& maxWidth, int parentHeight, int availHeight,
                 int availWidth) override;
  int PaintCell(plat::TCanvas& canvas, const plat::TRect& clipRect, int limit, int x, int y, int xRef,
                int yRef) override;

 private:
  IndentManager ownIndents_;
};

// The content cell of a block: laid out by its block, with the float
// manager the block hands it.
class TBlockCell : public TCellBasic {
 public:
  using TCellBasic::TCellBasic;
  int ContentHeight = 0;

  // Set by the owning block: the content is clipped to the block's width.
  bool ClipContent = false;

  int LayoutBlockCell(plat::TCanvas& canvas, int x, int& index, int& maxWidth, int parentHeight, int availHeight,
                      int availWidth, int reserved1, int reserved2, int y);

 private:
  friend class TBlock;  // frees nested blocks' sections through TakeSections
};

// The content cell of a table cell.
class TCellObjCell : public TCell {
 public:
  using TCell::TCell;
  plat::TRect CellRect{};
  TSharedText CellTitle;  // the cell element's, shared with its properties
  std::string CellUrl;
  std::string CellTarget;

  int CellLinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                 std::unique_ptr<TUrlTarget>& urlTarget, int y) override;
};

}  // namespace html
