// The image cache: names as keys, use counts, handing out pictures, ageing
// between document loads and the limit.
#include "images/image_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "images/gdiplus.h"
#include "images/gif_image.h"
#include "images/ht_bitmap.h"

using namespace html;

namespace {

std::unique_ptr<TBitmapItem> Item(int idle = 0, int uses = 0) {
  auto item = std::make_unique<TBitmapItem>();
  item->IdleCount = idle;
  item->UseCount = uses;
  return item;
}

// An entry whose picture and mask can be watched: the picture is a GIF
// whose strip is shared with `strip`, which expires when the entry's
// picture is freed.
std::unique_ptr<TBitmapItem> WatchedItem(std::weak_ptr<ThtBitmap>& strip) {
  auto gif = std::make_unique<TGIFImage>();
  gif->Strip = std::make_shared<ThtBitmap>();
  strip = gif->Strip;
  return std::make_unique<TBitmapItem>(std::make_unique<TImageObject>(std::move(gif)), TransNone, nullptr);
}

// What the viewer does at each document load: the old document gives back
// its uses, then the cache ages.
void Load(TStringBitmapList& list) { list.AgeAndPurge(); }

}  // namespace

TEST(ImageCache, NamesDifferingInCaseOrSurroundingBlanksShareAKey) {
  struct Case {
    const char* stored;
    const char* looked;
  } cases[] = {
      {"a.gif", "A.GIF"},
      {"a.gif\t", "a.gif"},
      {" img/Logo.png\r\n", "IMG/logo.PNG"},
      {"x_[y].gif", "X_[Y].GIF"},  // punctuation between the letter ranges compares as it is
  };
  for (const auto& c : cases) {
    TStringBitmapList list;
    TBitmapItem* item = Item().release();
    EXPECT_EQ(list.AddObject(c.stored, std::unique_ptr<TBitmapItem>(item)), item) << c.stored;
    EXPECT_EQ(list.Find(c.looked), item) << c.stored;
    EXPECT_EQ(TStringBitmapList::KeyOf(c.stored), TStringBitmapList::KeyOf(c.looked)) << c.stored;
  }
  EXPECT_EQ(TStringBitmapList::KeyOf(" a.gif\t"), "A.GIF");
  TStringBitmapList list;
  list.AddObject("a.gif", Item());
  EXPECT_EQ(list.Find("a.gi"), nullptr);
  EXPECT_EQ(list.Find("a.gif.x"), nullptr);
  EXPECT_EQ(list.Find("b a.gif"), nullptr);
}

TEST(ImageCache, AddingCountsOneUse) {
  TStringBitmapList list;
  TBitmapItem* fresh = list.AddObject("a.gif", Item(0, 0));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->UseCount, 1);
  EXPECT_EQ(fresh->IdleCount, 0);
  EXPECT_EQ(list.AddObject("b.gif", Item(0, 3))->UseCount, 4);
}

TEST(ImageCache, ATakenKeyKeepsItsEntryAndTheItemStaysTheCallers) {
  // Replacing would free a picture that image objects may still show.
  TStringBitmapList list;
  std::weak_ptr<ThtBitmap> first;
  TBitmapItem* kept = list.AddObject("a.gif", WatchedItem(first));
  list.AddObject("b.gif", Item());
  auto second = Item();
  TBitmapItem* const secondRaw = second.get();
  EXPECT_EQ(list.AddObject(" A.GIF", std::move(second)), nullptr);
  EXPECT_EQ(second.get(), secondRaw);
  EXPECT_EQ(second->UseCount, 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Find("a.gif"), kept);
  EXPECT_EQ(kept->UseCount, 1);
  EXPECT_FALSE(first.expired());
}

TEST(ImageCache, ANullItemIsRefused) {
  TStringBitmapList list;
  list.AddObject("a.gif", Item());
  EXPECT_THROW(list.AddObject("b.gif", nullptr), std::invalid_argument);
  EXPECT_THROW(list.AddObject("a.gif", nullptr), std::invalid_argument);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_NE(list.Find("a.gif"), nullptr);  // the entry stays as it was
}

TEST(ImageCache, TakingAPictureMakesTheEntryFreshAndCountsAUse) {
  TStringBitmapList list;
  std::weak_ptr<ThtBitmap> strip;
  auto item = WatchedItem(strip);
  TImageObject* picture = item->Picture.get();
  item->IdleCount = 3;
  TBitmapItem* entry = list.AddObject("a.gif", std::move(item));
  EXPECT_EQ(list.TakeImage(*entry), picture);
  EXPECT_EQ(entry->IdleCount, 0);
  EXPECT_EQ(entry->UseCount, 2);
}

TEST(ImageCache, ReleasingAUseCountsDownButNeverBelowNone) {
  TStringBitmapList list;
  TBitmapItem* entry = list.AddObject("a.gif", Item());
  list.TakeImage(*entry);
  list.ReleaseUse(" A.gif ");
  EXPECT_EQ(entry->UseCount, 1);
  list.ReleaseUse("missing.gif");  // nothing to release
  EXPECT_EQ(entry->UseCount, 1);
  list.ReleaseUse("a.gif");
  list.ReleaseUse("a.gif");  // one release too many
  EXPECT_EQ(entry->UseCount, 0);
  // Taken again by one user, the entry is in use and survives any ageing.
  list.TakeImage(*entry);
  list.SetLimit(0);
  for (int i = 0; i < 3; ++i) Load(list);
  EXPECT_EQ(list.Find("a.gif"), entry);
}

TEST(ImageCache, AnUnusedEntryStaysForTheLimitsLoadsThenGoes) {
  for (const int limit : {4, 5, 0, 20}) {
    SCOPED_TRACE(limit);
    TStringBitmapList list;
    EXPECT_EQ(list.CacheLimit(), 4);  // as created
    list.SetLimit(limit);
    EXPECT_EQ(list.CacheLimit(), limit);
    // A document fetches the picture (idle 0, one use) and is replaced by
    // one that does not use it: the use is given back.
    std::weak_ptr<ThtBitmap> strip;
    list.AddObject("a.gif", WatchedItem(strip));
    list.ReleaseUse("a.gif");
    for (int load = 1; load <= limit; ++load) {
      Load(list);
      ASSERT_NE(list.Find("a.gif"), nullptr) << "load " << load;
      EXPECT_EQ(list.Find("a.gif")->IdleCount, load);
    }
    Load(list);
    EXPECT_EQ(list.Find("a.gif"), nullptr);
    EXPECT_TRUE(strip.expired());  // the picture was freed with the entry
  }
}

TEST(ImageCache, AgeingKeepsEntriesInUseAndResetsOnTaking) {
  TStringBitmapList list;  // limit 4
  list.AddObject("fresh", Item(0, -1));  // one use from adding: 0 users
  list.AddObject("old", Item(4, -1));
  list.AddObject("used", Item(9, 0));
  Load(list);
  ASSERT_NE(list.Find("fresh"), nullptr);
  EXPECT_EQ(list.Find("fresh")->IdleCount, 1);
  EXPECT_EQ(list.Find("old"), nullptr);  // idle 5 > 4, unused
  ASSERT_NE(list.Find("used"), nullptr);
  EXPECT_EQ(list.Find("used")->IdleCount, 10);
  // Taking it makes it fresh: after its last user goes it lives another
  // four loads.
  TBitmapItem* fresh = list.Find("fresh");
  list.TakeImage(*fresh);
  list.ReleaseUse("fresh");
  for (int i = 0; i < 4; ++i) Load(list);
  EXPECT_EQ(list.Find("fresh"), fresh);
  Load(list);
  EXPECT_EQ(list.Find("fresh"), nullptr);
}

TEST(ImageCache, SettingTheLimitDropsUnusedEntriesIdleBeyondIt) {
  TStringBitmapList list;
  list.AddObject("idle0", Item(0, -1));
  list.AddObject("idle1", Item(1, -1));
  list.AddObject("idle3", Item(3, -1));
  list.AddObject("used", Item(7, 0));
  list.SetLimit(1);
  EXPECT_EQ(list.CacheLimit(), 1);
  EXPECT_NE(list.Find("idle0"), nullptr);
  EXPECT_NE(list.Find("idle1"), nullptr);  // 1 is not beyond 1
  EXPECT_EQ(list.Find("idle3"), nullptr);
  EXPECT_NE(list.Find("used"), nullptr);
  // Limit 0: unused entries go at the next load, whatever their age.
  list.SetLimit(0);
  EXPECT_NE(list.Find("idle0"), nullptr);
  EXPECT_EQ(list.Find("idle1"), nullptr);
  Load(list);
  EXPECT_EQ(list.Find("idle0"), nullptr);
  EXPECT_NE(list.Find("used"), nullptr);
  EXPECT_EQ(list.Count(), 1);
}

TEST(ImageCache, ClearFreesEveryPictureAndMask) {
  TStringBitmapList list;
  std::weak_ptr<ThtBitmap> a, b;
  list.AddObject("a.gif", WatchedItem(a));
  auto item = WatchedItem(b);
  item->MaskBitmap = std::make_unique<plat::TBitmap>(2, 2, plat::TPixelFormat::pf1bit);
  list.AddObject("b.gif", std::move(item));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(a.expired());
  EXPECT_TRUE(b.expired());
  EXPECT_EQ(list.Find("a.gif"), nullptr);
}

TEST(ImageCache, ACacheHoldsTheAlphaLayerWhileItLives) {
  const int before = GdiPlusUsers();
  {
    TStringBitmapList list;
    EXPECT_EQ(GdiPlusUsers(), before + 1);
    EXPECT_TRUE(GdiPlusReady());
  }
  EXPECT_EQ(GdiPlusUsers(), before);
}
