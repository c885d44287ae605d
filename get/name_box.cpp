#include <cstring>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/add_offer.h"
#include "get/name_found.h"
#include "get/name_lookup.h"
#include "get/task_block.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/wait.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "platform/using/using.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t name_found_id = 661;
constexpr char br = error::line_break;
constexpr char phone_picture[] = "'       /   -   '";
constexpr char ss_picture[] = "    SS No.: `  -  -   `";
constexpr char balance_picture[] = "Current balance is $$##,###,###^##-";
constexpr char credit_picture[] = "Credit limit is    $$##,###,###^##";
constexpr char discount_picture[] = "Blanket discount is      ###^####%";
constexpr size_t box_limit = 999;
constexpr size_t label_limit = 39;
constexpr size_t state_limit = 2;
constexpr size_t zip_limit = 9;
constexpr size_t zip_short = 5;

constexpr int customer_status_letters = 63;
constexpr int vendor_balance = -8;  // 8 bytes
namespace employee_field {
constexpr int ss_number = 2;
constexpr int notes = 13;
}  // namespace employee_field

std::string formatted(std::string_view picture, std::string_view value) {
  std::string out;
  pictures::picture_format(picture, value, out);
  return out;
}

std::string text_of(buf_block* record, int field, int occurrence = 1) {
  return field::fld_text(record, field, occurrence);
}

std::string right_trimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == text.npos ? 0 : end + 1));
}

std::string phone_text(std::string_view phone) {
  return std::string(text::text_trim(formatted(phone_picture, phone)));
}

void add_notes(name_box& box, buf_block* record, int field, int lines) {
  for (int line = 1; line <= lines; ++line) {
    const std::string note = text_of(record, field, line);
    if (note.empty()) continue;
    if (line == 1) box.text += std::string(1, br) + "[line]";
    box.text += std::string(1, br) + "{{c=green}}" + note;
    box.has_notes = true;
  }
}

// The figures of the customer or vendor behind the name.
void add_role_figures(name_box& box, int db, buf_block* name, uint16_t type) {
  const file_kind kind = type == name_type::customer ? file_kind::customer : file_kind::vendor;
  const int file = gbl().file_tables[db].of(kind).file_number;
  const int64_t link = field::fld_num(name, type, 1);
  const unique_buf role(link && file ? record::rcredf(db, link, file) : nullptr);
  int64_t balance = 0;
  std::string credit, discount, price_code;
  bool inactive = false;
  if (role && type == name_type::customer) {
    balance = field::fld_num(role.get(), customer::balance, customer::balance_width);
    credit = text_of(role.get(), customer::credit_limit).substr(0, label_limit);
    discount = text_of(role.get(), customer::discount_pct).substr(0, zip_limit);
    price_code = text_of(role.get(), customer::price_code).substr(0, label_limit);
    box.status_letters = acctutil::addon_edition()
                             ? text_of(role.get(), customer_status_letters).substr(0, 99)
                             : acctutil::flags_to_text(static_cast<uint16_t>(field::fld_num(
                                   role.get(), customer::flags, customer::flags_width)));
    inactive = text::set_has(box.status_letters, "0");
  } else if (role) {
    balance = -field::fld_num(role.get(), vendor_balance, 8);
  }
  box.text += std::string(1, br) + "Price code: " + price_code;
  box.text += std::string(1, br) + "{{c=ired}}";
  box.text +=
      balance ? formatted(balance_picture, std::to_string(balance)) : "[ No current balance ]";
  if (type != name_type::customer) return;
  if (!credit.empty()) box.text += std::string(1, br) + formatted(credit_picture, credit);
  if (!discount.empty()) box.text += std::string(1, br) + formatted(discount_picture, discount);
  if (inactive) box.text += std::string(1, br) + "{*** Customer is Inactive ***}";
}

bool setting_on(std::string_view key) {
  return text::text_upper(userprefs::user_setting(0, userprefs::user_scope, key)).starts_with('Y');
}

bool box_waits(const task_block& block, const name_box& box) {
  if (block.showing_name || !box.has_notes) return false;
  return (block.name_type == name_type::customer && setting_on("CUSTBOX_WAIT")) ||
         (block.name_type == name_type::vendor && setting_on("VENDBOX_WAIT")) ||
         (block.employee_box && setting_on("EMPBOX_WAIT")) || setting_on("NAMEBOX_WAIT");
}

constexpr uint32_t box_flags = 0xC00;
constexpr uint32_t wait_flags = 0x4000E00;
constexpr uint32_t ask_flags = 0x420;
constexpr uint16_t exit_no_lookup = 6;
const char* add_screen_of(uint16_t type) {
  switch (type) {
    case name_type::customer: return "AR";
    case name_type::vendor: return "AP";
    case name_type::employee: return "EMP";
    default: return "NAME";
  }
}

}  // namespace

name_box build_name_box(PWS& pws, int db) {
  task_block& block = *block_of(pws);
  buf_block* const name = block.item_buffer;
  name_box box;
  box.text = "{{c=blue,a=0,s=16}}" + text_of(name, name_field::name, 1);
  if (const std::string second = text_of(name, name_field::name, 2); !second.empty())
    box.text += ", " + second;
  if (const std::string line = text_of(name, name_field::address, 1); !line.empty()) {
    box.text += std::string(1, br) + "{{a=}}" + line;
    if (const std::string line2 = text_of(name, name_field::address, 2); !line2.empty())
      box.text += std::string(1, br) + line2;
  }
  if (const std::string city = text_of(name, name_field::city); !city.empty()) {
    std::string zip = text_of(name, name_field::zip).substr(0, zip_limit);
    if (zip.size() > zip_short) zip.insert(zip_short, "-");
    box.text += std::string(1, br) + city + ", " +
                text_of(name, name_field::state).substr(0, state_limit) + " " + zip;
  }
  if (const std::string phone = text_of(name, name_field::phone, 1); !phone.empty()) {
    std::string label =
        right_trimmed(text_of(name, name_field::phone_labels, 1)).substr(0, label_limit);
    if (label.empty()) label = "Phone";
    box.text += std::string(1, br) + "[line]" + br + label + ": " + phone_text(phone);
  }
  if (block.employee_box) {
    const int64_t link = field::fld_num(name, name_field::employee_link, 1);
    const unique_buf employee(link ? record::rcred(db, link) : nullptr);
    if (employee) {
      if (const std::string ss = text_of(employee.get(), employee_field::ss_number); !ss.empty())
        box.text += formatted(ss_picture, ss);
      add_notes(box, employee.get(), employee_field::notes, 2);
    }
  } else if (const std::string phone = text_of(name, name_field::phone, 2); !phone.empty()) {
    std::string label =
        right_trimmed(text_of(name, name_field::phone_labels, 2)).substr(0, label_limit);
    if (!label.empty()) label += ": ";
    box.text += std::string(1, br) + label + phone_text(phone);
  }
  add_notes(box, name, name_field::notes, 4);
  if (block.name_type == name_type::customer || block.name_type == name_type::vendor)
    add_role_figures(box, db, name, block.name_type);
  if (box.text.size() > box_limit) box.text.resize(box_limit);
  return box;
}

dma name_found(PWS& pws, int db, dma address, uint32_t flags, uint16_t type) {
  const basecore::trace_scope trace(name_found_id);
  if (pws.flag_word_2.has(stop_function_list.mask | end_screen_now.mask)) return address;
  task_block& block = *block_of(pws);

  if (address) {
    const int names = gbl().file_tables[db].of(file_kind::name).file_number;
    if (block.item_buffer) basecore::buf_free(block.item_buffer);
    block.item_buffer = record::rcredf(db, address, names);
    if (!block.item_buffer) return address;
    const std::string id = text_of(block.item_buffer, name_field::id).substr(0, 499);
    if (!(flags & name_flags::no_box)) {
      name_box box = build_name_box(pws, db);
      if (box_waits(block, box)) {
        box.text += std::string(1, br) + "Press {Y} to continue.";
        while (!text::text_upper(error::msg_input(flags | wait_flags, box.text, 0, 0, "Y"))
                    .starts_with('Y')) {
        }
      } else {
        error::msg_box(flags | box_flags, box.text, 0, 0);
      }
      if (acctutil::site_is("PORVEL") && text::set_has(box.status_letters, "B"))
        error::msg_show(0, "Customer is Direct Sale");
    }
    if (pws.exit_code == exit_no_lookup) {
      basecore::delay_ms(100);
      keyentry::flush_keys();
    }
    if (!(flags & name_flags::no_write_back)) field::fld_put(0, pws.cur_prompt, pws.cur_line, id);
    return address;
  }

  if (has_flag(pws, no_add_offer) || has_flag(pws, no_add_screen)) return 0;
  if (!error::msg_ask((flags & ~name_flags::no_box) | ask_flags, "?Name not found - add it now", 0,
                      0))
    return 0;
  return run_marked_add_screen(pws, add_screen_of(type));
}

}  // namespace get
