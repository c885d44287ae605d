// Two stations post to the same items at the same time: every posting is made whole or not at all.
#include "get/frame.h"
#include "get/invmod.h"
#include "platform/basecore/int64.h"
#include "platform/keyentry/keyentry.h"
#include "record/cache_writer.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

constexpr int64_t unit = 10'000;
constexpr int postings = 500;
constexpr int64_t start_quantity = 1000 * unit;
constexpr uint32_t composed = 0x10;

struct InventoryStations : database_test, testing::WithParamInterface<bool> {
  InventoryStations() {
    items = dbselect::define_file(db, "INVENTORY", 8, texts{"Item number;0;1,8,20,U"});
    auxes = dbselect::define_file(db, "INVENTORYAUX", 9,
                                  texts{"Number, item, kind;0;1,8,20,U;2,11,8;-2,1,1"});
  }

  dma item(const char* number, uint16_t flags, std::vector<dma> links = {}) {
    unique_buf record(record::rcalc(db, items));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put_num(record.get(), -2, 2, flags);
    field::fld_put_num(record.get(), -10, 8, unit);
    if (flags & composed) {
      for (size_t k = 0; k < links.size(); ++k) {
        field::fld_put_num(record.get(), 3, static_cast<int>(k + 1), links[k]);
        field::fld_put(record.get(), 13, static_cast<int>(k + 1), "10000");
      }
    } else {
      field::fld_put(record.get(), 7, 1, "10000");
      field::fld_put(record.get(), 8, 1, std::to_string(start_quantity));
      field::fld_put_num(record.get(), 7, 1, 0);
      field::fld_put_num(record.get(), 8, 1, links.empty() ? 0 : links[0]);
      field::fld_put_num(record.get(), 9, 1, links.empty() ? 0 : links[1]);
    }
    return record::rcwrt(db, record.get());
  }
  dma aux(const char* number, uint16_t kind) {
    unique_buf record(record::rcalc(db, auxes));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put_num(record.get(), -2, 2, kind);
    field::fld_put_num(record.get(), -6, 4, start_quantity);
    return record::rcwrt(db, record.get());
  }

  // Read locked, so that what another station wrote is seen whatever the page cache holds.
  int64_t stock_of(dma address) {
    const unique_buf record(record::rcredl(db, address));
    int64_t sum = 0;
    for (int r = 1; r <= field::fld_count(record.get(), 8); ++r)
      sum += basecore::text_to_int64(field::fld_text(record.get(), 8, r));
    return sum;
  }
  int64_t aux_quantity(dma address) {
    return field::fld_num(unique_buf(record::rcredl(db, address)).get(), -6, 4);
  }

  int items = 0, auxes = 0;
};

// What one station moved with the postings that were made.
struct moved {
  int64_t item = 0, lot = 0, part = 0;
  int made = 0, refused = 0;
};

// Posting i of a station: receipts of 3 at varying costs and issues of 2 to the item, and every
// fifth an issue of 1 of the station's composed item.
template <typename Post>
moved run_postings(Post post) {
  moved total;
  for (int i = 0; i < postings; ++i) {
    const bool kit = i % 5 == 4;
    const int64_t quantity = kit ? -unit : i % 2 == 0 ? 3 * unit : -2 * unit;
    const int64_t cost = i % 2 == 0 ? (100 + i % 50) * 100 : 0;
    if (post(kit, quantity, cost)) {
      ++total.made;
      total.item += quantity;  // a kit takes one of the item a unit
      if (kit) total.part += quantity;
      if (!kit) total.lot += quantity;
    } else {
      ++total.refused;
    }
  }
  return total;
}

TEST_P(InventoryStations, EveryPostingIsWholeOrAbsent) {
  const dma lot = aux("LOT", 0x4), shed = aux("SHED", 0x8);
  const dma shared = item("SHARED", 0, {lot, shed});
  const dma part_a = item("PARTA", 0), part_b = item("PARTB", 0);
  const dma kit_a = item("KITA", composed, {shared, part_a});
  const dma kit_b = item("KITB", composed, {part_b, shared});

  const std::string journal = GetParam() ? path_of("journal") : "";
  std::optional<record::cache_writer> cache;
  if (GetParam()) cache.emplace(journal);
  reopen();
  get::ini_G_get();

  moved theirs;
  std::jthread driver([&] {
    other_station bob(path, journal);
    theirs = run_postings([&](bool kit, int64_t quantity, int64_t cost) {
      const std::string answer =
          kit ? bob.ask("invmod", 0, kit_b, 0, 0, 0, quantity, cost)
              : bob.ask("invmod", 0, shared, 0, lot, shed, quantity, cost);
      return !answer.empty() && answer[0] >= '1' && answer[0] <= '9';
    });
  });
  const moved ours = run_postings([&](bool kit, int64_t quantity, int64_t cost) {
    int64_t item = kit ? kit_a : shared, no_aux = 0, lot_link = kit ? 0 : lot,
            place = kit ? 0 : shed, moved_quantity = quantity, used = cost;
    const int64_t result = get::invmod(0, &item, &no_aux, &lot_link, &place, &moved_quantity,
                                       nullptr, nullptr, &used, nullptr, nullptr, 0, 0);
    return result != 0;
  });
  driver.join();

  EXPECT_EQ(ours.made + ours.refused, postings);
  EXPECT_EQ(theirs.made + theirs.refused, postings);
  // A refusal says why; none is expected, since both stations wait for each other's locks. The
  // file may grow meanwhile, with a notice, and a wait that lasts (a slow machine, a sanitizer)
  // tells the user whose lock it waits for.
  EXPECT_THAT(shown(), Each(AnyOf(StartsWith("800006 Expand database"),
                                  HasSubstr("is locked by , - please wait"))));
  EXPECT_EQ(stock_of(shared), start_quantity + ours.item + theirs.item);
  EXPECT_EQ(aux_quantity(lot), start_quantity + ours.lot + theirs.lot);
  EXPECT_EQ(aux_quantity(shed), start_quantity + ours.lot + theirs.lot);
  EXPECT_EQ(stock_of(part_a), start_quantity + ours.part);
  EXPECT_EQ(stock_of(part_b), start_quantity + theirs.part);
  record::obxclose(db);
  cache.reset();
  EXPECT_EQ(run_program({"dbtool", "verify", path}).status, 0);
}

using InventoryLocks = InventoryStations;

// A lock that the clerk gives up waiting for: what was taken is let go, and nothing is written.
TEST_F(InventoryLocks, ARefusedLockLeavesEveryRecordAsItWas) {
  const dma lot = aux("LOT", 0x4), shed = aux("SHED", 0x8);
  const dma shared = item("SHARED", 0, {lot, shed});
  other_station bob(path);
  EXPECT_EQ(bob.ask("lock", lot), "1");
  // The wait marks the header; the records must stay as they are.
  const auto images = [&] {
    std::string bytes;
    for (const dma address : {shared, lot, shed}) {
      const unique_buf record(record::rcred(db, address));
      const auto image = bytes_of(record.get());
      bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
    }
    return bytes;
  };
  const std::string before = images();
  keyentry::set_key_down(keyentry::key::escape, true);
  int64_t item_address = shared, serial = 0, lot_link = lot, place = shed, quantity = 3 * unit,
          cost = unit;
  EXPECT_EQ(get::invmod(0, &item_address, &serial, &lot_link, &place, &quantity, nullptr, nullptr,
                        &cost, nullptr, nullptr, 0, 0),
            0);
  keyentry::set_key_down(keyentry::key::escape, false);
  EXPECT_THAT(shown(), Not(IsEmpty()));  // the wait box's word on who holds the lot
  EXPECT_TRUE(images() == before);
  EXPECT_EQ(bob.ask("is_locked", shared), "0");  // the item was let go
  EXPECT_EQ(stock_of(shared), start_quantity);
}

INSTANTIATE_TEST_SUITE_P(, InventoryStations, testing::Bool(), [](const auto& info) {
  return info.param ? "WithCache" : "WithoutCache";
});

}  // namespace
