/*
 * Checks how typed text is turned into a name record and what the user gets to see: pick lists,
 * warnings, the add offer and the box with address and balance. One fixture fills a name file
 * whose records link to customer, vendor and employee records. Look-ups then run on the shared
 * task block, with list answers scripted beforehand and lists and messages taken afterwards. The
 * box tests skip the search and put a name record into the block themselves, which obliges them to
 * free it again. The closing tests cover how the block is set up for other tasks and copied to a
 * child.
 */
#include "get/name_lookup.h"

#include <cstring>

#include "get/frame.h"
#include "get/name_found.h"
#include "get/task_block.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/messages.h"
#include "screen/task/work_space.h"
#include "tests/support/fixtures.h"

namespace {

using dbselect::pick_kind;
using namespace get;

// In the header word the customers below carry 0x10 and the vendors 0x8, and 0x2 is added for a
// dormant name: D100 has 0x12. The three booleans decide separately which role records are created
// and linked.
struct name_spec {
  const char *id, *name, *sort;
  uint16_t header;  // dormant and role bits
  bool customer, vendor, employee;
  const char* status = "";
};

// Unlike the names, the role records are left empty here, so a test that needs balances or limits
// has to build its own.
class NameLookup : public database_test {
 protected:
  NameLookup() {
    // The first index finds a name by ID, the second by sort text and the third by the words of
    // the name. The tests rely on the second for the row order of a list.
    define_names({"ID;0;1,8,20,U", "Sort text, roles;0;3,8,12,UO;-2,2,2;0,12,2",
                  "Words of the name;0;2,8,12,UK"});
    customers = dbselect::define_file(db, "CUSTOMER", 6, texts{"Name;0;1,11,8"});
    vendors = dbselect::define_file(db, "VENDOR", 7, texts{"Name;0;1,11,8"});
    employees = dbselect::define_file(db, "EMPLOYEE", 8, texts{"User name;0;1,8,30,UE"});
    get::ini_G_get();
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    // The files must be defined by now, because add_name() allocates records with their numbers.
    for (const name_spec& each : standard) add_name(each);
  }
  ~NameLookup() override { dbselect::clear_picks(); }

  // Writes a role record without contents. What counts is its address, which makes the name a
  // customer, vendor or employee once it is linked.
  dma add_role(int file) {
    unique_buf role(record::rcalc(db, file));
    return record::rcwrt(db, role.get());
  }

  dma add_name(const name_spec& each) {
    unique_buf name(record::rcalc(db, names));
    field::fld_put(name.get(), 1, 1, each.id);
    field::fld_put(name.get(), 2, 1, each.name);
    field::fld_put(name.get(), 3, 1, each.sort);
    field::fld_put(name.get(), 14, 1, each.status);
    field::fld_put_num(name.get(), -2, 2, each.header);
    // Text fields and number fields are counted apart: number field 1 holds the customer link and
    // leaves the ID in text field 1 untouched.
    if (each.customer) field::fld_put_num(name.get(), 1, 1, add_role(customers));
    if (each.vendor) field::fld_put_num(name.get(), 2, 1, add_role(vendors));
    if (each.employee) field::fld_put_num(name.get(), 3, 1, add_role(employees));
    return ids[each.id] = record::rcwrt(db, name.get());
  }

  // `goto_prompt` is not cleared here. A test that checks the flag over several look-ups has to
  // clear it itself.
  dma lookup(std::string_view typed, uint32_t flags, uint16_t type) {
    std::memcpy(task.input_text, typed.data(), typed.size());
    task.input_text[typed.size()] = '\0';
    task.exit_code = 1;
    task.last_key = 0;
    return getnam(flags, type);
  }

  std::string input() const { return task.input_text; }

  int customers = 0, vendors = 0, employees = 0;
  std::map<std::string, dma> ids;
  const std::vector<name_spec> standard{
      {"C100", "Miller Family Farms", "MILLER", 0x10, true, false, false},
      {"C200", "Smith Brothers Dairy", "SMITH", 0x10, true, false, false},
      {"C300", "Smyth Orchards", "SMYTH", 0x10, true, false, false},
      {"V100", "Prairie Seed Growers", "PRAIRIE", 0x8, false, true, false},
      {"V200", "Smithfield Supply", "SMITHFIELD", 0x8, false, true, false},
      {"D100", "Dormant Dairy", "DORMANT", 0x12, true, false, false},
      {"X100", "Idle Acres", "IDLE", 0x10, true, false, false, "inactive"},
      {"4400", "Four Corners", "4CORNERS", 0x10, true, false, false},
  };
};

constexpr uint32_t quiet = name_flags::no_box | name_flags::no_write_back;

// A name found directly leaves the typed text as it is, so "SMYTH" is not replaced by C300. When
// the text has to be shortened, the pattern stays in the input, and a list opens even if it has a
// single row, as for "MILLERZ".
TEST_F(NameLookup, FindNameCases) {
  struct find_case {
    const char* typed;
    uint16_t type;
    const char* found;  // "" for none
    size_t lists;       // pick lists shown
    const char* input;  // the text afterwards
  };
  for (const find_case& each : {
           find_case{"C200", 0, "C200", 0, "C200"},
           find_case{"SMYTH", 0, "C300", 0, "SMYTH"},
           find_case{"PRAIRIE", 2, "V100", 0, "PRAIRIE"},
           find_case{"SMITHX", 0, "C200", 1, "SMITH*"},  // widened, shortened, listed
           find_case{"MILLERZ", 0, "C100", 1, "MILLER*"},
       }) {
    SCOPED_TRACE(each.typed);
    task.flag_word_1.set(no_add_offer.mask);
    // Rows count from 1. "SMITH*" lists C200 before V200, as SMITH sorts before SMITHFIELD, so row
    // 1 is C200.
    dbselect::script_pick({pick_kind::row, 1});
    const dma found = lookup(each.typed, quiet, each.type);
    EXPECT_EQ(found, *each.found ? ids.at(each.found) : 0);
    const auto lists = dbselect::take_pick_lists();
    EXPECT_EQ(lists.size(), each.lists);
    // A case without a list has not used its script. It is dropped here so that it cannot answer a
    // list of the next case.
    if (each.lists == 0) dbselect::clear_picks();
    EXPECT_EQ(input(), each.input);
    shown();
  }
}

TEST_F(NameLookup, AnAmbiguousStartOpensThePickList) {
  dbselect::script_pick({pick_kind::text, 0, "Smyth"});
  EXPECT_EQ(lookup("SM", quiet, 1), ids.at("C300"));
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles,
            (std::vector<std::string>{"ID No.", "", "Name", "Address", "City", "St", "Zip"}));
  std::vector<std::string> listed;
  for (const auto& row : lists[0].rows) listed.push_back(row.texts[0]);
  // The order follows the sort texts SMITH, SMITHFIELD and SMYTH. V200 is listed although type 1
  // asks for customers, but its mark column stays empty.
  EXPECT_THAT(listed, ElementsAre("C200", "V200", "C300"));
  EXPECT_EQ(lists[0].rows[0].texts[1], "{{s=24,v5,c=red}}*{{s=,v-5,c=}}");
  EXPECT_EQ(lists[0].rows[1].texts[1], "");  // not a customer
  EXPECT_TRUE(gbl().lookup_result.has(lookup_unique));
  EXPECT_FALSE(has_flag(task, goto_prompt));
  shown();
}

TEST_F(NameLookup, RoleFirstListsTheRoleThenTheOthers) {
  // The option sits in the global block, not in the task, so it is cleared straight after the
  // look-up to keep it from later ones.
  gbl().option_bits.set(role_first);
  dbselect::script_pick({pick_kind::none});
  EXPECT_EQ(lookup("SM", quiet | name_flags::no_posting_rules, 1), 0u);
  gbl().option_bits.clear(role_first);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  std::vector<std::string> listed;
  for (const auto& row : lists[0].rows) listed.push_back(row.texts[0] + row.texts[1]);
  // Customers come first in sort order, then the rest. That moves V200 behind C300, while the
  // plain list above has it between the two.
  EXPECT_THAT(listed, ElementsAre("C200{{s=24,v5,c=red}}*{{s=,v-5,c=}}",
                                  "C300{{s=24,v5,c=red}}*{{s=,v-5,c=}}", "V200"));
  EXPECT_FALSE(gbl().lookup_result.has(lookup_unique));
  shown();
}

TEST_F(NameLookup, ASuffixSearchesAsThatRoleAndKeepsTheType) {
  task.flag_word_1.set(no_add_offer.mask);
  dbselect::script_pick({pick_kind::row, 1});
  // "/C" searches as customer for this one look-up. The forced role is noted in its own field, and
  // `name_type` keeps the 0 that was passed.
  const dma found = lookup("SMITH/C", quiet, 0);
  EXPECT_EQ(found, ids.at("C200"));
  EXPECT_EQ(block_of(task)->name_type, 0);
  EXPECT_EQ(block_of(task)->role_forced, 1);
  dbselect::clear_picks();
  dbselect::take_pick_lists();

  // "/X" forces no role but brings in dormant names. It also resets `role_forced`, which the
  // look-up before had left at 1.
  lookup("SMITH/X", quiet, 0);
  EXPECT_EQ(block_of(task)->role_forced, 0);
  EXPECT_EQ(block_of(task)->show_dormant, 1);
  dbselect::take_pick_lists();
  shown();
}

TEST_F(NameLookup, ALeadingDigitOnIndexTwoCountsOnlyTheExactId) {
  // The sort text of this name, 4CORNERS, begins with a digit as well, yet the ID settles the
  // search and the result counts as unique.
  EXPECT_EQ(lookup("4400", quiet, 0), ids.at("4400"));
  EXPECT_TRUE(gbl().lookup_result.has(lookup_unique));
}

TEST_F(NameLookup, ADormantCustomerFoundDirectlyIsStillReturned) {
  // Being dormant keeps a customer out of lists but does not block an exact ID. The address comes
  // back together with a warning.
  EXPECT_EQ(lookup("D100", quiet, 1), ids.at("D100"));
  EXPECT_THAT(shown(), ElementsAre("4 This customer is dormant."));
}

TEST_F(NameLookup, APatternListsEachNameOnceAndLeavesDormantOnesOut) {
  dbselect::script_pick({pick_kind::none});
  lookup("*", quiet, 0);
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  std::vector<std::string> listed;
  for (const auto& row : lists[0].rows) listed.push_back(row.texts[0]);
  // Index 2 alone, in sort order; "IDLE" is inactive, "DORMANT" is dormant only as a customer.
  EXPECT_THAT(listed, ElementsAre("4400", "D100", "C100", "V100", "C200", "V200", "C300"));
  shown();

  task.flag_word_1.set(list_all.mask);
  dbselect::script_pick({pick_kind::none});
  lookup("*", quiet, 1);
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  // Type 1 does not narrow the list to customers: the two vendors are among the eight rows.
  EXPECT_EQ(lists[0].rows.size(), 8u);  // list_all: the dormant and the inactive too
  EXPECT_EQ(lists[0].rows[0].texts[1], "{{s=24,v5,c=red}}*{{s=,v-5,c=}}");
  task.flag_word_1.clear(list_all.mask);
  shown();
}

TEST_F(NameLookup, LeavingOutCustomersAndClosingEarly) {
  dbselect::script_pick({pick_kind::none});
  // Leaves V100 and V200, the two names without a customer link.
  lookup("*", quiet | name_flags::skip_customers, 0);
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].rows.size(), 2u);
  EXPECT_EQ(lists[0].rows[0].texts[0], "V100");

  // Closes the list after its second row. The look-up then returns 0 as if nothing had been
  // picked, and the pick state is back at 0 for the next list.
  dbselect::script_pick({pick_kind::close_after, 2});
  EXPECT_EQ(lookup("*", quiet, 0), 0u);
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists[0].closed_early);
  EXPECT_EQ(lists[0].rows.size(), 2u);
  EXPECT_EQ(task.pick_list->pick_state, 0);
  shown();
}

TEST_F(NameLookup, EmploymentCheckLeavesOutMarkedNamesWithoutAnActiveEmployee) {
  // C100's employee link leads to a customer record, which is no employee.
  unique_buf name(record::rcredl(db, ids.at("C100")));
  // Copies the address in the customer link to the employee link, so the link is not empty but
  // leads to a record of the wrong file.
  field::fld_put_num(name.get(), 3, 1, field::fld_num(name.get(), 1, 1));
  record::rcwrt(db, name.get());
  gbl().picture_flags.set(employment_check);
  dbselect::script_pick({pick_kind::none});
  lookup("*", quiet, 1);
  // Cleared before the checks, since the flag is global and a failed ASSERT would leave the test
  // early with it still set.
  gbl().picture_flags.clear(employment_check);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  std::vector<std::string> listed;
  for (const auto& row : lists[0].rows) listed.push_back(row.texts[0]);
  EXPECT_THAT(listed, Not(Contains("C100")));
  // C200 has no employee link at all, so the check does not concern it and it stays.
  EXPECT_THAT(listed, Contains("C200"));
  shown();
}

TEST_F(NameLookup, TheVerdict) {
  struct verdict_case {
    uint32_t flags;
    const char* typed;
    bool goto_set;
  };
  task.flag_word_1.set(no_add_offer.mask);
  // 0x62800 contains both 0x800 and 0x2000. Either of these is enough to accept an empty entry,
  // but an unknown name such as "QQQQ" gets through only with the full combination.
  for (const verdict_case& each : {
           verdict_case{0, "C100", false},
           verdict_case{0x800, "C100", false},
           verdict_case{0x2000, "C100", false},
           verdict_case{0x62800, "C100", false},
           verdict_case{0, "QQQQ", true},
           verdict_case{0x800, "QQQQ", true},
           verdict_case{0x2000, "QQQQ", true},
           verdict_case{0x62800, "QQQQ", false},
           verdict_case{0, "", true},
           verdict_case{0x800, "", false},
           verdict_case{0x2000, "", false},
           verdict_case{0x62800, "", false},
       }) {
    SCOPED_TRACE(testing::Message() << std::hex << each.flags << " " << each.typed);
    // lookup() leaves this flag alone, so without the reset a failed case would also mark the
    // accepted ones after it.
    clear_flag(task, goto_prompt);
    lookup(each.typed, each.flags | quiet, 0);
    EXPECT_EQ(has_flag(task, goto_prompt), each.goto_set);
    EXPECT_EQ(task.exit_code, each.goto_set ? 1 : 1);
    EXPECT_EQ(gbl().lookup_code, 0);
  }
  // No pick is scripted in this test. Lists may have been opened on the way, but none of them had
  // a row to offer.
  for (const auto& list : dbselect::take_pick_lists()) EXPECT_THAT(list.rows, IsEmpty());
  shown();
}

TEST_F(NameLookup, DecliningTheAddOfferWritesNothing) {
  // `no_box` is left out and `no_add_offer` is not set, so the question comes up. No answer is
  // scripted, and the look-up ends with 0 and the cursor kept at the prompt.
  const dma found = lookup("NEWCO", name_flags::no_write_back, 1);
  EXPECT_EQ(found, 0u);
  EXPECT_THAT(shown(), ElementsAre("520 ?Name not found - add it now"));
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(NameLookup, AStoppedListTouchesNothing) {
  task.flag_word_2.set(stop_function_list.mask);
  // The address comes back just as it was passed, also when it is 0, and no name record is read
  // into the block.
  EXPECT_EQ(name_found(task, db, ids.at("C100"), 0, 1), ids.at("C100"));
  EXPECT_EQ(name_found(task, db, 0, 0, 1), 0u);
  EXPECT_EQ(block_of(task)->item_buffer, nullptr);
  task.flag_word_2.clear(stop_function_list.mask);
}

TEST_F(NameLookup, TheNameBoxOfACustomer) {
  const dma address = ids.at("C200");
  unique_buf name(record::rcredl(db, address));
  field::fld_put(name.get(), 2, 2, "Dairy Division");
  field::fld_put(name.get(), 4, 1, "77 Creamery Lane");
  field::fld_put(name.get(), 4, 2, "Suite 4");
  field::fld_put(name.get(), 5, 1, "Fairview");
  field::fld_put(name.get(), 6, 1, "IAX");
  field::fld_put(name.get(), 7, 1, "501021234");
  field::fld_put(name.get(), 9, 1, "5155551234");
  field::fld_put(name.get(), 9, 2, "5155559876");
  field::fld_put(name.get(), 10, 1, "Calls on Mondays");
  record::rcwrt(db, name.get());
  // The record is read again after the write, so the buffer in the block holds the fields set
  // above.
  block_of(task)->item_buffer = record::rcred(db, address);
  block_of(task)->name_type = 2;  // no vendor link: no figures
  const name_box box = build_name_box(task, db);
  // The block outlives this test step, so its pointer is emptied in the same statement that frees
  // the buffer.
  basecore::buf_free(std::exchange(block_of(task)->item_buffer, nullptr));
  // The expected text shows the formatting: state "IAX" is cut to IA, "501021234" becomes
  // 50102-1234 and "5155551234" becomes 515/555-1234. The literal is split after some \xFE because
  // a following hex digit, such as the F of Fairview or the 5 of the phone number, would be read
  // as part of the escape.
  EXPECT_EQ(box.text,
            "{{c=blue,a=0,s=16}}Smith Brothers Dairy, Dairy Division\xFE{{a=}}77 Creamery Lane\xFE"
            "Suite 4\xFE"
            "Fairview, IA 50102-1234\xFE[line]\xFEPhone: 515/555-1234\xFE"
            "515/555-9876\xFE[line]\xFE{{c=green}}Calls on Mondays\xFE"
            "Price code: \xFE{{c=ired}}[ No current balance ]");
  EXPECT_TRUE(box.has_notes);
}

// The box of a name that is looked up with a type, with the settings file given.
class NameBox : public NameLookup {
 protected:
  // Replaces the whole file, so no setting of an earlier case is left over.
  void settings(std::string_view lines) {
    write_whole_file(path_of("SETTINGS.TXT"), std::string(lines));
  }

  // A name of the role with one role record; `figures` fills the role record.
  dma name_with(int file, int link, std::initializer_list<std::pair<int, std::string>> texts,
                std::initializer_list<std::pair<int, int64_t>> headers, bool notes = false) {
    // The role record is written before the name, which needs its address for the link. `link` is
    // the number field of the name and has to fit `file`: 1 for customers, 2 for vendors, 3 for
    // employees.
    unique_buf role(record::rcalc(db, file));
    for (const auto& [field_number, value] : texts)
      field::fld_put(role.get(), field_number, 1, value);
    for (const auto& [field_number, value] : headers)
      field::fld_put_num(role.get(), field_number, 8, value);
    const dma role_address = record::rcwrt(db, role.get());
    unique_buf name(record::rcalc(db, names));
    // The ID is the same on each call. A test may build several such names because it goes on with
    // the returned address and does not search by ID.
    field::fld_put(name.get(), 1, 1, "B900");
    field::fld_put(name.get(), 2, 1, "Boxed Name");
    field::fld_put(name.get(), 3, 1, "BOXED");
    if (notes) field::fld_put(name.get(), 10, 1, "A note");
    field::fld_put_num(name.get(), link, 1, role_address);
    return record::rcwrt(db, name.get());
  }

  // Builds the box without a search. The buffer and the employee switch are put back afterwards,
  // while `name_type` keeps the value of this call.
  std::string box_of(dma address, uint16_t type, bool employee = false) {
    block_of(task)->item_buffer = record::rcred(db, address);
    block_of(task)->name_type = type;
    block_of(task)->employee_box = employee ? 1 : 0;
    const name_box box = build_name_box(task, db);
    basecore::buf_free(std::exchange(block_of(task)->item_buffer, nullptr));
    block_of(task)->employee_box = 0;
    return box.text;
  }
};

TEST_F(NameBox, TheFiguresOfTheRoles) {
  // The balance is an 8-byte number in hundredths at header offset -8. A positive vendor balance
  // is printed with a trailing minus: 1'234'56 becomes $1,234.56-.
  const dma vendor = name_with(vendors, 2, {}, {{-8, 1'234'56}});
  EXPECT_THAT(box_of(vendor, 2),
              EndsWith("Price code: \xFE{{c=ired}}Current balance is       $1,234.56-"));

  // The limit is text in hundredths, so "100000" reads $1,000.00. The inactive line appears
  // because of the status bit set below.
  const dma inactive = name_with(customers, 1, {{2, "B"}, {3, "100000"}}, {});
  unique_buf customer(
      record::rcredl(db, field::fld_num(unique_buf(record::rcred(db, inactive)).get(), 1, 1)));
  field::fld_put_num(customer.get(), -22, 2, 0x1);  // status letter "0"
  record::rcwrt(db, customer.get());
  EXPECT_THAT(box_of(inactive, 1),
              EndsWith("Price code: B\xFE{{c=ired}}[ No current balance ]\xFE"
                       "Credit limit is          $1,000.00\xFE{*** Customer is Inactive ***}"));

  // The employee box has a shape of its own: the number 123456789 is grouped as 123-45-6789 behind
  // the name, and the price code and balance lines are absent.
  const dma employee = name_with(employees, 3, {{2, "123456789"}, {13, "Forklift"}}, {});
  EXPECT_EQ(
      box_of(employee, 0, true),
      "{{c=blue,a=0,s=16}}Boxed Name    SS No.: 123-45-6789\xFE[line]\xFE{{c=green}}Forklift");
}

TEST_F(NameBox, ItWaitsOnlyWithNotesAndASettingAndNeverForShowname) {
  struct wait_case {
    const char* settings;
    bool notes, showing, waits;
  };
  // Waiting takes three things together: notes, a wait setting that says yes, and a name that is
  // not merely being shown. The second case shows that one setting with yes is enough beside one
  // with no, and that a small "y" counts.
  for (const wait_case& each :
       {wait_case{"CUSTBOX_WAIT = Y\n", true, false, true},
        wait_case{"CUSTBOX_WAIT = N\nNAMEBOX_WAIT = y\n", true, false, true},
        wait_case{"CUSTBOX_WAIT = Y\n", false, false, false},
        wait_case{"CUSTBOX_WAIT = Y\n", true, true, false}, wait_case{"", true, false, false}}) {
    SCOPED_TRACE(each.settings);
    settings(each.settings);
    const dma address = name_with(customers, 1, {}, {}, each.notes);
    block_of(task)->showing_name = each.showing ? 1 : 0;
    block_of(task)->name_type = 1;
    // Scripted in each case, including those that never ask. clear_script() at the end of the
    // round removes an unused answer.
    error::script_answer("Press {Y} to continue.", "Y");
    name_found(task, db, address, name_flags::no_write_back, 1);
    block_of(task)->showing_name = 0;
    basecore::buf_free(std::exchange(block_of(task)->item_buffer, nullptr));
    // The raw transcript is read here because the test needs the kind and flags of the message,
    // which tell a question from a plain box.
    const auto messages = error::take_transcript();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind == error::message_kind::input, each.waits);
    EXPECT_EQ(messages[0].flags, each.waits ? 0x4000F00u : 0xD00u);
    error::clear_script();
  }
}

// The note needs both the site code in the settings and the bit in the customer record. It is a
// second message, shown after the box.
TEST_F(NameBox, ADirectSaleCustomerOfTheSiteIsNoted) {
  settings("SITE CODE = porvel\n");
  const dma address = name_with(customers, 1, {}, {});
  unique_buf customer(
      record::rcredl(db, field::fld_num(unique_buf(record::rcred(db, address)).get(), 1, 1)));
  field::fld_put_num(customer.get(), -22, 2, 0x800);  // status letter "B"
  record::rcwrt(db, customer.get());
  block_of(task)->name_type = 1;
  name_found(task, db, address, name_flags::no_write_back, 1);
  basecore::buf_free(std::exchange(block_of(task)->item_buffer, nullptr));
  const texts messages = shown();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "0 Customer is Direct Sale");
}

TEST_F(NameLookup, GetarOnAVendorOnlyName) {
  std::strcpy(task.input_text, "V100");
  task.exit_code = 1;
  task.last_key = 0;
  // The name is found and its address returned although the role is wrong. A caller has to look at
  // `lookup_wrong_role` or `goto_prompt`, as a non-zero address alone does not mean a customer.
  const dma found = getar();
  EXPECT_EQ(found, ids.at("V100"));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_TRUE(gbl().lookup_result.has(lookup_wrong_role));
  const texts messages = shown();
  EXPECT_THAT(messages, Contains("800 V100 is not a customer"));
}

using GetFrame = database_test;

TEST_F(GetFrame, ALaterWorkSpaceGetsAZeroedBlockAndTheSettingsAreReadOnce) {
  get::get_settings();
  // The count is taken before the other task starts. That task runs ini_G_get() again, and the
  // number must not rise, because the settings serve all work spaces.
  const int reads = get::settings_reads();
  as_other_task([&] {
    PWS* pws = find_pws();
    ASSERT_NE(pws, nullptr);
    const auto* block = get::block_of(*pws);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->name_type, 0);
    EXPECT_EQ(block->item_buffer, nullptr);
    get::ini_G_get();
  });
  EXPECT_EQ(get::settings_reads(), reads);
  EXPECT_EQ(reads, 1);
}

TEST_F(GetFrame, AChildsCopyKeepsTheWordsButNotTheBuffers) {
  task_block& parent = *block_of(task);
  unique_buf held(record::rctmp());
  // The block merely borrows the buffer, which `held` still owns and frees at the end of the test.
  // That is why the pointer is emptied before the test returns.
  parent.item_buffer = held.get();
  parent.name_type = 3;
  parent.show_dormant = 1;
  as_other_task([&] {
    PWS* const child = screen::CreatePWS(&task);
    ASSERT_NE(child, nullptr);
    const task_block& copy = *block_of(*child);
    // Were the pointer copied, parent and child would hold the same buffer and both could free it.
    // Plain values such as the type are carried over.
    EXPECT_EQ(copy.item_buffer, nullptr);
    EXPECT_EQ(copy.face_list, nullptr);
    EXPECT_EQ(copy.name_type, 3);
    EXPECT_EQ(copy.show_dormant, 1);
  });
  parent.item_buffer = nullptr;
}

TEST_F(GetFrame, VersionInfoAnswersTheProbe) {
  // Zeroed first, so that the bit checked below can only come from the call.
  gbl().version_answer = 0;
  get::version_info();
  EXPECT_STREQ(gbl().variant_code, "NONE");
  EXPECT_EQ(gbl().version_answer & 0x1, 0x1);
  EXPECT_EQ(error::registered_version("GET"), "10.3(A)");
}

}  // namespace
