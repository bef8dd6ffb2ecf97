// Text sections: painting their lines on screen and on pages: text in the
// fonts and colours of its runs, the selection, inline images, panels and
// form controls at their places, the boxes of inline elements, the frame
// of a focused link and the dummy caret.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "layout/block.h"
#include "layout/box_border.h"
#include "layout/image_obj.h"
#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/controls.h"
#include "platform/numeric.h"
#include "support/text_helpers.h"

namespace html {

using plat::ClampToInt;

namespace {

// Sections and lines this far outside the clip rectangle are still painted.
constexpr int kClipMargin = 40;
// Light text printed without backgrounds becomes this palette-relative grey.
constexpr plat::TColor kPrintedLightText = static_cast<plat::TColor>(0x02A0A0A0);
constexpr int kMaxSelectionRun = 32000;
// Canvas coordinates stay well inside the int range.
constexpr int64_t kCoordLimit = int64_t{1} << 29;

int Coord(int64_t v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); }

int NonNegative(int32_t v) { return std::max(v, 0); }

// One piece of a line as the recording walk meets it: its characters
// [From, To), the x where it begins (XBefore) and where it is painted
// (Left, an object's left spacing added), and its vertical extent in
// document y when it has one.
struct TBoxPiece {
  int From = 0, To = 0;
  int64_t XBefore = 0, Left = 0;
  bool HasExtent = false;
  int64_t Top = 0, Bottom = 0;
  bool IsObject = false;
  int64_t ObjectWidth = 0;
};

// Records the rectangles of a line's inline boxes. The walk cuts its text
// pieces at every box edge (NextEdge) and notes each piece once; at the
// end each box takes its edges from the pieces at its first and end
// positions and its extent from the run of pieces inside it (a range
// query), so the cost grows with pieces plus boxes, never with their
// product, whichever way the boxes nest. The two halves of a surrogate
// pair are one piece: an edge that falls between them (an element that
// starts or ends at a supplementary character maps to its second half)
// stands before the pair.
class TBoxRecorder {
 public:
  explicit TBoxRecorder(std::vector<BorderRec>& boxes) : boxes_(boxes), dropped_(boxes.size(), false) {
    starts_.reserve(boxes.size());
    ends_.reserve(boxes.size());
    byStart_.reserve(boxes.size());
    for (size_t k = 0; k < boxes.size(); ++k) {
      starts_.push_back(boxes[k].StartPos);
      ends_.push_back(boxes[k].EndPos);
      byStart_.push_back(k);
    }
    std::sort(starts_.begin(), starts_.end());
    std::sort(ends_.begin(), ends_.end());
    std::stable_sort(byStart_.begin(), byStart_.end(),
                     [&](size_t a, size_t b) { return boxes[a].StartPos < boxes[b].StartPos; });
  }

  // `pieceEnd` cut at the first box edge after `i` (`i` grows from call to call).
  int NextEdge(int i, int pieceEnd) {
    while (nextStart_ < starts_.size() && starts_[nextStart_] <= i) ++nextStart_;
    while (nextEnd_ < ends_.size() && ends_[nextEnd_] <= i) ++nextEnd_;
    if (nextStart_ < starts_.size()) pieceEnd = std::min(pieceEnd, starts_[nextStart_]);
    if (nextEnd_ < ends_.size()) pieceEnd = std::min(pieceEnd, ends_[nextEnd_]);
    return pieceEnd;
  }

  // A box of the float at `i` alone has nothing to frame on the line.
  void DropFloatBoxes(int i) {
    while (nextDrop_ < byStart_.size() && boxes_[byStart_[nextDrop_]].StartPos < i) ++nextDrop_;
    for (size_t k = nextDrop_; k < byStart_.size() && boxes_[byStart_[k]].StartPos == i; ++k)
      if (boxes_[byStart_[k]].EndPos == i + 1) dropped_[byStart_[k]] = true;
  }

  void Piece(const TBoxPiece& p) { pieces_.push_back(p); }

  // Sets each box's rectangle. A box takes its left edge (and, for an
  // object alone in it, its right edge) from the piece holding its first
  // position; its right edge from the piece that starts at (or holds) its
  // end, else the line's final x; its top and bottom from the piece at its
  // start and the pieces after it that end within it, else the text's.
  // Dropped boxes leave the line.
  void Finish(int64_t finalX, int64_t textTop, int64_t textBottom) {
    const size_t n = pieces_.size();
    std::vector<int> from(n), to(n);
    std::vector<int32_t> extents(n + 1, 0);  // pieces with an extent before each piece
    // A tree of the pieces' tops (minimum) and bottoms (maximum); leaves from n.
    std::vector<int64_t> top(2 * n, INT64_MAX), bottom(2 * n, INT64_MIN);
    for (size_t k = 0; k < n; ++k) {
      const TBoxPiece& p = pieces_[k];
      from[k] = p.From;
      to[k] = p.To;
      extents[k + 1] = extents[k] + (p.HasExtent ? 1 : 0);
      if (p.HasExtent) {
        top[n + k] = p.Top;
        bottom[n + k] = p.Bottom;
      }
    }
    for (size_t k = n; k-- > 1;) {
      top[k] = std::min(top[2 * k], top[2 * k + 1]);
      bottom[k] = std::max(bottom[2 * k], bottom[2 * k + 1]);
    }

    for (size_t k = 0; k < boxes_.size(); ++k) {
      if (dropped_[k]) continue;
      BorderRec& b = boxes_[k];
      bool hasRight = false, hasExtent = false;
      int64_t boxTop = INT64_MAX, boxBottom = INT64_MIN;
      // The pieces that start after the box's first position.
      const size_t inside = static_cast<size_t>(std::upper_bound(from.begin(), from.end(), b.StartPos) - from.begin());
      if (inside > 0 && b.StartPos < to[inside - 1]) {
        const TBoxPiece& p = pieces_[inside - 1];
        b.Box.Left = Coord(p.Left);
        if (p.HasExtent) {
          boxTop = p.Top;
          boxBottom = p.Bottom;
          hasExtent = true;
        }
        if (p.IsObject && p.From == b.StartPos && b.EndPos == b.StartPos + 1) {
          b.Box.Right = Coord(p.Left + p.ObjectWidth);
          hasRight = true;
        }
      }
      // ...and end within it.
      const size_t past = static_cast<size_t>(std::upper_bound(to.begin(), to.end(), b.EndPos) - to.begin());
      if (inside < past && extents[past] > extents[inside]) {
        for (size_t l = inside + n, r = past + n; l < r; l >>= 1, r >>= 1) {
          if (l & 1) {
            boxTop = std::min(boxTop, top[l]);
            boxBottom = std::max(boxBottom, bottom[l++]);
          }
          if (r & 1) {
            boxTop = std::min(boxTop, top[--r]);
            boxBottom = std::max(boxBottom, bottom[r]);
          }
        }
        hasExtent = true;
      }
      if (!hasRight && b.StartPos < b.EndPos) {
        // The piece that starts at the box's end, or the one its end
        // falls into.
        const size_t at = static_cast<size_t>(std::lower_bound(from.begin(), from.end(), b.EndPos) - from.begin());
        const size_t edge = at < n && from[at] == b.EndPos ? at : at > 0 && b.EndPos < to[at - 1] ? at - 1 : n;
        if (edge < n) {
          b.Box.Right = Coord(pieces_[edge].XBefore);
          hasRight = true;
        }
      }
      if (!hasRight) b.Box.Right = Coord(finalX);
      if (hasExtent) {
        b.Box.Top = Coord(boxTop);
        b.Box.Bottom = Coord(boxBottom);
      } else {
        b.Box.Top = ClampToInt(textTop);
        b.Box.Bottom = ClampToInt(textBottom);
      }
    }
    size_t kept = 0;
    for (size_t k = 0; k < boxes_.size(); ++k)
      if (!dropped_[k]) boxes_[kept++] = boxes_[k];
    boxes_.resize(kept);
  }

 private:
  std::vector<BorderRec>& boxes_;
  std::vector<int32_t> starts_, ends_;  // every box's first and end positions, sorted
  size_t nextStart_ = 0, nextEnd_ = 0;
  std::vector<size_t> byStart_;  // the boxes in order of their first positions
  size_t nextDrop_ = 0;
  std::vector<bool> dropped_;
  std::vector<TBoxPiece> pieces_;
};

}  // namespace

// What a walk along one line carries: where the line is, where the
// pieces have got to, and whether it paints or only records box extents.
struct TSection::LineWalk {
  plat::TCanvas& canvas;
  LineRec& line;
  int64_t textBottom;  // document y of the bottom of the line's text
  int64_t lineTop;     // document y of the top of the line
  int cellX;
  int64_t scroll;
  IndentManager* indents;
  bool lastLine;
  bool record;
  int64_t x = 0;  // canvas x of the next piece
};

int TSection::GapsBetween(int from, int to) const {
  int n = 0;
  for (int i = std::max(from, 0); i < to && i < Length(); ++i) {
    const char16_t c = SectionText[static_cast<size_t>(i)];
    n += (c == u' ' || c == kNoBreakSpace) ? 1 : 0;
  }
  return n;
}

bool TSection::InSelection(int pos, int& count) const {
  count = kMaxSelectionRun;
  if (!Document || Document->IsPrintCopy) return false;
  const int64_t s = int64_t{Document->SelStart} - StartIndex, e = int64_t{Document->SelEnd} - StartIndex;
  if (e < s || (e == s && !Document->ShowDummyCaret)) return false;
  if (pos >= s && pos < e) {
    count = static_cast<int>(std::min<int64_t>(e - pos, kMaxSelectionRun));
    return true;
  }
  if (pos < s) count = static_cast<int>(std::min<int64_t>(s - pos, kMaxSelectionRun));
  return false;
}

void TSection::JustifyPiece(plat::TCanvas& canvas, const LineRec& line, int gapsBefore) const {
  if (Justify == 4 && line.JustifyGaps > 0)
    canvas.SetTextJustification(line.JustifyExtra, line.JustifyGaps, gapsBefore);
  else
    canvas.SetTextJustification(0, 0);
}

int TSection::PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int,
                           int) {
  const int answer = ClampToInt(int64_t{ContentTop} + NaturalHeight);
  if (IndexCount <= 0 || Lines.empty()) return answer;
  const int64_t scroll = Document ? Document->ScrollTop : 0;
  if (int64_t{ContentTop} + SectionHeight - scroll + kClipMargin < clipRect.Top ||
      int64_t{ContentTop} - scroll - kClipMargin >= clipRect.Bottom)
    return answer;
  plat::TCanvasStateSaver saved(canvas);
  canvas.SetTextAlign(plat::TA_BASELINE);
  const bool printing = Document && Document->IsPrinting;
  if (!printing) {
    // On screen: the lines from the first that reaches the clip's top (less
    // the margin) up to the first whose top is the margin below its bottom.
    if (lineTops_.Size() != Lines.size() || !Lines.back().TopsIndexed) IndexLineTops();
    const int64_t top = ContentTop;
    const size_t stop = lineTops_.NextAbove(0, int64_t{clipRect.Bottom} + scroll + kClipMargin - 1 - top);
    const int64_t reach = int64_t{clipRect.Top} + scroll - kClipMargin - 1 - top;
    for (size_t k = lineReaches_.NextAbove(0, reach); k < stop; k = lineReaches_.NextAbove(k + 1, reach)) {
      PaintLine(canvas, Lines[k], top + lineTops_.Value(k), x, indents, k + 1 == Lines.size());
      if (Document) Document->NothingPrintedYet = false;
    }
    return answer;
  }
  // On pages every line meets the page rules in turn.
  int64_t y = ContentTop;
  for (size_t k = 0; k < Lines.size(); ++k) {
    LineRec& line = Lines[k];
    const int64_t bottom = y + line.FullHeight;
    bool paint;
    if (bottom > Document->PageLimitY) {
      paint = line.FullHeight >= clipRect.Height() || Document->PageBreakPending ||
              (OwnerBlock && OwnerBlock->IsAbsolutelyPositioned());
      if (!paint) {
        // The line begins the next page, and so do the lines after it.
        if (y < Document->PageLimitY) Document->PageLimitY = ClampToInt(y);
        break;
      }
    } else {
      paint = int64_t{clipRect.Top} + scroll < bottom - 1;
    }
    if (paint) {
      PaintLine(canvas, line, y, x, indents, k + 1 == Lines.size());
      Document->NothingPrintedYet = false;
    }
    y += line.TextHeight();
  }
  return answer;
}

void TSection::IndexLineTops() {
  std::vector<int64_t> tops(Lines.size()), reaches(Lines.size());
  int64_t y = 0;
  for (size_t k = 0; k < Lines.size(); ++k) {
    LineRec& line = Lines[k];
    tops[k] = y;
    reaches[k] = y + line.FullHeight;
    y += line.TextHeight();
    line.TopsIndexed = true;
  }
  lineTops_.Assign(tops);
  lineReaches_.Assign(reaches);
}

void TSection::PaintLine(plat::TCanvas& canvas, LineRec& line, int64_t top, int cellX, IndentManager* indents,
                         bool lastLine) {
  const int64_t scroll = Document ? Document->ScrollTop : 0;
  LineWalk walk{canvas, line, top + line.GapAbove + line.LineFontHeight, top, cellX, scroll, indents, lastLine,
                false};
  const int64_t lineX = int64_t{cellX} + line.IndentX;
  if (line.NeedsInlineBoxes) {
    line.NeedsInlineBoxes = false;
    BuildInlineBoxes(line);
    if (!line.InlineBoxes.empty()) {
      line.FirstPaintX = Coord(lineX);
      LineWalk measure = walk;
      measure.record = true;
      WalkLine(measure);
    }
  }
  PaintInlineBoxes(canvas, line, lineX, scroll);
  WalkLine(walk);
}

void TSection::BuildInlineBoxes(LineRec& line) {
  line.InlineBoxes.clear();
  if (!Document || line.CharCount <= 0) return;
  TInlineList& list = Document->InlineList;
  const int64_t lineStart = int64_t{StartIndex} + line.FirstChar, lineEnd = lineStart + line.CharCount;
  list.ForEachMeeting(lineStart, lineEnd, [&](size_t k) {
    const int64_t s = list.StartOf(k), e = list.EndOf(k);
    BorderRec b;
    b.OpensBefore = s < lineStart;
    b.ContinuesAfter = e > lineEnd;
    b.StartPos = static_cast<int32_t>(std::max(s, lineStart) - StartIndex);
    b.EndPos = static_cast<int32_t>(std::min(e, lineEnd) - StartIndex);
    b.BoxData = list[k]->Box;
    b.BackColor = b.BoxData[piBackgroundColor];
    line.InlineBoxes.push_back(b);
  });
}

void TSection::PaintInlineBoxes(plat::TCanvas& canvas, const LineRec& line, int64_t lineX, int64_t scroll) {
  const int64_t dx = lineX - line.FirstPaintX;
  const bool printing = Document && Document->IsPrinting;
  for (const BorderRec& b : line.InlineBoxes) {
    const BoxLengths& d = b.BoxData;
    const plat::TRect content{Coord(b.Box.Left + dx), Coord(b.Box.Top - scroll), Coord(b.Box.Right + dx),
                              Coord(b.Box.Bottom - scroll)};
    if (b.BackColor != NoColor) canvas.FillRect(content, b.BackColor);
    const plat::TRect inner{Coord(int64_t{content.Left} - NonNegative(d[piPaddingLeft])),
                            Coord(int64_t{content.Top} - NonNegative(d[piPaddingTop])),
                            Coord(int64_t{content.Right} + NonNegative(d[piPaddingRight])),
                            Coord(int64_t{content.Bottom} + NonNegative(d[piPaddingBottom]))};
    auto styleOf = [&](int prop, bool omitted) {
      return omitted ? BorderNone : static_cast<BorderKind>(std::clamp(d[prop], 0, int{BorderDouble}));
    };
    const BorderKind left = styleOf(piBorderLeftStyle, b.OpensBefore), top = styleOf(piBorderTopStyle, false),
                     right = styleOf(piBorderRightStyle, b.ContinuesAfter),
                     bottom = styleOf(piBorderBottomStyle, false);
    auto width = [](BorderKind style, int32_t w) { return style == BorderNone ? 0 : NonNegative(w); };
    const plat::TRect outer{Coord(int64_t{inner.Left} - width(left, d[piBorderLeftWidth])),
                            Coord(int64_t{inner.Top} - width(top, d[piBorderTopWidth])),
                            Coord(int64_t{inner.Right} + width(right, d[piBorderRightWidth])),
                            Coord(int64_t{inner.Bottom} + width(bottom, d[piBorderBottomWidth]))};
    if (outer == inner) continue;
    DrawBoxBorder(canvas, outer, inner, printing, b.BackColor, PackBorderStyles(left, top, right, bottom),
                  {d[piBorderLeftColor], d[piBorderTopColor], d[piBorderRightColor], d[piBorderBottomColor]});
  }
}

void TSection::WalkLine(LineWalk& w) {
  plat::TCanvas& canvas = w.canvas;
  LineRec& line = w.line;
  const char16_t* t = SectionText.data();
  const int first = std::clamp(line.FirstChar, 0, Length());
  const int end = static_cast<int>(std::min<int64_t>(int64_t{first} + std::max(line.CharCount, 0), Length()));
  const int64_t y = w.textBottom;
  const int64_t textTop = y - line.LineFontHeight;
  const int64_t baseline = y - line.LineDescent;  // document y
  const bool record = w.record;
  const bool printing = Document && Document->IsPrinting;
  const bool printCopy = Document && Document->IsPrintCopy;
  w.x = int64_t{w.cellX} + line.IndentX;
  if (!record) {
    line.PaintedTop = ClampToInt(textTop);
    line.PaintedX = Coord(w.x);
  }

  // The recording walk notes its pieces for the boxes.
  std::optional<TBoxRecorder> boxes;
  if (record) boxes.emplace(line.InlineBoxes);

  // The dummy caret: with no selection, before the piece at the caret.
  int64_t caret = -1;
  if (!record && !printCopy && Document && Document->ShowDummyCaret && Document->SelStart == Document->SelEnd)
    caret = int64_t{Document->SelStart} - StartIndex;
  auto drawCaret = [&](int pos) {
    int ri = 0;
    TFontObj* run = Fonts.RunAt(std::min(pos, Length() - 1), ri);
    if (!run) return;
    const int x = Coord(w.x), bottom = Coord(y - w.scroll);
    canvas.Pen() = plat::TPen{};
    canvas.Pen().Color = run->RunFont->Color;
    canvas.Brush() = plat::TBrush{plat::clWhite, plat::TBrushStyle::bsSolid};
    canvas.Rectangle(x, Coord(int64_t{bottom} - run->FontHeight), x + 1, bottom);
  };

  int gapsBefore = 0;
  bool onlyFloats = true;  // nothing but floats so far on the line
  const bool preClip = Preformatted && w.indents && !(OwnerBlock && OwnerBlock->ClipContent);
  for (int i = first; i < end;) {
    const char16_t c = t[i];
    if (caret == i) drawCaret(i);
    int ri = 0;
    TFontObj* run = Fonts.RunAt(i, ri);
    TFloatingObj* obj = c == kImageChar ? Images.FindObject(i) : nullptr;
    TFormControlObj* ctl = c == kFormControlChar ? InlineControls.FindControl(i) : nullptr;
    if (obj) {
      TImageObj* img = dynamic_cast<TImageObj*>(obj);
      const int64_t h = obj->OuterHeight, vt = obj->VSpaceTop, vb = obj->VSpaceBottom;
      if (obj->IsFloating()) {
        const int64_t top = onlyFloats ? w.lineTop : y;
        // FloatX is in column coordinates (the content's own indent
        // included); the float manager's left edge is the column's x.
        const int64_t fx = int64_t{w.indents ? w.indents->LeftEdge : w.cellX} + obj->FloatX;
        if (record) {
          boxes->DropFloatBoxes(i);
          boxes->Piece({i, i + 1, w.x, w.x, false, 0, 0, false, 0});
        } else if (img) {
          if (Document) Document->DrawList.push_back({img, &canvas, Coord(fx), ClampToInt(top), ClampToInt(baseline), run});
        } else {
          obj->PlacePanel(canvas, Coord(fx), Coord(top + vt - w.scroll));
        }
      } else {
        const int64_t left = w.x + obj->HSpaceLeft;
        int64_t top = 0, bottom = 0;
        bool hasExtent = true;
        if (img) {
          switch (obj->ObjectAlign) {
            case AlignTop:
              top = textTop + vt;
              break;
            case AlignMiddle:
              top = y - line.LineDescent + (run ? run->Descent - run->TextHeight / 2 : 0) - (h + vb - vt) / 2;
              break;
            case AlignBaseline:
            case AlignBottom:
              top = y - line.LineDescent - vb - h;
              break;
            default:
              hasExtent = false;
              break;
          }
        } else {
          switch (obj->ObjectAlign) {
            case AlignTop:
              top = w.lineTop + vt;
              break;
            case AlignMiddle:
              top = y - (run ? run->TextHeight / 2 : 0) - (h + vb - vt) / 2;
              break;
            default:
              top = y - h - line.LineDescent - vb;
              break;
          }
        }
        bottom = top + h;
        if (record) {
          boxes->Piece({i, i + 1, w.x, left, hasExtent, top, bottom, true, obj->OuterWidth});
        } else if (img) {
          canvas.SetTextJustification(0, 0);
          img->InPositionedBlock = OwnerBlock && OwnerBlock->Positioning != PlaceStatic;
          img->Draw(canvas, Coord(left), run, ClampToInt(baseline), ClampToInt(textTop));
        } else {
          obj->PlacePanel(canvas, Coord(left), Coord(top - w.scroll));
        }
        w.x += obj->SpacedWidth();
        onlyFloats = false;
      }
      ++i;
      continue;
    }
    if (ctl) {
      const int64_t h = ctl->Height();
      int64_t top;
      switch (ctl->ObjectAlign) {
        case AlignTop:
          top = textTop + ctl->VSpaceTop;
          break;
        case AlignMiddle:
          top = y - (int64_t{line.LineFontHeight} + h) / 2;
          break;
        case AlignBaseline:
          top = y - h - ctl->VSpaceBottom - line.LineDescent;
          break;
        default:
          top = y - h - ctl->VSpaceBottom;
          break;
      }
      const TControlKind kind = ctl->ControlKind();
      if (kind == TControlKind::RadioButton) top += 2;
      if (kind == TControlKind::CheckBox) top += 1;
      const int64_t left = w.x + ctl->HSpaceLeft;
      if (record) {
        boxes->Piece({i, i + 1, w.x, left, true, top, top + h, true, ctl->Width()});
      } else {
        ctl->Painted = true;
        const int cx = Coord(left), cy = Coord(top - w.scroll);
        if (printCopy) {
          ctl->DrawPrinted(canvas, cx, cy);
        } else {
          if (plat::TControl* control = ctl->TheControl()) {
            if (kind == TControlKind::RadioButton) {
              const TCellBasic* cell = ctl->BackgroundCell();
              control->SetColor(cell && cell->HasBackColor ? cell->BackColor
                                : Document                  ? Document->Background
                                                            : plat::clBtnFace);
            }
            control->SetBounds(cx, cy, control->Width(), control->Height());
            control->Show();
          }
          if (ctl->Focused && (kind == TControlKind::RadioButton || kind == TControlKind::CheckBox)) {
            const bool wide = plat::Screen().PixelsPerInch > 100;
            plat::TRect r;
            if (kind == TControlKind::CheckBox)
              r = {cx - 3, cy - 3, cx + 16, cy + 16};
            else if (wide)
              r = {cx - 2, cy - 2, cx + 18, cy + 18};
            else
              r = {cx - 3, cy - 2, cx + 16, cy + 16};
            canvas.DrawFocusRect(r);
          }
        }
      }
      w.x += ctl->SpacedWidth();
      onlyFloats = false;
      ++i;
      continue;
    }

    // A text piece: to the end of its run, the next object, the next
    // change of selection, the line's end and, when recording, the next
    // edge of a box.
    int pieceEnd = end;
    run = TextPiece(canvas, i, end, pieceEnd);
    bool selected = false;
    if (!record) {
      int count = 0;
      selected = InSelection(i, count);
      pieceEnd = static_cast<int>(std::min<int64_t>(pieceEnd, int64_t{i} + std::max(count, 1)));
    } else if (const int edge = boxes->NextEdge(i, pieceEnd); edge < pieceEnd) {
      pieceEnd = edge;
      // An edge between the halves of a pair cuts before the pair.
      if (pieceEnd - 1 > i && IsLowSurrogate(t[pieceEnd]) && IsHighSurrogate(t[pieceEnd - 1])) --pieceEnd;
    }
    if (pieceEnd < end && IsLowSurrogate(t[pieceEnd]) && IsHighSurrogate(t[pieceEnd - 1])) ++pieceEnd;
    const bool lastPiece = pieceEnd == end;
    int drawEnd = pieceEnd;
    if (lastPiece && (t[drawEnd - 1] == u' ' || t[drawEnd - 1] == kBreakChar)) --drawEnd;
    const bool hyphen = lastPiece && line.EndsWithSoftHyphen;
    JustifyPiece(canvas, line, gapsBefore);
    const std::u16string_view text(t + i, static_cast<size_t>(drawEnd - i));
    const int textWidth = text.empty() ? 0 : TextWidth(canvas, text);
    const int hyphenWidth = hyphen ? TextWidth(canvas, u"-") : 0;
    const int64_t left = w.x, right = w.x + textWidth + hyphenWidth;
    if (record) {
      const int64_t bottom = y - line.LineDescent + run->Descent;
      boxes->Piece({i, pieceEnd, w.x, left, true, bottom - run->FontHeight + 1, bottom, false, 0});
    } else {
      const TMyFont& font = *run->RunFont;
      plat::TColor color = font.Color;
      if (printing) {
        const int colors = canvas.GetDeviceCaps(plat::NUMCOLORS);  // -1: more than a palette holds
        if (Document->PrintMonochromeBlack && colors > 0 && colors < 3 && plat::ColorToRGB(color) != 0xFFFFFF)
          color = plat::clBlack;
        if (!Document->PrintTableBackground && (plat::ColorToRGB(color) & 0xE0E0) == 0xE0E0) color = kPrintedLightText;
      }
      if (selected) {
        canvas.SetBkMode(plat::OPAQUE);
        canvas.SetBkColor(color);
        canvas.SetTextColor(font.BackColor != NoColor
                                ? font.BackColor
                                : static_cast<plat::TColor>(plat::ColorToRGB(color) ^ 0xFFFFFF));
      } else if (font.BackColor == NoColor) {
        canvas.SetBkMode(plat::TRANSPARENT);
        canvas.SetTextColor(color);
      } else {
        canvas.SetBkMode(plat::OPAQUE);
        canvas.SetBkColor(font.BackColor);
        canvas.SetTextColor(color);
      }
      int64_t drawY = baseline - w.scroll;
      if (run->Script == 9) drawY -= run->FontHeight / 3;
      if (run->Script == 8) drawY += run->Descent / 2 + 1;
      auto draw = [&](int64_t x, std::u16string_view s) {
        if (s.empty()) return;
        if (preClip) {
          const plat::TRect clip{w.indents->LeftEdge, Coord(w.lineTop - w.scroll),
                                 Coord(int64_t{w.cellX} + w.indents->Limit), Coord(y + 1 - w.scroll)};
          canvas.ExtTextOutW(Coord(x), Coord(drawY), plat::ETO_CLIPPED, &clip, s);
        } else {
          canvas.TextOut(Coord(x), Coord(drawY), s);
        }
      };
      draw(left, text);
      if (hyphen) draw(left + textWidth, u"-");
      if (run->Focused) {
        canvas.SetTextColor(plat::clBlack);
        canvas.DrawFocusRect({Coord(left), Coord(drawY + run->Descent - run->FontHeight), Coord(right + 1),
                              Coord(drawY + run->Descent)});
      }
    }
    w.x = right;
    gapsBefore += GapsBetween(i, pieceEnd);
    onlyFloats = false;
    i = pieceEnd;
  }
  canvas.SetTextJustification(0, 0);
  // The caret at the very end of the document follows the last line.
  if (caret >= 0 && w.lastLine && caret >= Length() && Document && Document->SelStart >= Document->IndexCount &&
      Length() > 0)
    drawCaret(Length() - 1);
  if (record) boxes->Finish(w.x, textTop, y);
}

}  // namespace html
