/*
 * Turns a recommendation into readable audit lines and stores them in the audit file. Both
 * sources, the stored record and the screen, are first brought to one common `account`, and
 * `lines_of` alone lays it out, so the former and the new values of a change come out in the same
 * wording and order. The account carries links, not names: crop, people, labels and pests are read
 * from their own files while the lines are built. `write_audit` needs the loaded record still
 * holding the old values and the screen the new ones, so it has to run before either is replaced.
 */
#include "advisory/audit.h"

#include <array>

#include "advisory/records.h"
#include "common/file_tables.h"
#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "record/records.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

constexpr size_t picture_value_size = 20;  // a value formatted alone: at most 19 characters
// The values for these pictures are whole numbers without a point, and "^" marks where the point
// goes: an amount of 1250 hundredths shows as 12.50, and 12500 thousandths of an acre as 12.500.
constexpr std::string_view acres_picture = "##,###^###";
constexpr std::string_view amount_picture = "##,###^##";
constexpr std::string_view coverage_picture = "###^##";
constexpr std::string_view date_picture = "' /  /   '";
constexpr std::string_view party_heading = "Date Notif{{x70}}Time Notif{{x130}}Person Notif";
// Takes four values in this order: date, time digits, `ma`, person. Its columns at 70 and 130 are
// those of the heading above, so the two have to be moved together.
constexpr std::string_view party_picture = "` /  /   `{{x70}}' : '//{{x130}}~";
constexpr std::string_view deletion_heading = "Label ID{{x60}}Chemical{{r205}}Rate/Ac{{x215}}Pest";
constexpr std::string_view change_heading =
    "Label ID{{x60}}Chemical{{r205}}Rate/Ac{{r270}}Total Appl{{x285}}Pest";
// Takes four values: label ID, chemical, rate, pest. The chemical starts at 60 and is cut to 120
// pixels, so it ends by 180; the rate ends at 205 and the pest starts at 215.
constexpr std::string_view deletion_line_picture =
    "{{l55}}~{{x60,l120}}~{{r205}}#,###^###{{x215}}~";
// Takes five values: the total stands between rate and pest, and the pest moves from 215 to 285 to
// make room.
constexpr std::string_view change_line_picture =
    "{{l55}}~{{x60,l120}}~{{r205}}#,###^###{{r270}}##,###^###{{x285}}~";

// What an audit record tells of a recommendation, from the stored record or from the screen.
struct account {
  // The screen gives its values as text, so the record's numbers are turned into text too, and
  // both pass through the same pictures.
  std::string number, app_method, adjustment, dilution, app_note, completion_note, instructions;
  std::string net_acres, acres_adjust, app_cost, chem_cost, coverage, app_date, completion_date;
  std::string flags;
  dma crop = 0;
  std::array<dma, 4> people{};  // scout, adviser, supplier, applicator
  struct party {
    std::string date, time, ma, person;
  };
  std::vector<party> parties;
  struct line {
    dma label, pest;
    std::string rate, total;
  };
  std::vector<line> lines;
};

// Day 0 stands for no date and gives an empty text.
std::string date_text(uint16_t day) { return day ? text::date_to_digits8(day) : std::string(); }

// A time of day as its digits, which the picture " : " places around its colon: "9:15" gives "915".
std::string time_digits(std::string_view time) {
  std::string digits;
  for (const char c : time) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// Texts and links come from the record's fields, amounts and dates from its header. The buffer is
// only read; it stays with the caller.
account of_record(buf_block* stored) {
  account a;
  const auto text = [&](int field) { return field::fld_text(stored, field, 0); };
  // The cast keeps the sign of a reduction: the bits 0xFFFFFF9C give "-100", not "4294967196".
  const auto signed_value = [&](rr::header_value value) {
    return std::to_string(static_cast<int32_t>(header_of(stored, value)));
  };
  a.number = text(rec::number);
  a.app_method = text(rec::app_method);
  a.adjustment = text(rec::adjustment);
  a.dilution = text(rec::dilution);
  a.app_note = text(rec::app_note);
  a.completion_note = text(rec::completion_note);
  a.instructions = text(rec::instructions);
  a.net_acres = std::to_string(header_of(stored, rec::net_acres));  // its whole value
  a.acres_adjust = signed_value(rec::acres_adjust);
  a.app_cost = signed_value(rec::app_cost);
  a.chem_cost = signed_value(rec::chem_cost);
  a.coverage = std::to_string(header_of(stored, rec::coverage));
  a.app_date = date_text(static_cast<uint16_t>(header_of(stored, rec::app_date)));
  a.completion_date = date_text(static_cast<uint16_t>(header_of(stored, rec::completion_date)));
  a.flags = acctutil::flags_to_text(static_cast<uint16_t>(header_of(stored, rec::flags)));
  a.crop = field::fld_num(stored, rec::crop_link, 1);
  a.people = {field::fld_num(stored, rec::scout_link, 1),
              field::fld_num(stored, rec::advisor_link, 1),
              field::fld_num(stored, rec::supplier_link, 1),
              field::fld_num(stored, rec::applicator_link, 1)};
  // The list ends at the first party with neither date nor time, even if that party has a person;
  // one of the two is enough to keep a party.
  for (int party = 1;; ++party) {
    account::party p{field::fld_text(stored, rec::date_notified, party),
                     field::fld_text(stored, rec::time_notified, party),
                     field::fld_text(stored, rec::notify_ma, party),
                     field::fld_text(stored, rec::person_notified, party)};
    if (p.date.empty() && p.time.empty()) break;
    a.parties.push_back(std::move(p));
  }
  for (int n = 1;; ++n) {
    const dma label = field::fld_num(stored, rec::label_links, n);
    if (!label) break;
    a.lines.push_back({label, field::fld_num(stored, rec::pest_links, n),
                       field::fld_text(stored, rec::rate, n),
                       field::fld_text(stored, rec::total_qty, n)});
  }
  return a;
}

// Has to mirror `of_record`: the same members, the same order of people and the same ends of both
// lists. A difference between the two would show up in the change record as a change that nobody
// made.
account of_screen(const work_block& block) {
  account a;
  const auto whole = [&](slot s) { return text_at(block, s, 0); };
  a.number = whole(in);
  a.app_method = whole(am);
  a.adjustment = whole(da);
  a.dilution = whole(di);
  a.app_note = whole(an);
  a.completion_note = whole(cn);
  a.instructions = whole(zb);
  a.net_acres = text_at(block, na);
  a.acres_adjust = text_at(block, aa);
  a.app_cost = text_at(block, ac);
  a.chem_cost = text_at(block, cc);
  a.coverage = text_at(block, cv);
  a.app_date = text_at(block, ad);
  a.completion_date = text_at(block, cd);
  a.flags = whole(fl);
  a.crop = link_at(block, cr);
  a.people = {link_at(block, fs), link_at(block, pc), link_at(block, cs), link_at(block, ap)};
  for (int party = 1;; ++party) {
    account::party p{text_at(block, dn, party), text_at(block, tn, party),
                     text_at(block, ma, party), text_at(block, pn, party)};
    if (p.date.empty() && p.time.empty()) break;
    a.parties.push_back(std::move(p));
  }
  for (int n = 1;; ++n) {
    const dma label = link_at(block, la, n);
    if (!label) break;
    a.lines.push_back({label, link_at(block, pe, n), text_at(block, ra, n), text_at(block, tq, n)});
  }
  return a;
}

std::string pictured(std::string_view picture, const std::string& value) {
  const std::string values[] = {value};
  return pictures::picture_format_values(picture, values, picture_value_size);
}

// A linked record that does not read leaves its line out instead of leaving it blank, so the same
// position in the former and the new lines can hold different things; match them by their labels,
// not by their numbers.
std::vector<std::string> lines_of(int db, const work_block& block, const account& a, bool change) {
  const size_t limit = change ? audit::change_line_limit : audit::deletion_line_limit;
  std::vector<std::string> out;
  const auto add = [&](std::string line) {
    // The plain texts have no other bound: instructions that make a line of 400 characters are cut
    // to 299 in a change record and to 199 in a deletion record.
    if (line.size() > limit) line.resize(limit);
    out.push_back(std::move(line));
  };
  add("Number: " + a.number);
  add("App Method: " + a.app_method);
  add("Adjustment: " + a.adjustment);
  add("Dilution: " + a.dilution);
  add("App Note: " + a.app_note);
  add("Compl Note: " + a.completion_note);
  add("Spec Instructions: " + a.instructions);
  add("Net Acres: " + pictured(acres_picture, a.net_acres));
  add("Acres Adjust: " + pictured(amount_picture, a.acres_adjust));
  add("App Cost: " + pictured(amount_picture, a.app_cost));
  add("Chem Cost: " + pictured(amount_picture, a.chem_cost));
  add("Pct Coverate: " + pictured(coverage_picture, a.coverage));
  add("App Date: " + pictured(date_picture, a.app_date));
  add("Compl Date: " + pictured(date_picture, a.completion_date));
  add("Flag: " + a.flags);

  // The crop leads on to the grower, whose name takes one more read, and to the plant. Without the
  // crop record none of these lines appear.
  if (const unique_buf crop = read_linked(db, block, crop_file, a.crop)) {
    add("Crop ID: " + field::fld_text(crop.get(), rr::crop::id, 1));
    if (const unique_buf grower = read_linked(
            db, block, grower_file, field::fld_num(crop.get(), rr::crop::grower_link, 1))) {
      if (const unique_buf name =
              read_name(db, field::fld_num(grower.get(), rr::grower::name_link, 1))) {
        add("Grower: " + field::fld_text(name.get(), rr::name::name, 1));
      }
    }
    if (const unique_buf plant = read_linked(db, block, plant_file,
                                             field::fld_num(crop.get(), rr::crop::plant_link, 1))) {
      add("Plant: " + field::fld_text(plant.get(), rr::plant::description, 1));
    }
  }
  // The order is that of `account::people`, which the loop below indexes in step; a new person
  // needs an entry in both and in both functions that fill the account.
  constexpr std::string_view people_labels[] = {
      "Scout: ", "Advisor: ", "Supplier: ", "Applicator: "};
  for (size_t i = 0; i < a.people.size(); ++i) {
    if (const unique_buf name = read_name(db, a.people[i])) {
      add(std::string(people_labels[i]) + field::fld_text(name.get(), rr::name::name, 0));
    }
  }

  add(std::string(party_heading));
  for (const account::party& p : a.parties) {
    const std::string values[] = {p.date, time_digits(p.time), p.ma, p.person};
    // The size counts one more than the longest text, as `picture_value_size` does: 200 for 199
    // characters, 300 for 299.
    add(pictures::picture_format_values(party_picture, values, limit + 1));
  }

  add(std::string(change ? change_heading : deletion_heading));
  for (const account::line& line : a.lines) {
    const unique_buf label = read_linked(db, block, label_file, line.label);
    // A line needs both its label and its chemical and is dropped without either; a pest that does
    // not read only leaves its column empty.
    if (!label) continue;
    const unique_buf chem =
        read_linked(db, block, chem_file, field::fld_num(label.get(), rr::label::chem_link, 1));
    if (!chem) continue;
    const unique_buf pest = read_linked(db, block, pest_file, line.pest);
    const std::string pest_text =
        pest ? field::fld_text(pest.get(), rr::pest::description, 1) : std::string();
    const std::string label_id = field::fld_text(label.get(), rr::label::id, 1);
    const std::string chem_name = field::fld_text(chem.get(), rr::chem::name, 1);
    if (change) {
      const std::string values[] = {label_id, chem_name, line.rate, line.total, pest_text};
      add(pictures::picture_format_values(change_line_picture, values, limit + 1));
    } else {
      const std::string values[] = {label_id, chem_name, line.rate, pest_text};
      add(pictures::picture_format_values(deletion_line_picture, values, limit + 1));
    }
  }
  return out;
}

// Gives 0, which `write_audit` takes as no audit file, also for a dataset number outside the
// table, such as -1.
int audit_file_of(int db) {
  if (db < 0 || static_cast<size_t>(db) >= gbl().file_tables.size()) return 0;
  return gbl().file_tables[db].of(file_kind::audit).file_number;
}

}  // namespace

std::vector<std::string> audit_lines_of_record(int db, const work_block& block, buf_block* stored,
                                               bool change) {
  return lines_of(db, block, of_record(stored), change);
}

std::vector<std::string> audit_lines_of_screen(int db, const work_block& block) {
  return lines_of(db, block, of_screen(block), true);
}

// The audit file is looked for before the loaded record, so a dataset without one gives
// `no_audit_file` even when nothing is loaded. `write_change_audit` treats only `failed` as an
// error.
audit_outcome write_audit(PWS& task, const work_block& block, uint16_t action) {
  const int db = task.dataset;
  const int file = audit_file_of(db);
  if (!file) return audit_outcome::no_audit_file;
  if (!block.current_record) return audit_outcome::failed;
  unique_buf entry(record::rcalc(db, file));
  if (!entry) return audit_outcome::failed;
  buf_block* const e = entry.get();
  field::fld_put_num(e, audit::time_header, audit::header_width, acctutil::now_time());
  field::fld_put_num(e, audit::date_header, audit::header_width, acctutil::today());
  field::fld_put_num(e, audit::action_header, audit::header_width, action);
  field::fld_put(e, audit::user, 1, gbl().station.user_name);
  field::fld_put(e, audit::record_type, 1, audit::recommendation_type);
  const bool change = action == audit::change_action;
  const std::vector<std::string> before =
      audit_lines_of_record(db, block, block.current_record, change);
  // Lines of a field count from 1, the vector from 0.
  for (size_t i = 0; i < before.size(); ++i) {
    field::fld_put(e, audit::lines, static_cast<int>(i + 1), before[i]);
  }
  // Only a change has new values to tell; any other action leaves the third text unwritten.
  if (change) {
    const std::vector<std::string> after = audit_lines_of_screen(db, block);
    for (size_t i = 0; i < after.size(); ++i) {
      field::fld_put(e, audit::new_lines, static_cast<int>(i + 1), after[i]);
    }
  }
  // `release` hands the buffer over with the call, so it is not freed here, whether the write
  // succeeds or not.
  return record::rcwrtd(db, entry.release()) ? audit_outcome::written : audit_outcome::failed;
}

}  // namespace advisory
