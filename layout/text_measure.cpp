// Text sections: measuring pieces of text, the width range, and fitting
// characters on a line.
#include <algorithm>

#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/numeric.h"
#include "support/text_helpers.h"

namespace html {

// Gives 2 only for a high surrogate followed by a low one. A lone surrogate counts as 1.
int TSection::Unit(int i) const {
  const int n = Length();
  return (i + 1 < n && IsHighSurrogate(SectionText[static_cast<size_t>(i)]) &&
          IsLowSurrogate(SectionText[static_cast<size_t>(i) + 1]))
             ? 2
             : 1;
}

// The piece ends at the first of end, the next run start, the next image or the next control. The
// run's font is left on the canvas for the measuring that follows.
TFontObj* TSection::TextPiece(plat::TCanvas& canvas, int i, int end, int& pieceEnd) {
  int runIndex = 0;
  TFontObj* run = Fonts.RunAt(i, runIndex);
  pieceEnd = end;
  // Each limit is raised to at least i + 1, so a piece is never empty, even when an object or run
  // starts at i.
  if (TFontObj* next = Fonts[static_cast<size_t>(runIndex) + 1]) pieceEnd = std::min(pieceEnd, std::max(next->Pos, i + 1));
  if (TFloatingObj* img = Images.FirstFrom(i)) pieceEnd = std::min(pieceEnd, std::max(img->CharPos, i + 1));
  if (TFormControlObj* ctl = InlineControls.FirstFrom(i)) pieceEnd = std::min(pieceEnd, std::max(ctl->CharPos, i + 1));
  run->RunFont->ApplyToCanvas(canvas);
  return run;
}

int TSection::HyphenWidth(plat::TCanvas& canvas, int pos) {
  int runIndex = 0;
  Fonts.RunAt(pos, runIndex)->RunFont->ApplyToCanvas(canvas);
  return TextWidth(canvas, u"-");
}

// Width of `count` characters from `first`: text in the fonts of its runs
// (with each piece's overhang), non-floating images and controls with their
// spacings; floating images take no width on the line.
int TSection::MeasureChars(plat::TCanvas& canvas, int first, bool stripTrailing, int count) {
  const int n = Length();
  first = std::clamp(first, 0, n);
  count = std::clamp(count, 0, n - first);
  const char16_t* t = SectionText.data();
  if (stripTrailing)
    while (count > 1 && (t[first + count - 1] == u' ' || t[first + count - 1] == kBreakChar)) --count;
  int64_t sum = 0;
  const int end = first + count;
  for (int i = first; i < end;) {
    if (IsObjectChar(t[i])) {
      sum += ObjectAdvance(i);
      ++i;
      continue;
    }
    int j = i;
    TFontObj* run = TextPiece(canvas, i, end, j);
    // Each piece adds its run's Overhang, so a line of many pieces adds several.
    sum += TextWidth(canvas, t + i, j - i) + int64_t{run->Overhang};
    i = j;
  }
  return plat::ClampToInt(sum);
}

int64_t TSection::ObjectAdvance(int i) const {
  // Floating images, missing objects and ordinary characters advance 0.
  const char16_t c = i >= 0 && i < Length() ? SectionText[static_cast<size_t>(i)] : u'\0';
  if (c == kImageChar) {
    const TFloatingObj* img = Images.FindObject(i);
    return img && !img->IsFloating() ? img->SpacedWidth() : 0;
  }
  if (c == kFormControlChar) {
    const TFormControlObj* ctl = InlineControls.FindControl(i);
    return ctl ? ctl->SpacedWidth() : 0;
  }
  return 0;
}

// The first-line indent added to a width.
int TSection::FirstLineIndentWidth(int width) const {
  // With a percent indent, the width grows so the text keeps its share. Example: 10 percent and 90
  // give 100.
  if (TextIndentPercent != 0) return plat::ClampToInt(int64_t{width} * 100 / (100 - TextIndentPercent));
  return plat::ClampToInt(int64_t{width} + TextIndent);
}

// End (exclusive) of the word that starts at `start`, for the narrowest width.
int TSection::WordEnd(int start) const {
  const int n = Length();
  const char16_t* t = SectionText.data();
  const char* f = BreakFlags.data();
  auto breakKind = [](char16_t c) {
    return c == kFormControlChar || c == kImageChar || c == kBreakChar || c == u' ' || c == u'-' || c == u'?' ||
           c > 0x2FFF;
  };
  // A character above 0x2FFF with a break allowed is a word on its own.
  if (t[start] > 0x2FFF && f[start] == kBreakYes) return start + Unit(start);
  int j = start;
  while (j < n) {
    // Flags are read at the last code unit, so a surrogate pair is judged as a single character.
    j += Unit(j) - 1;  // the last code unit of this character
    if (f[j] == kBreakWbr || f[j] == kBreakSoftHyphen) return j + 1;
    const int next = j + 1;
    if (next >= n) return n;
    if (breakKind(t[next]) && f[next] == kBreakYes) {
      // A "-" or "?" that ends a word belongs to it.
      return (t[next] == u'-' || t[next] == u'?') ? next + 1 : next;
    }
    j = next;
  }
  return n;
}

void TSection::WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) {
  // The cached widths are reused only without images, because images are sized again on each call.
  if (CachedMinWidth >= 1 && Images.Empty()) {
    minWidth = CachedMinWidth;
    maxWidth = CachedMaxWidth;
    return;
  }
  minWidth = maxWidth = 0;
  const int n = Length();
  if (n == 0) return;
  const char16_t* t = SectionText.data();
  int64_t floats = 0;
  int64_t mn = 0;
  for (TFloatingObj* img : Images) {
    int runIndex = 0;
    TFontObj* run = Fonts.RunAt(img->CharPos, runIndex);
    img->SizeObject(Document, canvas, run, 0, 0);
    // Percent-width images add nothing to either width.
    if (img->WidthIsPercent) continue;
    if (!img->IsFloating()) {
      mn = std::max<int64_t>(mn, img->OuterWidth);
    } else {
      floats += img->SpacedWidth();
      // Each float's position is marked as a break, so lines may break beside it.
      if (img->CharPos >= 0 && img->CharPos < n) BreakFlags[static_cast<size_t>(img->CharPos)] = kBreakYes;
    }
  }
  for (TFormControlObj* c : InlineControls)
    if (c->TheControl() && !c->WidthIsPercent) mn = std::max(mn, c->SpacedWidth());

  // Widest piece between line breaks.
  int64_t widest = 0;
  // Each stretch between breaks is measured whole for the widest width. Trailing spaces are
  // stripped only in the last stretch, and the first stretch gets the indent.
  for (int start = 0; start < n;) {
    int stop = start;
    while (stop < n && t[stop] != kBreakChar) ++stop;
    const bool last = stop >= n;
    int64_t w = MeasureChars(canvas, start, last, stop - start);
    if (start == 0) w = FirstLineIndentWidth(static_cast<int>(std::min<int64_t>(w, INT32_MAX)));
    widest = std::max(widest, w);
    start = stop + 1;
  }
  maxWidth = plat::ClampToInt(floats + widest);

  // Narrowest: the widest word (or character, when words may break anywhere).
  if (BreakWord) {
    // With BreakWord, the narrowest width is the widest single non-space character.
    for (int i = 0; i < n; i += Unit(i))
      if (t[i] != u' ') mn = std::max<int64_t>(mn, MeasureChars(canvas, i, false, Unit(i)));
  } else {
    int i = 0;
    while (i < n && t[i] == u' ') ++i;
    while (i < n) {
      const int e = WordEnd(i);
      int64_t w = MeasureChars(canvas, i, true, e - i);
      if (i == 0) w = FirstLineIndentWidth(static_cast<int>(std::min<int64_t>(w, INT32_MAX)));
      // A word ending at a soft hyphen needs room for the hyphen too.
      if (BreakFlags[static_cast<size_t>(e - 1)] == kBreakSoftHyphen) w += HyphenWidth(canvas, e - 1);
      mn = std::max(mn, w);
      i = e;
      while (i < n && (t[i] == kFormControlChar || t[i] == kImageChar || t[i] == kBreakChar || t[i] == u' ')) ++i;
    }
  }
  // The narrowest width is at least the sum of the float widths.
  minWidth = plat::ClampToInt(std::max(mn, floats));
  CachedMinWidth = minWidth;
  CachedMaxWidth = maxWidth;
}

// Counts how many characters from lineStart fit at y. Floats met before any text are placed now
// and raise floatHeight; floats after text are added to `deferred`. When a break character bounds
// the line and all before it fit, the break is included in the count.
int TSection::FitCount(plat::TCanvas& canvas, int lineStart, std::vector<TFloatingObj*>& deferred, int& floatHeight,
                       IndentManager* indents, int y, int x, int remaining) {
  (void)x;
  floatHeight = 0;
  const int n = Length();
  lineStart = std::clamp(lineStart, 0, n);
  remaining = std::clamp(remaining, 0, n - lineStart);
  if (remaining == 0) return 0;
  const char16_t* t = SectionText.data();
  const char* f = BreakFlags.data();

  // A line break among the characters left limits the line.
  int limit = remaining;
  bool lineBreak = false;
  {
    // nextBreak_ is reused while it was found from at or before lineStart and is not behind it.
    // Otherwise the search runs again.
    if (nextBreakFrom_ > lineStart || (nextBreak_ >= 0 && nextBreak_ < lineStart) || nextBreakFrom_ < 0) {
      size_t p = SectionText.find(kBreakChar, static_cast<size_t>(lineStart));
      nextBreak_ = p == std::u16string::npos ? -1 : static_cast<int>(p);
      nextBreakFrom_ = lineStart;
    }
    if (nextBreak_ >= 0 && nextBreak_ < lineStart + remaining) {
      const int d = nextBreak_ - lineStart;
      // A break at the line's start makes a line of just that break.
      if (d == 0) return 1;
      limit = d;
      lineBreak = true;
    }
  }
  const bool firstLine = lineStart == 0;
  const int64_t left = int64_t{indents ? indents->LeftIndentAt(y) : 0} + (firstLine ? TextIndent : 0);
  const int64_t w = (indents ? int64_t{indents->RightSideAt(y)} : int64_t{0}) - left;

  // The first line fits unmeasured when its widest possible character
  // times the count fits; characters of fallback faces are measured.
  if (firstLine && Images.Empty() && InlineControls.empty()) {
    int64_t widest = 0, overhangs = 0;
    bool covered = true;
    int runIndex = 0;
    Fonts.RunAt(lineStart, runIndex);
    for (size_t r = static_cast<size_t>(runIndex); r < Fonts.Count(); ++r) {
      TFontObj* run = Fonts[r];
      if (run->Pos >= lineStart + limit) break;
      const int from = std::max(run->Pos, lineStart);
      const int to = std::min(lineStart + limit, Fonts[r + 1] ? Fonts[r + 1]->Pos : n);
      if (to <= from) continue;
      run->RunFont->ApplyToCanvas(canvas);
      // Text that a run's primary face does not fully cover turns off the shortcut.
      if (!canvas.PrimaryFaceCovers(std::u16string_view(t + from, static_cast<size_t>(to - from)))) {
        covered = false;
        break;
      }
      widest = std::max<int64_t>(widest, int64_t{run->MaxCharWidth} + std::max(0, run->RunFont->LetterSpacingPx));
      overhangs += run->Overhang;
    }
    if (covered && w >= int64_t{limit} * widest + overhangs) return limit + (lineBreak ? 1 : 0);
  }

  int64_t used = 0;
  int count = 0;
  bool onlyFloats = true;
  const int end = lineStart + limit;
  for (int i = lineStart; i < end;) {
    const char16_t c = t[i];
    if (c == kFormControlChar) {
      if (TFormControlObj* ctl = InlineControls.FindControl(i)) used += ctl->SpacedWidth();
      // A control that does not fit ends the line before it.
      if (used > w) break;
      onlyFloats = false;
      ++count;
      ++i;
      continue;
    }
    if (c == kImageChar) {
      TFloatingObj* img = Images.FindObject(i);
      // A float is placed at once only while nothing but floats precede it. After text it waits
      // for the line's bottom.
      if (img && img->IsFloating()) {
        img->DrawY = y;
        if (onlyFloats) {
          used += img->SpacedWidth();
          if (used > w) {
            // A float too wide for the room is placed alone only if nothing precedes it and no
            // float ends lower. Otherwise the line ends before it.
            if (count > 0 || (indents && y < indents->NextFloatBottom(y))) break;
            PlaceFloat(indents, y, img);
            floatHeight = plat::ClampToInt(std::max<int64_t>(floatHeight, img->SpacedHeight()));
            return 1;
          }
          PlaceFloat(indents, y, img);
          floatHeight = plat::ClampToInt(std::max<int64_t>(floatHeight, img->SpacedHeight()));
        } else {
          deferred.push_back(img);
        }
      } else {
        if (img) used += img->SpacedWidth();
        if (used > w) break;
        onlyFloats = false;
      }
      ++count;
      ++i;
      continue;
    }
    // A text piece: to the end of its run, the next object or the limit.
    // Only as many characters as could fit are looked at (each is at
    // least a pixel wide in practice; a full chunk goes on to the next).
    const int64_t room = w - used;
    if (room <= 0) break;
    int pieceEnd = end;
    TextPiece(canvas, i, end, pieceEnd);
    // At most room + 9 characters are measured. Example: room 50 allows up to 59. A surrogate pair
    // cut in half is completed.
    int j = static_cast<int>(std::min<int64_t>(pieceEnd, int64_t{i} + room + 9));
    if (j < pieceEnd && IsHighSurrogate(t[j - 1])) ++j;
    onlyFloats = false;
    int width = 0;
    int fit = FitText(canvas, t + i, j - i, plat::ClampToInt(room), width);
    // A fit ending at a soft hyphen must also leave room for the "-". If it does not, one
    // character is dropped, or two for a surrogate pair.
    if (fit > 0 && f[i + fit - 1] == kBreakSoftHyphen) {
      const int hyphen = TextWidth(canvas, u"-");  // in the piece's font, selected above
      if (int64_t{width} + hyphen > room) {
        const int back = (fit >= 2 && t[i + fit - 1] >= 0xDC00 && t[i + fit - 1] <= 0xDFFF) ? 2 : 1;
        fit -= back;
        width = fit > 0 ? TextWidth(canvas, t + i, fit) : 0;
      }
    }
    used += width;
    count += fit;
    // Only a piece that fit completely lets the count continue.
    if (i + fit < j) break;  // the piece did not fit completely
    i = j;
  }
  if (lineBreak && count >= limit) return count + 1;
  return count;
}

}  // namespace html
