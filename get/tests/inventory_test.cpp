/*
 * Runs item lookup, pick lists, stock row choice, the item box and the directory requests against
 * a small database built afresh for each test. The fixture writes item, auxiliary, order and
 * purchase records and keeps their addresses by number, so expectations can name records instead
 * of addresses. A test scripts the answer to a pick list first, then makes the call, then collects
 * the lists and messages that call produced. Settings, the running screen and the task flags steer
 * the same calls into other layouts and filters. Much of this state belongs to the task or the
 * process, so tests put it back or the destructor does.
 */
#include <cstring>

#include "get/category_filter.h"
#include "get/frame.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/task_block.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/messages.h"
#include "platform/pipe/pipe.h"
#include "tests/support/fixtures.h"

namespace {

using dbselect::pick_kind;
using namespace get;

// Stock quantities are whole numbers of ten-thousandths: 120 * unit is 1,200,000 and is listed as
// 120.00, and a stored 12,345 is listed as 1.23. Quantities on orders, purchases and invoice lines
// are plain decimal texts instead, such as "30" or "50.5".
constexpr int64_t unit = 10'000;

// One stock row for item() or stock(). Only stock() looks at aux; item() writes the quantity
// alone, so a row that names an auxiliary record has to go through stock().
struct row_spec {
  const char* aux;  // "" for a plain row
  int64_t quantity;
};

// Fixture whose constructor lays down the shared stock of items. The counts and totals expected by
// the tests come from these records, so a new item here can add rows to the tests that list "*" or
// a short prefix.
class Inventory : public database_test {
 protected:
  // The order matters: the files are defined before any record is written, and each auxiliary
  // record follows its item and precedes the stock() call that links it, because the helpers look
  // addresses up with ids.at, which throws for a number not yet written.
  Inventory() {
    settings("");
    items = dbselect::define_file(db, "INVENTORY", 8,
                                  texts{"Item number;0;1,8,20,U", "Description;0;2,8,20,UE",
                                        "Part number;0;3,8,20,UE", "Words;0;2,8,12,UK",
                                        "Category;0;26,8,20,UE"});
    auxes = dbselect::define_file(
        db, "INVENTORYAUX", 9,
        texts{"Number, item, kind;0;1,8,20,U;2,11,8;-2,1,1", "Description;0;2,8,20,UE",
              "Serial number;0;3,8,20,UE",
              "Item, number, kind, quantity;0;2,11,8;1,8,20,U;-2,2,2;-6,3,4;90,3,4;-6,3,4"});
    orders = dbselect::define_file(db, "ZR", 13, texts{"Number;0;1,8,20,U"});
    purchases = dbselect::define_file(db, "PO", 14, texts{"Number;0;1,8,20,U"});
    get::ini_G_get();
    task.data_record = record::rctmp();
    task.cur_prompt = task.cur_line = 1;
    // Drops scripted answers and recorded lists left by an earlier test, so that the first list of
    // this one meets only its own script.
    dbselect::clear_picks();
    dbselect::take_pick_lists();

    location("SHED", "Machine shed");
    item("ABC123", "Alpha bolts", "BOLTS", 0, {{"", 10 * unit}});
    item("X100", "Xylem pump", "PUMPS", 0, {});
    aux("XS1", 0x2, "X100", 1 * unit);
    aux("XL1", 0x4, "X100", 4 * unit);
    stock("X100", {{"XS1", 1 * unit}, {"XL1", 4 * unit}, {"SHED", 3 * unit}});
    item("Y200", "Yarrow seed", "SEED", 0, {});
    aux("YS9", 0x2, "Y200", 1 * unit);
    stock("Y200", {{"YS9", 1 * unit}});
    // Flag 0x200 marks the item dormant: ordinary lists leave it out, and the list key shows it
    // with "[DORMANT]" before its description.
    item("DORM1", "Dormant drill", "TOOLS", 0x200, {{"", 2 * unit}});
    item("LAB1", "Field labour", "LABOR", 0x110, {});
    item("BOX1", "Shipping box", "BOX", 0, {{"", 5 * unit}});
    item("CASE1", "Packing case", "CASE", 0, {{"", 5 * unit}});
    item("CORN", "Seed corn", "SEED", 0, {});
    aux("L1", 0x4, "CORN", 120 * unit);
    aux("L2", 0x4, "CORN", 80 * unit);
    stock("CORN", {{"L1", 120 * unit}, {"L2", 80 * unit}});
    // The order commits 30 of lot L1 and the purchase brings 5 more of CORN. With 200 in stock the
    // pick list shows 170 available, while the item box counts the purchase too and shows 175.
    order("CORN", "L1", "30");
    purchase("CORN", "5");
  }
  // The default location, the settings and the scripted picks outlive the fixture, so they are
  // reset here. The two records are exchanged for null as they are freed, which leaves no stale
  // pointer in the task.
  ~Inventory() override {
    dbselect::clear_picks();
    gbl().default_location = 0;
    get::forget_settings();
    basecore::buf_free(std::exchange(task.data_record, nullptr));
    if (task.screen_record) basecore::buf_free(std::exchange(task.screen_record, nullptr));
  }

  // The given lines go in front of the [ANN] section header, so they stand outside that section;
  // each must end in a newline or it would run into the header. Forgetting the settings after the
  // write makes the next use see the new file.
  void settings(std::string_view lines) {
    write_whole_file(path_of("SETTINGS.TXT"), std::string(lines) + "[ANN]\nRIGHT 8,11 = 1\n");
    get::forget_settings();
  }

  // Writes an item whose rows hold quantities without any serial, lot or location. The address is
  // filed under the number, in the same map as auxiliary records, so a number used for both would
  // lose the first address.
  dma item(const char* number, const char* description, const char* category, uint16_t flags,
           const std::vector<row_spec>& rows) {
    unique_buf record(record::rcalc(db, items));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put(record.get(), 2, 1, description);
    field::fld_put(record.get(), 3, 1, join("P-", number));
    field::fld_put(record.get(), 26, 1, category);
    field::fld_put_num(record.get(), -2, 2, flags);
    field::fld_put_num(record.get(), -50, 4, 0);
    int line = 0;
    for (const row_spec& row : rows) {
      ++line;
      field::fld_put(record.get(), 8, line, std::to_string(row.quantity));
    }
    return ids[number] = record::rcwrt(db, record.get());
  }

  // Kind 0x2 is a serial number, 0x4 a lot and 0x8 a location. An empty owner stores item address
  // 0, which is how a location comes to belong to no item; any other owner must already be in ids.
  dma aux(const char* number, uint16_t kind, const char* owner, int64_t quantity) {
    unique_buf record(record::rcalc(db, auxes));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put(record.get(), 2, 1, join("About ", number));
    // Text field 2 and number field 2 are separate values, so the owner's address does not replace
    // the description just written: the auxiliary list shows both, as "About XL1 (X100)".
    field::fld_put_num(record.get(), 2, 1, *owner ? ids.at(owner) : 0);
    field::fld_put_num(record.get(), -2, 2, kind);
    field::fld_put_num(record.get(), -6, 4, quantity);
    return ids[number] = record::rcwrt(db, record.get());
  }
  dma location(const char* number, const char* description) {
    const dma address = aux(number, 0x8, "", 0);
    // aux() has already stored "About " and the number as the description, so it is replaced in a
    // second write.
    rewrite(address, 2, description);
    return address;
  }

  // Stock rows of an item: each names one auxiliary record by its kind.
  void stock(const char* number, const std::vector<row_spec>& rows) {
    unique_buf record(record::rcredl(db, ids.at(number)));
    // The old quantities go first; otherwise an item that had more rows than are given now would
    // keep the surplus ones.
    field::fld_del(record.get(), 8, 0);
    int line = 0;
    for (const row_spec& row : rows) {
      ++line;
      field::fld_put(record.get(), 8, line, std::to_string(row.quantity));
      // All three links are zeroed before one is set, so a row names at most one auxiliary record
      // and a plain row names none, even where the item had links on that line before.
      for (const int link : {7, 8, 9}) field::fld_put_num(record.get(), link, line, 0);
      if (!*row.aux) continue;
      const unique_buf part(record::rcred(db, ids.at(row.aux)));
      const auto kind = field::fld_num(part.get(), -2, 2);
      // The kind picks the link: 7 for a serial, 9 for a location, 8 for what is left, the lots.
      // For X100, XS1 goes to field 7 of row 1, XL1 to field 8 of row 2 and SHED to field 9 of row
      // 3.
      const int link = kind & 0x2 ? 7 : kind & 0x8 ? 9 : 8;
      field::fld_put_num(record.get(), link, line, ids.at(row.aux));
    }
    record::rcwrt(db, record.get());
  }
  // Replaces the stock rows like stock(), but a row can combine links: the columns are serial,
  // lot, location and quantity, with "" for no link. The quantity is stored as given, so it must
  // be in ten-thousandths: "500000" is 50.
  void set_rows(const char* number, const std::vector<std::array<const char*, 4>>& rows) {
    unique_buf record(record::rcredl(db, ids.at(number)));
    field::fld_del(record.get(), 8, 0);
    int line = 0;
    for (const auto& row : rows) {
      ++line;
      field::fld_put(record.get(), 8, line, row[3]);
      for (int i = 0; i < 3; ++i)
        field::fld_put_num(record.get(), 7 + i, line, *row[i] ? ids.at(row[i]) : 0);
    }
    record::rcwrt(db, record.get());
  }

  // Saves the order first, since its address is what the item record has to hold. The order keeps
  // its serial in field 7 and its lot in field 9, unlike a stock row, where the lot is in field 8.
  // The quantity is in plain units.
  void order(const char* item_number, const char* lot, const char* quantity,
             const char* serial = "") {
    unique_buf record(record::rcalc(db, orders));
    field::fld_put(record.get(), 1, 1, join("SO-", item_number, lot, serial));
    field::fld_put_num(record.get(), 2, 1, ids.at(item_number));
    field::fld_put_num(record.get(), 7, 1, *serial ? ids.at(serial) : 0);
    field::fld_put_num(record.get(), 9, 1, *lot ? ids.at(lot) : 0);
    field::fld_put_num(record.get(), 10, 1, 0);
    field::fld_put(record.get(), 14, 1, quantity);
    const dma address = record::rcwrt(db, record.get());
    unique_buf item_record(record::rcredl(db, ids.at(item_number)));
    // The address goes on the line after the last one, so an item can carry several orders.
    field::fld_put_num(item_record.get(), 12, field::fld_count_num(item_record.get(), 12) + 1,
                       address);
    record::rcwrt(db, item_record.get());
  }
  void purchase(const char* item_number, const char* quantity) {
    unique_buf record(record::rcalc(db, purchases));
    field::fld_put(record.get(), 1, 1, join("PO-", item_number));
    field::fld_put_num(record.get(), 2, 1, ids.at(item_number));
    field::fld_put(record.get(), 11, 1, quantity);
    const dma address = record::rcwrt(db, record.get());
    unique_buf item_record(record::rcredl(db, ids.at(item_number)));
    field::fld_put_num(item_record.get(), 11, 1, address);
    record::rcwrt(db, item_record.get());
  }

  struct resolved {
    dma result;
    int64_t item, serial, lot, location;
  };

  // Hands getinv the text as if it had been typed at the current prompt. The text and its
  // terminator must fit task.input_text, as the length is not checked. The four places start at 0,
  // so a place that getinv leaves alone reads as not found.
  resolved lookup(std::string_view typed, uint32_t flags, const int64_t* quantity = nullptr) {
    std::memcpy(task.input_text, typed.data(), typed.size());
    task.input_text[typed.size()] = '\0';
    task.exit_code = 1;
    resolved out{};
    out.result = getinv(flags, &out.item, &out.serial, &out.lot, &out.location, quantity);
    return out;
  }

  // The running screen: a screen record of this name, with the prompt codes given.
  void on_screen(const char* name, const texts& codes = {}) {
    // The record of the previous screen is freed before the new one takes its place; the
    // destructor frees the last. Calling this with "" therefore still leaves a screen record, only
    // one without a name.
    if (task.screen_record) basecore::buf_free(task.screen_record);
    task.screen_record = record::rctmp();
    field::fld_put(task.screen_record, 1, 1, name);
    for (size_t i = 0; i < codes.size(); ++i)
      field::fld_put(task.screen_record, 22, static_cast<int>(i + 1), codes[i]);
  }

  // Record 0 in the field calls stands for the values of the prompts, so this reads what a lookup
  // wrote back at the cursor.
  std::string prompt_text() { return field::fld_text(0, task.cur_prompt, task.cur_line); }

  std::vector<std::string> column(const dbselect::shown_list& list, size_t which) {
    std::vector<std::string> out;
    for (const auto& row : list.rows) out.push_back(row.texts.at(which));
    return out;
  }

  int items = 0, auxes = 0, orders = 0, purchases = 0;
  // Addresses by record number, for items and auxiliary records alike; orders and purchases are
  // not kept here.
  std::map<std::string, dma> ids;
};

// Keeps the item box out of the messages, so that shown() can be compared with exact texts.
constexpr uint32_t quiet = inventory_flags::no_box;

TEST_F(Inventory, ItemTextsResolve) {
  struct text_case {
    const char* typed;
    const char* item;     // "" none
    const char* serial;   // the places after classification
    const char* lot;
    const char* written;  // the prompt's text afterwards
    size_t lists;
  };
  task.flag_word_1.set(no_add_offer.mask);
  // "ABC" is completed because one item number begins with it, and case does not matter. ".XS1"
  // has no item and takes X100 from the owner of the serial. A repeated serial is written back
  // once, and the fifth element, ZZZ, is dropped without a message.
  for (const text_case& each : {
           text_case{"ABC", "ABC123", "", "", "ABC123", 0},
           text_case{"abc123", "ABC123", "", "", "ABC123", 0},
           text_case{".XS1", "X100", "XS1", "", "X100.XS1", 0},
           text_case{"X100.XS1.XS1", "X100", "XS1", "", "X100.XS1", 0},
           text_case{"X100.XL1", "X100", "", "XL1", "X100.XL1", 0},  // a lot typed first
           text_case{"X100.XS1.XL1.SHED.ZZZ", "X100", "XS1", "XL1", "X100.XS1.XL1.SHED", 0},
       }) {
    SCOPED_TRACE(each.typed);
    // The prompt is emptied first, so the text checked below can only come from this lookup and
    // not from the case before.
    field::fld_put(0, 1, 1, "");
    const resolved got = lookup(each.typed, quiet);
    EXPECT_EQ(got.result, *each.item ? ids.at(each.item) : 0);
    EXPECT_EQ(got.serial, *each.serial ? static_cast<int64_t>(ids.at(each.serial)) : 0);
    EXPECT_EQ(got.lot, *each.lot ? static_cast<int64_t>(ids.at(each.lot)) : 0);
    EXPECT_EQ(prompt_text(), each.written);
    EXPECT_EQ(dbselect::take_pick_lists().size(), each.lists);
    EXPECT_FALSE(has_flag(task, goto_prompt));
  }
  EXPECT_THAT(shown(), IsEmpty());
}

// With no_write_back the result is seen in the returned places alone. The location check
// complements the table test above, which compares only the serial and the lot.
TEST_F(Inventory, FourElementsUseThreeAndTheLocationTakesItsPlace) {
  const resolved got = lookup("X100.XS1.XL1.SHED.ZZZ", quiet | inventory_flags::no_write_back);
  EXPECT_EQ(got.location, static_cast<int64_t>(ids.at("SHED")));
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(Inventory, ASecondMatchOpensTheListAndNoMatchOffersToAdd) {
  item("ABC456", "Alpha nuts", "BOLTS", 0, {{"", unit}});
  // The answer has to be scripted before the lookup, because the list opens and closes inside that
  // call. With ABC456 added, "ABC" fits two items and is no longer completed on its own.
  dbselect::script_pick({pick_kind::text, 0, "ABC456"});
  EXPECT_EQ(lookup("ABC", quiet).result, ids.at("ABC456"));
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 0), ElementsAre("ABC123", "ABC456"));
  EXPECT_TRUE(gbl().lookup_result.has(lookup_unique));

  // "QQQ", "QQQ*", "QQ*" and "Q*" find nothing: the add offer, declined.
  EXPECT_EQ(lookup("QQQ", quiet).result, 0u);
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
  EXPECT_THAT(shown(), ElementsAre("420 ?Item not found - add it now"));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_TRUE(gbl().lookup_result.has(lookup_failed));

  // "ABX": "ABX*" finds nothing, "AB*" finds both, shortened: the list.
  dbselect::script_pick({pick_kind::none});
  // Without this flag a failed search could end in the offer to add the item, as "QQQ" did; here
  // the list is the only thing under test.
  task.flag_word_1.set(no_add_offer.mask);
  EXPECT_EQ(lookup("ABX", quiet).result, 0u);
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].rows.size(), 2u);
}

TEST_F(Inventory, RefusalsAndNotices) {
  struct refusal_case {
    const char* typed;
    uint32_t flags;
    uint16_t item_flags;  // of X100
    texts messages;
    bool refused;
  };
  // YS9 belongs to Y200, so it is refused with X100; any_aux_item softens this to a notice and the
  // item stands. SHED has no owner, so alone it yields no item. Item flag 0x400 demands an
  // auxiliary record, and aux_optional lifts that demand.
  task.flag_word_1.set(no_add_offer.mask);
  for (const refusal_case& each : {
           refusal_case{"X100.YS9", 0, 0,
                        {"44 Item number doesn't match",
                         "44 Wrong serial record. This serial number\nbelongs to item Y200"},
                        true},
           refusal_case{"X100.YS9", inventory_flags::any_aux_item, 0,
                        {"44 Item number doesn't match",
                         "800 Auxiliary record may not be used with this item"},
                        false},
           refusal_case{".SHED", 0, 0, {"800 Auxiliary record may not be used alone"}, true},
           refusal_case{".SHED", inventory_flags::aux_optional, 0, {}, false},
           refusal_case{"X100.NONE", 0, 0x400, {"44 Auxiliary record required"}, true},
           refusal_case{"X100.NONE", inventory_flags::aux_optional, 0x400, {}, false},
       }) {
    SCOPED_TRACE(join(each.typed, " ", each.flags));
    // Each case rewrites the flags of X100, zero included, so a 0x400 set by one case does not
    // reach the next.
    unique_buf x(record::rcredl(db, ids.at("X100")));
    field::fld_put_num(x.get(), -2, 2, each.item_flags);
    record::rcwrt(db, x.get());
    const resolved got = lookup(each.typed, quiet | each.flags);
    EXPECT_EQ(shown(), each.messages);
    // ".SHED" gives result 0 even where it is accepted, because a location does not lead to an
    // item.
    EXPECT_EQ(got.result == 0, each.refused || std::string(each.typed) == ".SHED");
    if (each.refused) {
      EXPECT_TRUE(has_flag(task, goto_prompt));
    }
    // Lists opened by the failed element are thrown away, so they do not pile up for a later case.
    dbselect::take_pick_lists();
  }
}

// The same text as the first refusal above, which there gives two messages and no item. The screen
// name alone changes the outcome.
TEST_F(Inventory, OnTheZkScreenAFailedSearchSaysNothing) {
  on_screen("ZK");
  task.flag_word_1.set(no_add_offer.mask);
  // The element resolves to nothing, quietly: the item stands, the cursor stays.
  const resolved got = lookup("X100.YS9", quiet);
  EXPECT_EQ(got.result, ids.at("X100"));
  EXPECT_EQ(got.serial, 0);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_THAT(shown(), IsEmpty());
  on_screen("");
}

TEST_F(Inventory, TheListKey) {
  // "X/" lists X* with the dormant items, and clears `list_all` again.
  task.last_key = 42;
  task.input_flags = list_key_keeps_text;
  dbselect::script_pick({pick_kind::none});
  // The slash takes effect through last_key and input_flags, which must be set before the call.
  // DORM1 is the only item whose number begins with D, and it appears just because the list key
  // lets dormant items in.
  lookup("D/", quiet);
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 1), ElementsAre("[DORMANT] Dormant drill"));
  EXPECT_FALSE(has_flag(task, list_all));
  // Empties the recorded messages, so the second half starts with none.
  shown();

  // "X/B*" with "DIR FLOWER": the box category alone.
  settings("DIR FLOWER = Y\n");
  on_screen("ZB");
  task.last_key = 42;
  dbselect::script_pick({pick_kind::none});
  // The part after the slash is a request, not a category prefix: ABC123 is in category BOLTS,
  // which also begins with B, and yet is not listed.
  lookup("*/B*", quiet);
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 0), ElementsAre("BOX1"));
  EXPECT_FALSE(has_flag(task, box_filter));
  on_screen("");
  shown();
}

// An item gives one row for itself and one for each of its serials and lots. Those extra rows
// carry the item's address as value and their own in a separate place, so picking one returns the
// item and leaves the lot in the task's pick list.
TEST_F(Inventory, ThePickListOfItems) {
  dbselect::script_pick({pick_kind::none});
  EXPECT_EQ(item_pick_list(task, db, 0, "CO"), 0u);
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (texts{"Invent#", "Description", "Part#", "On Hand", "Available"}));
  ASSERT_EQ(lists[0].rows.size(), 3u);
  // On hand 200, less the order's 30; the purchase order is not counted here.
  EXPECT_EQ(lists[0].rows[0].texts,
            (texts{"CORN", "Seed corn", "P-CORN", "        200.00", "        170.00"}));
  // The lot row shows the full 120 although 30 of L1 are on order; only the item's own row has the
  // order taken off.
  EXPECT_EQ(lists[0].rows[1].texts, (texts{"CORN", "{{c=green}}Lot: L1", "", "", "        120.00"}));
  EXPECT_EQ(lists[0].rows[1].value, static_cast<int64_t>(ids.at("CORN")));
  EXPECT_EQ(lists[0].rows[1].lot, static_cast<int64_t>(ids.at("L1")));
  EXPECT_EQ(lists[0].rows[2].texts[1], "{{c=green}}Lot: L2");
  EXPECT_FALSE(gbl().lookup_result.has(lookup_unique));

  // Serial numbers, and a quantity cut to hundredths.
  dbselect::script_pick({pick_kind::row, 2});
  rewrite(ids.at("X100"), 8, "");
  unique_buf xs(record::rcredl(db, ids.at("XS1")));
  // The figure of a serial row comes from the auxiliary record and not from the item's stock rows:
  // 12,345 stored here is listed as 1.23.
  field::fld_put_num(xs.get(), -6, 4, 12'345);
  record::rcwrt(db, xs.get());
  EXPECT_EQ(item_pick_list(task, db, 0, "X1"), ids.at("X100"));
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].rows[2].texts[1], "{{c=green}}S/N: XS1");
  EXPECT_EQ(lists[0].rows[2].texts[4], "          1.23");
  EXPECT_EQ(lists[0].rows[1].texts[1], "{{c=green}}Lot: XL1");
  EXPECT_EQ(task.pick_list->pick_lot, static_cast<int64_t>(ids.at("XL1")));
  EXPECT_TRUE(gbl().lookup_result.has(lookup_unique));
}

// The list still opens when it has no rows, and the single character is not shortened any further.
TEST_F(Inventory, APickListOfOneCharacterSearchesTheFirstIndexOnly) {
  // "S" would find "Seed corn" by its description on index 2.
  dbselect::script_pick({pick_kind::none});
  item_pick_list(task, db, 0, "S");
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 0), IsEmpty());
  dbselect::script_pick({pick_kind::none});
  item_pick_list(task, db, 0, "SE");
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 0), Contains("CORN"));
}

TEST_F(Inventory, PickListFilters) {
  struct filter_case {
    const char* settings;
    const char* screen;
    uint32_t flags;
    bool list_everything;
    const char* text;
    texts listed;
  };
  // LAB1 has no stock, so "DIR ZERO ON HAND = N" hides it on ZB until list_all is set. The flower
  // setting leaves out BOX1 but keeps CASE1. Dormant DORM1 is missing throughout. X100 and CORN
  // appear three times, for the item and its two auxiliary rows; SHED adds none.
  for (const filter_case& each : {
           filter_case{"", "", inventory_flags::labour_only, false, "*", {"LAB1"}},
           filter_case{"DIR ZERO ON HAND = N\n", "ZB", 0, false, "*",
                       {"ABC123", "BOX1", "CASE1", "CORN", "CORN", "CORN", "X100", "X100",
                        "X100", "Y200", "Y200"}},
           filter_case{"DIR ZERO ON HAND = N\n", "ZB", 0, false, "L", {}},
           filter_case{"DIR ZERO ON HAND = N\n", "ZB", 0, true, "L", {"LAB1"}},
           filter_case{"DIR FLOWER = Y\n", "ZR", 0, false, "*",
                       {"ABC123", "CASE1", "CORN", "CORN", "CORN", "LAB1", "X100", "X100", "X100",
                        "Y200", "Y200"}},
           filter_case{"", "", inventory_flags::without_kind_a, false, "C", {"CASE1", "CORN", "CORN", "CORN"}},
       }) {
    SCOPED_TRACE(join(each.settings, each.screen, " ", each.text));
    settings(each.settings);
    on_screen(each.screen);
    assign_flag(task, list_all, each.list_everything);
    if (each.flags & inventory_flags::without_kind_a) {
      unique_buf c(record::rcredl(db, ids.at("CASE1")));
      // Nothing puts the flags of CASE1 back, so a case added after this one would run with the
      // changed item.
      field::fld_put_num(c.get(), -2, 2, 0x8000);  // only flag 0x8000000 leaves it out
      record::rcwrt(db, c.get());
    }
    dbselect::script_pick({pick_kind::none});
    item_pick_list(task, db, each.flags, each.text);
    const auto lists = dbselect::take_pick_lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(column(lists[0], 0), each.listed);
  }
  clear_flag(task, list_all);
  on_screen("");
}

TEST_F(Inventory, TheFlowerLayoutAndTheBoxAndCaseRequests) {
  settings("DIR FLOWER = Y\n");
  on_screen("ZB");
  // Each filter is a request for one list: item_pick_list clears the flag, so it has to be set
  // again for every call.
  for (const auto& [filter, expected] :
       {std::pair{box_filter, texts{"BOX1"}}, std::pair{case_filter, texts{"CASE1"}}}) {
    set_flag(task, filter);
    dbselect::script_pick({pick_kind::none});
    item_pick_list(task, db, 0, "*");
    const auto lists = dbselect::take_pick_lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].titles, (texts{"Invent#", "Type", "Description", "Available"}));
    EXPECT_EQ(column(lists[0], 0), expected);
    EXPECT_FALSE(has_flag(task, filter));
  }
  on_screen("");
}

// With aux_mode on, item_pick_list searches auxiliary records instead of items. Bit 0x400 of
// flag_word_4 leaves only serials and 0x800 only lots, while item_found restricts the list to one
// item's records plus those without an owner.
TEST_F(Inventory, TheAuxiliaryList) {
  struct aux_case {
    uint32_t limit;  // of flag_word_4
    int64_t item_found;
    texts listed;
  };
  block_of(task)->aux_mode = 1;
  for (const aux_case& each : {
           aux_case{0, 0, {"XL1", "XS1"}},
           aux_case{0x400, 0, {"XS1"}},
           aux_case{0x800, 0, {"XL1"}},
           aux_case{0, -1, {"SHED", "YS9"}},  // a location serves every item
       }) {
    task.flag_word_4.store(each.limit);
    // A -1 in the table means Y200, whose address is known only once the fixture has written it.
    // L1 and L2 then drop out, as they belong to CORN.
    block_of(task)->item_found = each.item_found == -1 ? ids.at("Y200") : each.item_found;
    dbselect::script_pick({pick_kind::none});
    item_pick_list(task, db, 0, each.item_found == -1 ? "*" : "X");
    const auto lists = dbselect::take_pick_lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].titles,
              (texts{"Invent Aux#", "Description", "Serial#", "Location", "On Hand"}));
    EXPECT_EQ(column(lists[0], 0), each.listed);
  }
  // With no item fixed, the description is followed by the owner's number in brackets, and the 4
  // on hand is the quantity of the auxiliary record itself.
  task.flag_word_4.store(0);
  block_of(task)->item_found = 0;
  dbselect::script_pick({pick_kind::none});
  item_pick_list(task, db, 0, "XL");
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].rows[0].texts, (texts{"XL1", "About XL1 (X100)", "", "", "          4.00"}));
  block_of(task)->aux_mode = 0;
}

TEST_F(Inventory, AKeyThatFindsNothingIsShortenedAndAListClosedEarlyGivesNothing) {
  dbselect::script_pick({pick_kind::none});
  item_pick_list(task, db, 0, "ABQQ");  // "ABQ*", "AB*": found
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 0), ElementsAre("ABC123"));

  // The list is closed after two rows, before the search is done. That counts as no choice: the
  // result is 0 and the pick state is back at 0.
  dbselect::script_pick({pick_kind::close_after, 2});
  EXPECT_EQ(item_pick_list(task, db, 0, "*"), 0u);
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists[0].closed_early);
  EXPECT_EQ(lists[0].rows.size(), 2u);
  EXPECT_EQ(task.pick_list->pick_state, 0);
  EXPECT_FALSE(gbl().lookup_result.has(lookup_unique));
}

class StockRows : public Inventory {
 protected:
  struct choice {
    uint16_t result;
    int64_t serial, lot, location, quantity;
  };
  // Calls choose_stock_row for CORN. The serial, lot, location and quantity are passed in and
  // overwritten in place, so the returned struct shows what was settled; "" goes in as 0, meaning
  // not given.
  choice choose(const char* serial, const char* lot, const char* location, int64_t quantity,
                uint32_t flags = 0) {
    const int64_t item = ids.at("CORN");
    choice out{0, *serial ? static_cast<int64_t>(ids.at(serial)) : 0,
               *lot ? static_cast<int64_t>(ids.at(lot)) : 0,
               *location ? static_cast<int64_t>(ids.at(location)) : 0, quantity};
    out.result = choose_stock_row(task, db, flags, &item, &out.serial, &out.lot, &out.location,
                                  &out.quantity);
    return out;
  }
};

// Orders are not taken off here: L1 holds 120 and has 30 committed, and the 90 that remain would
// not cover the 100 asked for.
TEST_F(StockRows, ARowThatCoversTheQuantityNeedsNoList) {
  const choice got = choose("", "L1", "", 100 * unit);
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(got.lot, static_cast<int64_t>(ids.at("L1")));
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
}

// Both rows could supply 40, BIN with 50 and the other with 80. The default location settles it
// without a list.
TEST_F(StockRows, TheDefaultLocationIsTriedFirst) {
  location("BIN", "Bin 4");
  set_rows("CORN", {{"", "L1", "BIN", "500000"}, {"", "L2", "", "800000"}});
  gbl().default_location = ids.at("BIN");
  const choice got = choose("", "", "", 40 * unit);
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(got.location, static_cast<int64_t>(ids.at("BIN")));
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
}

// The L1 rows of 3 and 2 merge into one entry of 5. The list opens although L2's 80 would cover
// the 8, as nothing given points to one row. Picking L1 lowers the quantity from 8 to 5, which the
// result 1 and the message report.
TEST_F(StockRows, SameCombinationsAreOneEntryAndTheChoiceMayBeShort) {
  set_rows("CORN", {{"", "L1", "", "30000"}, {"", "L2", "", "800000"}, {"", "L1", "", "20000"}});
  dbselect::script_pick({pick_kind::text, 0, "L1"});
  const choice got = choose("", "", "", 8 * unit);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (texts{"Serial#", "Lot#", "Location", "On Hand"}));
  ASSERT_EQ(lists[0].rows.size(), 2u);
  EXPECT_EQ(lists[0].rows[0].texts, (texts{"", "L1", "", "          5.00"}));
  EXPECT_EQ(lists[0].rows[0].value, 1 + 1 * 4096);
  EXPECT_EQ(lists[0].rows[1].value, 2 + 2 * 4096);
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.lot, static_cast<int64_t>(ids.at("L1")));
  EXPECT_EQ(got.quantity, 5 * unit);
  EXPECT_THAT(shown(), ElementsAre("44 Insufficient quantity"));
}

TEST_F(StockRows, OnTheInvoiceTheLinesQuantitiesAreTakenOff) {
  // Prompt 1 is the item, 2 to 4 its serial, lot and location, 5 the quantity.
  on_screen("ZB", {"IT", "SN", "LT", "LC", "QS"});
  const struct {
    const char* lot;
    const char* quantity;
  } lines[] = {{"L1", "40"}, {"L1", "50.5"}, {"L2", "80"}};
  int line = 0;
  for (const auto& each : lines) {
    ++line;
    field::fld_put_num(0, 1, line, ids.at("CORN"));
    field::fld_put_num(0, 2, line, 0);
    field::fld_put_num(0, 3, line, ids.at(each.lot));
    field::fld_put_num(0, 4, line, 0);
    field::fld_put(0, 5, line, each.quantity);
  }
  dbselect::script_pick({pick_kind::none});
  // 300 is more than either lot holds, so the list must open. Leaving it without a choice returns
  // 0 and keeps the quantity as it was.
  const choice got = choose("", "", "", 300 * unit);
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(got.quantity, 300 * unit);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  // L1: 120 less 40 and 50.5; L2: 80 less 80, nothing left.
  ASSERT_EQ(lists[0].rows.size(), 1u);
  EXPECT_EQ(lists[0].rows[0].texts, (texts{"", "L1", "", "         29.50"}));
  on_screen("");
}

// The byte \xFE ends each line of the box. In these literals a hex escape takes in any hex digits
// that follow it, so a line beginning with a digit or a letter from A to F would need a new
// literal after \xFE.
TEST_F(Inventory, TheItemBox) {
  location("SHED2", "Second shed");
  aux("XS2", 0x2, "X100", unit);
  aux("XS3", 0x2, "X100", 0);
  set_rows("X100", {{"XS1", "", "", "10000"}, {"XS2", "", "", "10000"}});
  // XS3 has no stock row and appears only through this order, as committed. The stock rows give 1
  // + 1 = 2 on hand, less the 1 ordered leaves 1 available.
  order("X100", "", "1", "XS3");
  const std::string text = item_box_text(task, db, 0, ids.at("X100"), 0, 0, 0);
  const std::string x = std::to_string(ids.at("X100"));
  EXPECT_EQ(text, "{{hot}}{X100;dd=inventory," + x + "} - Xylem pump\xFE"
                  "{{a=0}}S/N{{100}}Lot{{160}}Location{{220}}Quantity{{x0,y15,hl280}}\xFE"
                  "{{l97}}XS1{{220}}1\xFE{{l97}}XS2{{220}}1\xFE"
                  "{{l97}}XS3{{160,l57}}[Committed]{{220,c=ired}}<1>{{c=}}{{x160,y15,hl120}}\xFE"
                  "{{160}}{On Hand:}{{220}}2\xFE{{160}}{Available:}{{220}}1");

  // Without serials: plain labels; the purchase order adds to the available quantity.
  set_rows("CORN", {{"", "", "", "2000000"}});
  // Written before the record is read below, so that the copy saved at the end contains it. Prices
  // are in ten-thousandths, 1234500 being 123.45, while breaks are in hundredths, 100000 being
  // 1000; the first break is left unset and shows as 0.
  rewrite(ids.at("CORN"), 9, "1234500");
  unique_buf corn(record::rcredl(db, ids.at("CORN")));
  field::fld_put(corn.get(), 9, 2, "1100000");
  field::fld_put(corn.get(), 9, 3, "1000000");
  field::fld_put(corn.get(), 10, 2, "100000");
  field::fld_put(corn.get(), 10, 3, "1000000");
  // These codes are text field 11, apart from the purchase link in number field 11, so the
  // purchase still counts: 200 - 30 + 5 = 175.
  field::fld_put(corn.get(), 11, 1, "A");
  field::fld_put(corn.get(), 11, 2, "B");
  field::fld_put(corn.get(), 11, 3, "C");
  field::fld_put(corn.get(), 16, 1, "Keep dry");
  record::rcwrt(db, corn.get());
  const std::string c = std::to_string(ids.at("CORN"));
  const std::string l = std::to_string(ids.at("L1"));
  EXPECT_EQ(item_box_text(task, db, inventory_flags::price_table, ids.at("CORN"), 0, 0, 0),
            "{{hot}}{CORN;dd=inventory," + c + "} - Seed corn\xFE"
            "{{a=0}}S/N{{100}}Lot{{160}}Location{{220}}Quantity{{x0,y15,hl280}}\xFE"
            "{{220}}200\xFE{{100,l57}}L1{{160,l57}}[Committed]{{220,c=ired}}<30>{{c=}}"
            "{{x160,y15,hl120}}\xFE{{160}}{On Hand:}{{220}}200\xFE{{160}}{Available:}{{220}}175"
            "\xFE[line]\xFE{{a=0}}Code{{46,a=0}}Break{{100,a=0}}Price"
            "\xFE{{10}}A {{36}}     0{{d116}}    123.45"
            "\xFE{{10}}B {{36}}  1000{{d116}}    110.00"
            "\xFE{{10}}C {{36}} 10000{{d116}}    100.00"
            "\xFEKeep dry");
  (void)l;
}

// Six combinations get a line of their own. S7 falls under "..." with its 2, and the totals still
// include it: 7 times 2 is 14. The quantities come from the stock rows, as the serials themselves
// hold only 1.
TEST_F(Inventory, ASeventhCombinationGoesToTheOtherLine) {
  std::vector<std::array<const char*, 4>> rows;
  const char* serials[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7"};
  for (const char* serial : serials) {
    aux(serial, 0x2, "X100", unit);
    rows.push_back({serial, "", "", "20000"});
  }
  set_rows("X100", rows);
  const std::string text = item_box_text(task, db, 0, ids.at("X100"), 0, 0, 0);
  EXPECT_THAT(text, HasSubstr("{{l97}}S6{{220}}2\xFE...{{220}}2{{x160,y15,hl120}}"));
  EXPECT_THAT(text, EndsWith("{{160}}{On Hand:}{{220}}14\xFE{{160}}{Available:}{{220}}14"));
}

TEST_F(Inventory, ShowinvOnZeroShowsNothingAndTheBoxGoesToTheMessages) {
  task.cur_prompt = 1;
  task.cur_line = 1;
  task.exit_code = 1;
  gbl().lookup_result.store(0);
  // A prompt holding "0" counts as no item, so no box and no message appear.
  field::fld_put(0, 1, 1, "0");
  showinv();
  EXPECT_THAT(shown(), IsEmpty());
  field::fld_put(0, 1, 1, "ABC123");
  showinv();
  const auto messages = error::take_transcript();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].flags, 0x62C02u);
  EXPECT_THAT(messages[0].text, StartsWith("{{hot}}{ABC123;dd=inventory,"));
  EXPECT_EQ(prompt_text(), "ABC123");
  char out[40];
  // The lot is passed as 0 and leaves no gap between the dots. The caller supplies the buffer for
  // the text.
  EXPECT_STREQ(dspinventory(ids.at("X100"), ids.at("XS1"), 0, ids.at("SHED"), out),
               "X100.XS1.SHED");
}

// The answer is the raw image of a record. One byte missing, or 30 bytes that form no record, give
// the message and an emptied record, so "OLD" is gone even then. Without a service the record
// stays as it was.
TEST_F(Inventory, TheDirectoryAnswerIsCheckedBeforeItIsTaken) {
  unique_buf good(record::rctmp());
  field::fld_put(good.get(), 1, 1, "SHED");
  field::fld_put(good.get(), 2, 1, "CORN");
  const std::string image(reinterpret_cast<const char*>(good->record()), size_of(good.get()));
  for (const auto& [answer, rows, messages] : {
           std::tuple{image, 1, texts{}},
           std::tuple{image.substr(0, image.size() - 1), 0,
                      texts{"4 Inventory directory answer is damaged"}},
           std::tuple{std::string(30, '\xFF'), 0, texts{"4 Inventory directory answer is damaged"}},
       }) {
    // The handler stays installed after this statement, so it holds its own copy of the answer.
    // The reply goes into shared memory, and the block is pointed at it in place of the request.
    pipes::set_service(pipes::inventory_directory, [answer](pipes::pipe_block& block) {
      void* const room = pipes::shared_alloc(answer.size());
      std::memcpy(room, answer.data(), answer.size());
      block.text = static_cast<const char*>(room);
      block.length = static_cast<int32_t>(answer.size());
      return 0;
    });
    unique_buf record(record::rctmp());
    field::fld_put(record.get(), 1, 1, "OLD");
    fetch_directory(record.get(), "CORN");
    EXPECT_EQ(field::fld_count(record.get(), 1), rows);
    if (rows) {
      EXPECT_EQ(field::fld_text(record.get(), 2, 1), "CORN");
    }
    EXPECT_EQ(shown(), messages);
  }
  pipes::set_service(pipes::inventory_directory, {});
  unique_buf untouched(record::rctmp());
  field::fld_put(untouched.get(), 1, 1, "OLD");
  fetch_directory(untouched.get(), "CORN");
  EXPECT_EQ(field::fld_text(untouched.get(), 1, 1), "OLD");
}

TEST_F(Inventory, TheDirectoryEntryPoints) {
  // The item pick list of the next prompt's text, blanks skipped.
  field::fld_put(0, 2, 1, "  BOX");
  dbselect::script_pick({pick_kind::none});
  world_inventory_dir();
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 0), ElementsAre("BOX1"));

  // The service's request: a word search, the token kept, the service told.
  dbselect::script_pick({pick_kind::none});
  make_dir_record(77, "$,!pump", 1);
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  // Found by its description on index 2, with its serial and lot rows.
  EXPECT_THAT(column(lists[0], 0), ElementsAre("X100", "X100", "X100"));
  EXPECT_EQ(task.directory_token, 77);
  ASSERT_NE(task.dir_request_event, nullptr);
  // A wait of 0 does not block, so this passes only if the event was already signalled when
  // make_dir_record returned.
  EXPECT_TRUE(task.dir_request_event->wait(0));
  EXPECT_FALSE(has_flag(task, directory_search));
  EXPECT_EQ(task.pick_list->pick_flags & pick_directory, pick_directory);
}

TEST_F(Inventory, TheDirectoryServicesRows) {
  unique_buf answer(record::rctmp());
  for (int column = 1; column <= 6; ++column) {
    field::fld_put(answer.get(), column, 1, join("A", column));
    field::fld_put(answer.get(), column, 2, join("B", column));
  }
  const std::string image(reinterpret_cast<const char*>(answer->record()), size_of(answer.get()));
  std::string asked;
  pipes::set_service(pipes::inventory_directory, [&](pipes::pipe_block& block) {
    // The request has to be copied before block.text is pointed at the reply. Its length counts
    // one byte beyond the text, which is left out.
    asked.assign(block.text, static_cast<size_t>(block.length - 1));
    void* const room = pipes::shared_alloc(image.size());
    std::memcpy(room, image.data(), image.size());
    block.text = static_cast<const char*>(room);
    block.length = static_cast<int32_t>(image.size());
    return 0;
  });
  set_flag(task, directory_fill);
  dbselect::script_pick({pick_kind::row, 2});
  // With directory_fill set, the rows come from the service and not from the local files, so the
  // result for the picked row is not the address of a local record.
  EXPECT_EQ(item_pick_list(task, db, 0, "SEED"), 10'000u);
  // The handler refers to asked and image in this function, so it must be removed before they go
  // out of scope.
  pipes::set_service(pipes::inventory_directory, {});
  EXPECT_EQ(asked, "SEED");
  EXPECT_FALSE(has_flag(task, directory_fill));
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles,
            (texts{"Location", "Invent#", "Description", "Part#", "On Hand", "Available"}));
  ASSERT_EQ(lists[0].rows.size(), 2u);
  EXPECT_EQ(lists[0].rows[1].texts, (texts{"B1", "B2", "B3", "B4", "B5", "B6"}));
}

// Each thread writes one text and reads back whichever was written last. The reading may be
// another thread's text but must be a whole one, never a mixture of two.
TEST_F(Inventory, TheCategoryFilterIsOneTextOfTheProcess) {
  settings("INVENTORY CATEGORY KEY = SEED\n");
  EXPECT_EQ(category_filter(), "SEED");
  std::vector<std::thread> writers;
  for (const char* text : {"BOX", "!BOX", "CASE"})
    writers.emplace_back([text] {
      for (int i = 0; i < 200; ++i) {
        set_category_filter(text);
        const std::string seen = category_filter();
        EXPECT_TRUE(seen == "BOX" || seen == "!BOX" || seen == "CASE") << seen;
      }
    });
  // All writers have to finish first, or one of them could replace the long text before it is
  // read. Of its 50 characters 39 are kept.
  for (auto& writer : writers) writer.join();
  set_category_filter(std::string(50, 'Z'));
  EXPECT_EQ(category_filter(), std::string(39, 'Z'));
}

}  // namespace
