// Text sections: what lies under a point (links, titles, images), where
// the caret goes for a point and is drawn for an index, the text of the
// selection, and text search. Points use the positions the last paint
// recorded, so the answers match what is on the screen; widths along a
// line are measured as painting advances.
#include <algorithm>
#include <string>

#include "images/image_map.h"
#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/numeric.h"
#include "support/sel_text.h"
#include "support/text_helpers.h"
#include "support/url_target.h"

namespace html {

using plat::ClampToInt;

namespace {

// Puts the canvas justification back as it was when the scope ends,
// whichever way it ends.
class TJustifyRestore {
 public:
  // Takes the canvas's break extra, break count and break-before values at construction, so that
  // whatever the code in the scope sets on the canvas is undone.
  explicit TJustifyRestore(plat::TCanvas& canvas)
      : canvas_(canvas),
        extra_(canvas.State().BreakExtra),
        count_(canvas.State().BreakCount),
        before_(canvas.State().BreakBefore) {}
  // The destructor runs on every exit path, including the early return when CountBefore finds its
  // answer in the cache.
  ~TJustifyRestore() { canvas_.SetTextJustification(extra_, count_, before_); }
  // Copying is disabled so that only one object writes back each saved state.
  TJustifyRestore(const TJustifyRestore&) = delete;
  TJustifyRestore& operator=(const TJustifyRestore&) = delete;

  int Extra() const { return extra_; }
  int Count() const { return count_; }
  int Before() const { return before_; }

 private:
  plat::TCanvas& canvas_;
  int extra_, count_, before_;
};

// Sets a line's justification on the canvas for measuring from the line's
// start, and puts back what was set before when the scope ends.
class TLineJustifyScope {
 public:
  // When the line is not justified, justification is turned off, not left as it was, so widths
  // measured from the line's start use no leftover extra spacing.
  TLineJustifyScope(plat::TCanvas& canvas, bool justified, const LineRec& line) : restore_(canvas) {
    if (justified)
      canvas.SetTextJustification(line.JustifyExtra, line.JustifyGaps);
    else
      canvas.SetTextJustification(0, 0);
  }

 private:
  TJustifyRestore restore_;
};

}  // namespace

// Sums the widths of the first `count` characters of `line`. Objects add their ObjectAdvance. Each
// text piece is measured in its run's font, with justification set for that piece. A count of 0 or
// below returns 0.
int64_t TSection::LineAdvance(plat::TCanvas& canvas, const LineRec& line, int count) {
  // JustifyPiece changes the canvas for each piece, so the caller's settings are put back when the
  // method returns.
  TJustifyRestore restore(canvas);  // the pieces set their own
  const char16_t* t = SectionText.data();
  const int first = std::clamp(line.FirstChar, 0, Length());
  // The end is the smallest of first+count, first+CharCount and the section length. The sums are
  // done in 64 bits so a large count cannot overflow.
  const int end = static_cast<int>(
      std::min<int64_t>({int64_t{first} + std::max(count, 0), int64_t{first} + std::max(line.CharCount, 0), Length()}));
  int64_t sum = 0;
  int gapsBefore = 0;
  for (int i = first; i < end;) {
    if (IsObjectChar(t[i])) {
      sum += ObjectAdvance(i);
      ++i;
      continue;
    }
    int pieceEnd = end;
    // TextPiece selects the run's font on the canvas. It ends the piece at the next run, image or
    // control, so each width below is taken in a single font.
    TextPiece(canvas, i, end, pieceEnd);
    // JustifyPiece is given the number of gaps in this line's earlier pieces, so the spread
    // continues across font changes.
    JustifyPiece(canvas, line, gapsBefore);
    sum += TextWidth(canvas, t + i, pieceEnd - i);
    gapsBefore += GapsBetween(i, pieceEnd);
    i = pieceEnd;
  }
  return sum;
}

// Returns how many characters from lineStart, up to `count`, lie wholly left of pixelX. The caller
// must already have set the line's justification on the canvas. One cached answer is kept, keyed
// on every input plus the layout cycle and that justification. Example: lineStart 5, length 8 and
// count 10 give a count of 3.
int TSection::CountBefore(plat::TCanvas& canvas, int pixelX, int count, int lineStart) {
  const int n = Length();
  lineStart = std::clamp(lineStart, 0, n);
  count = std::clamp(count, 0, n - lineStart);
  TJustifyRestore restore(canvas);  // the pieces set their own
  // The justification is part of the cache key because the same pixel falls on different
  // characters when gaps are widened.
  const int extra = restore.Extra(), gaps = restore.Count(), before = restore.Before();
  const int cycle = Document ? Document->LayoutCycle : 0;
  CountBeforeCache& cache = countCache_;
  if (cache.Valid && cache.PixelX == pixelX && cache.LineStart == lineStart && cache.Count == count &&
      cache.Cycle == cycle && cache.Extra == extra && cache.Gaps == gaps && cache.Before == before)
    return cache.Answer;

  const char16_t* t = SectionText.data();
  const int end = lineStart + count;
  int64_t used = 0;
  int answer = 0;
  // The count of gaps passed so far starts from the canvas's break-before value, not from zero.
  int gapsBefore = before;
  for (int i = lineStart; i < end;) {
    if (IsObjectChar(t[i])) {
      used += ObjectAdvance(i);
      // An object counts only if pixelX reaches its right edge. Example: used 0, object 20 wide
      // and pixelX 15 give used 20; 15 < 20, so the loop stops without counting it.
      if (pixelX < used) break;
      ++answer;
      ++i;
      continue;
    }
    int pieceEnd = end;
    TextPiece(canvas, i, end, pieceEnd);
    // Justification is set again for each piece because TextPiece may have changed the font. The
    // gaps already passed keep the spacing consistent.
    if (gaps > 0) canvas.SetTextJustification(extra, gaps, gapsBefore);
    int width = 0;
    const int fit = FitText(canvas, t + i, pieceEnd - i, ClampToInt(int64_t{pixelX} - used), width);
    answer += fit;
    used += width;
    // The loop goes on to the next piece only when this whole piece fit. A partial fit or an empty
    // fit ends the count.
    if (fit == 0 || i + fit < pieceEnd) break;
    gapsBefore += GapsBetween(i, pieceEnd);
    i = pieceEnd;
  }
  cache = {true, pixelX, lineStart, count, cycle, extra, gaps, before, answer};
  return answer;
}

// Returns kHit* flags for the point and fills title, formControl or urlTarget to match. An image
// under the point is checked before any text, and HoverImage and HoverLink on the document are
// updated.
int TSection::LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                     std::unique_ptr<TUrlTarget>& urlTarget, int y) {
  // 1. An image under the point decides.
  int relX = 0, relY = 0, charPos = 0;
  TImageObj* img = nullptr;
  const TMapItem* map = nullptr;
  bool inMap = false, isMap = false;
  // ImageAtPoint fills relY before relX, the reverse of this method's x, y order.
  if (!Images.Empty() && Images.ImageAtPoint(x, y, img, map, inMap, isMap, charPos, relY, relX)) {
    int flags = 0;
    // The image's Title is used when it is set; otherwise AltText is used.
    const std::string& text = !img->Title.empty() ? img->Title.str() : img->AltText;
    if (!text.empty()) {
      title = text;
      flags |= kHitTitle;
    }
    if (Document) Document->HoverImage = img;
    // An image acting as a form button gets the hit point relative to itself, and the result
    // carries no link.
    if (TFormControlObj* button = img->FormControl) {
      button->SetHitPoint(relX, relY);
      formControl = button;
      return flags | kHitFormControl;
    }
    // Returns even when no area matches, so a title taken from the image still holds.
    if (inMap) {
      // The document's map answers from its areas; the link around the
      // image plays no part.
      std::unique_ptr<TUrlTarget> link;
      std::string areaTitle;
      // An area counts only if it also yields a link.
      if (map->AreaAt(relX, relY, areaTitle, link) && link) {
        urlTarget = std::move(link);
        flags |= kHitLink;
        if (!areaTitle.empty()) {
          title = areaTitle;
          flags |= kHitTitle;
        }
      }
      return flags;
    }
    // Otherwise the link comes from the font run that holds the image's character.
    int ri = 0;
    TFontObj* run = Fonts.RunAt(charPos, ri);
    if (run && !run->Link.Url.empty()) {
      urlTarget = std::make_unique<TUrlTarget>(run->Link);
      // For isMap images the point is appended to the URL. Example: relX 12 and relY 34 give Url +
      // "?12,34".
      if (isMap)
        urlTarget->Url = urlTarget->Url.str() + "?" + std::to_string(relX) + "," + std::to_string(relY);
      if (Document) Document->HoverLink = run;
      flags |= kHitLink;
    }
    return flags;
  }
  // 2. The text of the line painted at y.
  for (const LineRec& line : Lines) {
    // A line matches when PaintedTop < y <= PaintedTop + LineFontHeight. The first such line
    // decides, and the sum is done in 64 bits.
    if (!(line.PaintedTop < y && int64_t{y} <= int64_t{line.PaintedTop} + line.LineFontHeight)) continue;
    // A point left of the matching line's painted start hits nothing, and no later line is tried.
    if (x < line.PaintedX) return 0;
    int n = 0;
    {
      // Justification is applied only when Justify is 4 and the line recorded gaps, the same
      // condition CaretAt and PointOfIndex use.
      TLineJustifyScope justify(canvas, Justify == 4 && line.JustifyGaps > 0, line);
      n = CountBefore(canvas, ClampToInt(int64_t{x} - line.PaintedX), line.CharCount, line.FirstChar);
    }
    const int pos = line.FirstChar + n;
    // A point past the line's characters, or on an image character, gives nothing here, because
    // images were resolved in step 1.
    if (n >= line.CharCount || pos >= Length() || SectionText[static_cast<size_t>(pos)] == kImageChar) return 0;
    int ri = 0;
    TFontObj* run = Fonts.RunAt(pos, ri);
    if (!run) return 0;
    int flags = 0;
    if (!run->Link.Url.empty()) {
      urlTarget = std::make_unique<TUrlTarget>(run->Link);
      if (Document) Document->HoverLink = run;
      flags |= kHitLink;
    }
    if (!run->RunTitle.empty()) {
      title = run->RunTitle;
      flags |= kHitTitle;
    }
    return flags;
  }
  return 0;
}

// ObjectAtPoint takes objY before objX.
bool TSection::ObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj) {
  if (Images.Empty()) return false;
  return Images.ObjectAtPoint(x, y, objY, objX, obj);
}

// Returns the document index for the caret at (x, y), or -1. The line is found from TopY and
// TextHeight, not from painted positions. inText is cleared when the point lies left of the text
// or past its last character.
int TSection::CaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX, int y) {
  // 1. The line by layout positions.
  int64_t top = TopY;
  int64_t before = 0;
  const LineRec* found = nullptr;
  // `before` counts the characters of the lines above. Spacer lines add height but no characters.
  for (const LineRec& line : Lines) {
    const int64_t bottom = top + line.TextHeight();
    if (bottom > y) {
      found = &line;
      break;
    }
    before += line.CharCount;
    top = bottom;
  }
  // A y below every line gives -1.
  if (!found) return -1;
  const LineRec& line = *found;
  // 2. Beside the line: at most 10 pixels to its left.
  if (int64_t{x} > int64_t{line.PaintedX} + line.LineWidth || int64_t{x} < int64_t{line.PaintedX} - 10) return -1;
  // 3, 4.
  inText = true;
  lineHeight = line.LineFontHeight;
  lineY = ClampToInt(top + line.GapAbove);
  if (x < line.PaintedX) {
    inText = false;
    return ClampToInt(int64_t{StartIndex} + before);
  }
  // 5. The character under the point; past its middle the caret follows it.
  TLineJustifyScope justify(canvas, Justify == 4 && line.JustifyGaps > 0, line);
  const int64_t px = int64_t{x} - line.PaintedX;
  int f = CountBefore(canvas, ClampToInt(px), line.CharCount, line.FirstChar);
  const int64_t g = LineAdvance(canvas, line, f);
  int64_t cx = int64_t{line.PaintedX} + g;
  if (f < line.CharCount) {
    // A surrogate pair is stepped over as a single unit of 2, capped at the characters left on the
    // line.
    const int unit = std::min(Unit(line.FirstChar + f), line.CharCount - f);
    const int64_t h = LineAdvance(canvas, line, f + unit) - g;
    // The caret goes to the nearer edge of the character. Example: g 40, h 10 and px 46 give 45 <
    // 46, so the caret moves to 50. With px 45 it stays at 40.
    if (g + h / 2 < px) {
      cx += h;
      f += unit;
    }
  }
  // A caret after the last character of the line is not counted as in the text.
  if (f >= line.CharCount) inText = false;
  caretX = ClampToInt(cx);
  return ClampToInt(int64_t{StartIndex} + before + f);
}

// Gives the top y of the line holding docIndex and, when a canvas is given, the x of that index.
// An index at the end of a line, where offset equals CharCount, moves on to the next line's start.
bool TSection::PointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x) {
  if (IndexCount == 0 || docIndex < StartIndex || int64_t{docIndex} > int64_t{StartIndex} + IndexCount) return false;
  int offset = docIndex - StartIndex;
  int64_t top = TopY;
  for (const LineRec& line : Lines) {
    // Spacer lines have a CharCount of 0, so they are always passed over, but their height is
    // still added to the top.
    if (line.CharCount <= offset) {
      top += line.TextHeight();
      offset -= line.CharCount;
      continue;
    }
    y = ClampToInt(top);
    x = line.PaintedX;
    // Without a canvas, x is just the line's painted start.
    if (canvas) {
      TLineJustifyScope justify(*canvas, Justify == 4 && line.JustifyGaps > 0, line);
      x = ClampToInt(int64_t{line.PaintedX} + LineAdvance(*canvas, line, offset));
    }
    return true;
  }
  return false;
}

// Turns the document selection into offsets s and e within this section. Each line that overlaps
// them adds its own part to the collector.
void TSection::CopySelection(SelTextCount& collector) {
  if (!Document) return;
  const int64_t s = int64_t{Document->SelStart} - StartIndex, e = int64_t{Document->SelEnd} - StartIndex;
  const char16_t* t = SectionText.data();
  for (size_t k = 0; k < Lines.size(); ++k) {
    const LineRec& line = Lines[k];
    const int64_t start = line.FirstChar, stop = start + line.CharCount;
    if (!(start < e && stop >= s)) continue;
    const int64_t from = std::max<int64_t>(0, s - start);
    int64_t to = std::min<int64_t>(line.CharCount, e - start);
    // The space appended when the section was finished is never copied.
    if (k + 1 == Lines.size() && to == line.CharCount && to > from && stop == Length() && t[stop - 1] == u' ') --to;
    if (to > from) collector.AddText(t + start + from, static_cast<size_t>(to - from));
  }
  // A selection that ends beyond this section leads to AddTextCR being called with no characters.
  if (e > IndexCount) collector.AddTextCR(t, 0);
}

// Only the section text is lowered when case is ignored. The caller must therefore pass `text`
// already in lower case for such a match.
int TSection::SearchForward(int from, const std::u16string& text, bool matchCase) {
  if (IndexCount == 0 || text.empty() || int64_t{from} >= int64_t{StartIndex} + IndexCount) return -1;
  // A `from` before this section searches from its first character.
  const size_t start = static_cast<size_t>(std::max<int64_t>(0, int64_t{from} - StartIndex));
  const size_t p =
      matchCase ? SectionText.find(text, start) : WideLower(SectionText).find(text, start);
  return p == std::u16string::npos ? -1 : ClampToInt(int64_t{StartIndex} + static_cast<int64_t>(p));
}

int TSection::SearchBackward(int from, const std::u16string& text, bool matchCase) {
  if (IndexCount == 0 || text.empty() || from < StartIndex) return -1;
  const size_t limit = static_cast<size_t>(std::min<int64_t>(int64_t{from} - StartIndex, Length()));
  if (static_cast<size_t>(Length()) < text.size() || limit < text.size()) return -1;
  // Example: a limit of 10 and a text of 3 give last 7, so the latest match found covers offsets 7
  // to 9.
  const size_t last = limit - text.size();  // the latest start that ends before `from`
  const size_t p = matchCase ? SectionText.rfind(text, last) : WideLower(SectionText).rfind(text, last);
  return p == std::u16string::npos ? -1 : ClampToInt(int64_t{StartIndex} + static_cast<int64_t>(p));
}

}  // namespace html
