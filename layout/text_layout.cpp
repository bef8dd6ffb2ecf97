// Text sections: the layout pass (lines around floats, line heights,
// alignment and justification) and the index queries.
#include <algorithm>

#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/numeric.h"
#include "support/text_helpers.h"

namespace html {

using plat::ClampToInt;

namespace {

// Guards against a line that cannot move on (it is then taken as it is).
constexpr int kMaxLineRetries = 100000;

}  // namespace

// Carries the running state of one LayoutPass into FinishLine. y is where the next line starts,
// and floatBottom is the lowest float bottom so far. deferred holds floats met after text on the
// current line, and lineFloatHeight is the height of floats placed at its start.
struct TSection::LayoutState {
  plat::TCanvas& canvas;
  IndentManager* indents;
  int x;
  int64_t y;
  int64_t floatBottom;
  // Refers to LayoutPass's maxWidth output parameter.
  int& maxWidth;
  std::vector<TFloatingObj*> deferred;
  int lineFloatHeight = 0;
};

// placedFloats_ is cleared at the start of each pass. FitCount may meet the same float again on a
// retried line, and it is added to the indent manager only the first time.
void TSection::PlaceFloat(IndentManager* indents, int y, TFloatingObj* img) {
  if (!indents || !img || !placedFloats_.insert(img).second) return;
  indents->AddFloatImage(y, img);
}

// Gives the distance down that clears the float bottoms on the side or sides named by ClearCode.
// Example: a bottom of 120 and y 100 give 19.
int TSection::ClearDistance(IndentManager* indents, int y) const {
  if (!indents || ClearCode == ClearNone) return 0;
  int left = 0, right = 0;
  indents->ClearBottoms(left, right);
  auto dist = [y](int bottom) { return std::max<int64_t>(0, int64_t{bottom} - y - 1); };
  int64_t d = 0;
  if (ClearCode == ClearLeft) d = dist(left);
  else if (ClearCode == ClearRight) d = dist(right);
  else d = std::max(dist(left), dist(right));
  return ClampToInt(d);
}

// Breaks the section into Lines starting at y and returns NaturalHeight. `index` is moved past
// this section's characters. The two unnamed ints are ignored.
int TSection::LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents,
                         int parentHeight, int availHeight, int availWidth, int, int, int y) {
  // Without a float manager the section has the available width to itself.
  IndentManager column;
  if (!indents) {
    column.Init(0, availWidth);
    column.Width = availWidth;
    indents = &column;
  }
  TopY = DrawTop = ContentTop = y;
  StartIndex = index;
  NaturalHeight = 0;
  Lines.clear();
  placedFloats_.clear();
  // Marks FitCount's saved line-break position as unknown for the new pass.
  nextBreakFrom_ = -1;
  const int clear = ClearDistance(indents, y);
  const int n = Length();
  if (n == 0) {
    NaturalHeight = SectionHeight = clear;
    ContentBottom = DrawBottom = ClampToInt(int64_t{y} + clear);
    maxWidth = 0;
    return clear;
  }
  // Example: availWidth 800 and 5 percent give a TextIndent of 40.
  if (TextIndentPercent != 0) TextIndent = ClampToInt(int64_t{availWidth} * TextIndentPercent / 100);
  const int64_t free = int64_t{indents->RightSideAt(y)} - indents->LeftIndentAt(y);
  const int avail = ClampToInt(std::min<int64_t>(free, availWidth));
  maxWidth = avail;

  for (TFloatingObj* img : Images) {
    int runIndex = 0;
    img->SizeObject(Document, canvas, Fonts.RunAt(img->CharPos, runIndex), avail,
                    availHeight != 0 ? availHeight : parentHeight);
    maxWidth = std::max(maxWidth, img->OuterWidth);
  }
  for (TFormControlObj* c : InlineControls) {
    // Example: SpecWidth 50, avail 300 and horizontal spaces of 5 and 5 give min(150, 290) = 150.
    // The floor is 10.
    if (c->WidthIsPercent)
      c->SetWidth(std::max(10, std::min(plat::MulDiv(c->SpecWidth, avail, 100),
                                        ClampToInt(int64_t{avail} - c->HSpaceLeft - c->HSpaceRight))));
    if (c->TheControl()) maxWidth = std::max(maxWidth, c->Width());
  }

  LayoutState st{canvas, indents, x, y, y, maxWidth, {}, 0};
  const char16_t* t = SectionText.data();
  const char* f = BreakFlags.data();
  // A spacer is a line of zero characters. It moves y and NaturalHeight down, and the index and
  // point queries step over it.
  auto addSpacer = [&](int64_t h) {
    LineRec spacer;
    spacer.FirstChar = 0;
    spacer.LineFontHeight = ClampToInt(h);
    spacer.FullHeight = spacer.LineFontHeight;
    spacer.CharCount = 0;
    Lines.push_back(spacer);
    st.y += h;
    NaturalHeight = ClampToInt(int64_t{NaturalHeight} + h);
  };
  if (clear > 0) addSpacer(clear);

  int start = 0;
  int retries = 0;
  while (start < n) {
    const int remaining = n - start;
    const int lineY = ClampToInt(st.y);
    st.deferred.clear();
    int floatHeight = 0;
    int fit, m;
    // Without measuring, the rest of the section becomes a single line.
    if (Preformatted && !BreakWord) {
      fit = 0;
      m = remaining;
    } else {
      fit = FitCount(canvas, start, st.deferred, floatHeight, indents, lineY, x, remaining);
      // At least one character is taken each time, so the loop always moves forward.
      m = std::max(fit, 1);
    }
    st.floatBottom = std::max<int64_t>(st.floatBottom, int64_t{lineY} + floatHeight);
    st.lineFloatHeight = floatHeight;
    // v is how far below lineY the next float bottom lies.
    const int64_t v = int64_t{indents->NextFloatBottom(lineY)} - lineY;
    // When nothing fits but a float ends lower, the line moves below it and is tried again. The
    // retries are bounded by kMaxLineRetries.
    if (fit == 0 && v > 0 && retries < kMaxLineRetries) {
      ++retries;
      addSpacer(v);  // the text moves down past the floats
      continue;
    }
    int count = m;
    // Only part fits. last is the last character that fits and next is the first that does not.
    // The choices below set where the line ends.
    if (m < remaining) {
      const int last = start + m - 1, next = start + m;
      // Spaces after the break point stay on the ending line, so the next line does not start with
      // them.
      auto takeSpaces = [&](int e) {
        while (e < n && t[e] == u' ') ++e;
        return e;
      };
      int end = -1;
      const char16_t lc = t[last];
      if (lc == kBreakChar ||
          (f[last] != kBreakNo && (IsObjectChar(lc) || lc == u' ' || (lc > 0x2FFF && !IsHighSurrogate(lc))))) {
        end = takeSpaces(last + 1);
      } else if (t[next] == u' ' && f[next] != kBreakNo) {
        end = takeSpaces(next);
      } else if (IsObjectChar(t[next]) && f[last] != kBreakNo) {
        end = next;
      } else {
        // The scan searches back for a break candidate, skipping positions flagged kBreakNo.
        for (int k = last; k >= start; --k) {
          const char16_t c = t[k];
          if (f[k] == kBreakNo) continue;
          if (IsHighSurrogate(c) && k + 1 < n && IsLowSurrogate(t[k + 1])) continue;  // never inside a pair
          const bool candidate = IsObjectChar(c) || c == u' ' || c == u'-' || c == u'?' || c > 0x2FFF ||
                                 (k + 1 < n && t[k + 1] > 0x2FFF && !IsLowSurrogate(t[k + 1])) ||
                                 f[k] == kBreakWbr || f[k] == kBreakSoftHyphen;
          if (!candidate) continue;
          // A candidate at the line's start ends the line only when it is an object. Otherwise end
          // stays -1 and the overflow handling below applies.
          if (k > start) {
            end = takeSpaces(k + 1);
            break;
          }
          if (IsObjectChar(c)) end = takeSpaces(k + 1);
          break;
        }
        if (end < 0 && !BreakWord) {
          // The word runs over the edge: it ends where a break may follow.
          int j = last;
          while (j < n - 1) {
            const char16_t c = t[j], after = t[j + 1];
            const bool endsHere = c == u'-' || c == u'?' || f[j] == kBreakWbr ||
                                  f[j] == kBreakSoftHyphen || IsObjectChar(after) || after == kBreakChar ||
                                  after == u' ' || (after > 0x2FFF && !IsLowSurrogate(after));
            if (f[j + 1] != kBreakNo && endsHere) break;
            ++j;
          }
          end = takeSpaces(j + 1);
          if (end < n && t[end] == kBreakChar) ++end;
          // When a float narrows this line, it moves down past the float and retries rather than
          // overflowing. This continue restarts the outer while loop, so the end computed above is
          // dropped.
          if (v >= 1 && retries < kMaxLineRetries) {
            ++retries;
            addSpacer(v);
            continue;
          }
          // An overflowing line widens maxWidth to its measured width.
          maxWidth = std::max(maxWidth, MeasureChars(canvas, start, true, end - start));
        } else if (end < 0) {
          // Example: when `last` is a high surrogate, end is last + 2, so the pair stays together.
          end = last + 1 + (IsHighSurrogate(t[last]) ? 1 : 0);  // broken where it stops fitting
        }
      }
      count = std::clamp(end, start + 1, n) - start;
    }
    // The retry count starts over for each line.
    retries = 0;
    FinishLine(st, start, count);
    start += count;
  }

  index = ClampToInt(int64_t{StartIndex} + IndexCount);
  // The first baseline is that of the line holding the first character,
  // below any spacer lines (clearing, floats) before it.
  if (Document && Document->FirstBaselineRequest && *Document->FirstBaselineRequest == 0) {
    int64_t above = 0;
    for (const LineRec& line : Lines) {
      if (line.CharCount > 0) {
        *Document->FirstBaselineRequest =
            ClampToInt(int64_t{ContentTop} + above + line.LineFontHeight - line.LineDescent + line.GapAbove);
        break;
      }
      above += line.TextHeight();
    }
  }
  // SectionHeight also covers floats that hang below the last line.
  SectionHeight = ClampToInt(std::max<int64_t>(st.floatBottom - y, NaturalHeight));
  ContentBottom = ClampToInt(int64_t{y} + NaturalHeight);
  DrawBottom = ClampToInt(int64_t{y} + SectionHeight);

  if (Document && !Document->IsPrintCopy) {
    const int total = Document->TextSectionCount;
    // Progress is reported at every 50th section, at most once per layout cycle. Example: share
    // 20, section 100 and total 400 give 20 + 100*80/400 = 40.
    if (SectionNumber > 0 && SectionNumber % 50 == 0 && ProgressCycle != Document->LayoutCycle && total > 0 &&
        Document->Progress) {
      const int share = Document->ProgressShare;
      Document->Progress(ClampToInt(share + int64_t{SectionNumber} * (100 - share) / total));
    }
    ProgressCycle = Document->LayoutCycle;
  }
  return NaturalHeight;
}

// Builds the LineRec for characters [first, first+n): text height, line-height gaps, inline
// objects, across placement and justification. It then moves st.y down, places deferred floats
// below the line and appends the line.
bool TSection::FinishLine(LayoutState& st, int first, int n) {
  const char16_t* t = SectionText.data();
  const int len = Length();
  const int lineY = ClampToInt(st.y);
  LineRec line;
  line.FirstChar = first;
  line.CharCount = n;
  line.NeedsInlineBoxes = Document && !Document->InlineList.Empty();

  // 1. Text height, unless the line holds only objects and breaks.
  bool blank = true;
  // A line holding only objects and breaks, with the section's final space ignored, gets no text
  // height. Its height then comes only from the steps below.
  for (int i = first; i < first + n && blank; ++i) {
    const char16_t c = t[i];
    if (i == len - 1 && c == u' ') continue;  // the section's final space
    if (!IsObjectChar(c) && c != kBreakChar) blank = false;
  }
  // A line that is a single break still gets font height, so an empty line keeps its height.
  if (n == 1 && t[first] == kBreakChar) blank = false;
  int runIndex = 0;
  Fonts.RunAt(first, runIndex);
  if (!blank) {
    for (size_t r = static_cast<size_t>(runIndex); r < Fonts.Count(); ++r) {
      TFontObj* run = Fonts[r];
      // The run holding `first` always counts, even when it began before the line.
      if (run->Pos >= first + n && r != static_cast<size_t>(runIndex)) break;
      line.LineFontHeight = std::max(line.LineFontHeight, run->FontHeight);
      line.LineDescent = std::max(line.LineDescent, run->Descent);
    }
  }
  // 2. The line-height share, above and below.
  if (LineHeight >= 0) {
    const int d = LineHeight - line.LineFontHeight;
    line.GapAbove = plat::Div(d, 2);
    line.GapBelow = d - line.GapAbove;
  }
  // 3. Images on the line.
  for (size_t k = Images.IndexFrom(first); k < Images.Count(); ++k) {
    TFloatingObj* img = Images[k];
    if (img->CharPos >= first + n) break;
    if (img->IsFloating()) continue;
    img->DrawY = lineY;
    const int64_t h = img->SpacedHeight();
    switch (img->ObjectAlign) {
      case AlignTop:
        line.GapBelow = ClampToInt(std::max<int64_t>(line.GapBelow, h - line.LineFontHeight));
        break;
      case AlignMiddle: {
        // On a line with no text height, the font of the image's run gives the height that the
        // image is centred against.
        if (line.LineFontHeight == 0) {
          int ri = 0;
          TFontObj* run = Fonts.RunAt(img->CharPos, ri);
          line.LineFontHeight = run->FontHeight;
          line.LineDescent = run->Descent;
        }
        const int e = ClampToInt(h - line.LineFontHeight);
        line.GapBelow = std::max(line.GapBelow, plat::Div(e, 2));
        line.GapAbove = std::max(line.GapAbove, e - plat::Div(e, 2));
        break;
      }
      default:
        line.GapAbove =
            ClampToInt(std::max<int64_t>(line.GapAbove, h + line.LineDescent - line.LineFontHeight));
        break;
    }
  }
  // 4. Controls on the line.
  for (size_t k = InlineControls.IndexFrom(first); k < InlineControls.size(); ++k) {
    TFormControlObj* c = InlineControls[k];
    if (c->CharPos >= first + n) break;
    // Print copies keep the controls' existing positions.
    if (!Document || !Document->IsPrintCopy) c->PositionY = lineY;
    const int64_t h = c->Height(), top = c->VSpaceTop, bottom = c->VSpaceBottom, spaced = c->SpacedHeight();
    switch (c->ObjectAlign) {
      case AlignTop:
        line.GapBelow = ClampToInt(std::max<int64_t>(line.GapBelow, spaced - line.LineFontHeight));
        break;
      case AlignMiddle: {
        const int64_t e = h - line.LineFontHeight;
        line.GapBelow = ClampToInt(std::max<int64_t>(line.GapBelow, e / 2 + bottom));
        line.GapAbove = ClampToInt(std::max<int64_t>(line.GapAbove, e + top - e / 2));
        break;
      }
      case AlignBaseline:
        line.GapAbove =
            ClampToInt(std::max<int64_t>(line.GapAbove, spaced + line.LineDescent - line.LineFontHeight));
        break;
      default:
        line.GapAbove = ClampToInt(std::max<int64_t>(line.GapAbove, spaced - line.LineFontHeight));
        break;
    }
  }
  // 5. Links on the line scroll here when focused.
  if (!Document || !Document->IsPrintCopy)
    for (size_t r = static_cast<size_t>(runIndex); r < Fonts.Count(); ++r) {
      TFontObj* run = Fonts[r];
      if (run->Pos >= first + n && r != static_cast<size_t>(runIndex)) break;
      run->SetFocusY(lineY);
    }
  // 6, 7. Place the line across.
  const int lastChar = first + n - 1;
  line.EndsWithSoftHyphen = BreakFlags[static_cast<size_t>(lastChar)] == kBreakSoftHyphen;
  const bool firstLine = first == 0;
  const int right = st.indents->RightSideAt(lineY);
  const int left = ClampToInt(int64_t{st.indents->LeftIndentAt(lineY)} + (firstLine ? TextIndent : 0));
  // IndentX is relative to st.x. Justify 1 sets the line at the left, 2 centres it, 3 sets it at
  // the right, and any other value sets it at the left and spreads it. Example for centring: left
  // 0, right 400, w 100 and x 0 give 150.
  if (Justify == 1) {
    line.IndentX = ClampToInt(int64_t{left} - st.x);
  } else {
    int64_t w = MeasureChars(st.canvas, first, true, n);
    if (line.EndsWithSoftHyphen) w += HyphenWidth(st.canvas, lastChar);
    if (Justify == 2) {
      line.IndentX = ClampToInt((int64_t{right} + left - w) / 2 - st.x);
    } else if (Justify == 3) {
      line.IndentX = ClampToInt(int64_t{right} - st.x - w);
    } else {
      line.IndentX = ClampToInt(int64_t{left} - st.x);
      // The section's last line is never spread.
      if (first + n < len) {
        int gaps = 0;
        // Gaps are counted before lastChar, so a trailing space does not take extra width.
        for (int i = first; i < lastChar; ++i)
          if (t[i] == u' ' || t[i] == kNoBreakSpace) ++gaps;
        const int64_t extra = int64_t{right} - left - w;
        // Only a positive extra over at least one gap justifies.
        if (extra > 0 && gaps > 0) {
          line.JustifyExtra = ClampToInt(extra);
          line.JustifyGaps = gaps;
        }
      }
    }
  }
  // LineWidth is the whole space between the indents, not the width of the text.
  line.LineWidth = ClampToInt(int64_t{right} - left);
  // 8. The line's height.
  const int64_t h = line.TextHeight();
  NaturalHeight = ClampToInt(int64_t{NaturalHeight} + h);
  st.y += h;
  // FullHeight covers at least the floats placed at the line's start.
  line.FullHeight = ClampToInt(std::max<int64_t>(h, st.lineFloatHeight));
  // 9. Floats met after text go below the line.
  const int newY = ClampToInt(st.y);
  for (TFloatingObj* img : st.deferred) {
    PlaceFloat(st.indents, newY, img);
    const int64_t fh = img->SpacedHeight();
    line.FullHeight = ClampToInt(std::max<int64_t>(line.FullHeight, h + fh));
    st.floatBottom = std::max(st.floatBottom, int64_t{newY} + fh);
  }
  st.deferred.clear();
  Lines.push_back(line);
  return true;
}

// ---------------------------------------------------------------- indices

int TSection::SourceIndexOf(int docIndex) {
  // SourceRuns are ordered by CharPos. Within the last run starting at or before p, the offset
  // carries over: CharPos 10, SourcePos 250 and p 13 give 253.
  if (IndexCount == 0 || SourceRuns.empty() || docIndex < StartIndex ||
      int64_t{docIndex} >= int64_t{StartIndex} + IndexCount)
    return -1;
  const int p = docIndex - StartIndex;
  auto it = std::upper_bound(SourceRuns.begin(), SourceRuns.end(), p,
                             [](int v, const IndexObj& r) { return v < r.CharPos; });
  // An index before the first run has no source position.
  if (it == SourceRuns.begin()) return -1;
  --it;
  return ClampToInt(int64_t{it->SourcePos} + p - it->CharPos);
}

// Maps a source position to a document index. For a source position in a gap between runs, prev
// picks the last character before the gap and otherwise the first one after it. Out of range, prev
// gives the last index past the end and the other mode gives StartIndex before the start.
int TSection::DocIndexOf(int source, bool prev) {
  if (IndexCount == 0 || SourceRuns.empty()) return -1;
  const IndexObj& lastRun = SourceRuns.back();
  // This is the source position of the section's last character: lastRun.SourcePos + (IndexCount -
  // 1 - lastRun.CharPos).
  const int64_t lastSource = int64_t{IndexCount} + (int64_t{lastRun.SourcePos} - lastRun.CharPos) - 1;
  const IndexObj& firstRun = SourceRuns.front();
  int pos;
  if (prev) {
    if (source < firstRun.SourcePos) return -1;
    if (source > lastSource) return ClampToInt(int64_t{StartIndex} + IndexCount - 1);
  } else {
    if (source > lastSource) return -1;
    if (source <= firstRun.SourcePos) return StartIndex;
  }
  // The run whose source range holds the index (runs are in source order).
  auto it = std::upper_bound(SourceRuns.begin(), SourceRuns.end(), source,
                             [](int v, const IndexObj& r) { return v < r.SourcePos; });
  if (it == SourceRuns.begin()) return prev ? -1 : StartIndex;
  const auto r = std::prev(it);
  const int nextChar = it == SourceRuns.end() ? IndexCount : it->CharPos;
  const int64_t p = int64_t{source} - r->SourcePos + r->CharPos;
  // Example: runs (CharPos 0, SourcePos 100) and (5, 120). Source 107 gives p 7, which is not
  // below 5, so prev gives 4 and otherwise 5.
  if (p < nextChar)
    pos = static_cast<int>(p);
  else
    pos = prev ? nextChar - 1 : nextChar;  // a source index in a gap
  // The result stays within the section's characters.
  pos = std::clamp(pos, 0, IndexCount - 1);
  return ClampToInt(int64_t{StartIndex} + pos);
}

bool TSection::CharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj) {
  if (docIndex < StartIndex || int64_t{docIndex} >= int64_t{StartIndex} + IndexCount) return false;
  ch = SectionText[static_cast<size_t>(docIndex - StartIndex)];
  // The section itself is reported as the object holding the character.
  obj = this;
  return true;
}

}  // namespace html
