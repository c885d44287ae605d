/*
 * Puts the task and the database into the state a header handler expects, without running the
 * prompt loop. The typed text goes both to the prompt's field and to the task's input text, and
 * database edits are written back before the handler under test runs.
 */
#include "invoicing/tests/header_fixture.h"

#include <cstdio>

#include "common/record_layout.h"
#include "platform/acctutil/acctutil.h"
#include "record/indexes.h"
#include "record/records.h"

void header_test::enter(invoicing::slot s, std::string_view typed, int line, uint16_t exit) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  field::fld_put(0, prompt(s), line, typed);
  // The precision bounds the copy, since a string_view need not end in a null.
  std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                typed.data());
  task.exit_code = exit;
  task.last_key = 0;
  clear_flag(task, goto_prompt);
}

dma header_test::name_of(std::string_view id) const {
  index_key key = key_of(id);
  return record::ixexac(db, gbl().file_tables[db].of(file_kind::name).index(1), key);
}

void header_test::change_customer(std::string_view id,
                                  const std::function<void(buf_block*)>& edit) {
  const unique_buf name(record::rcred(db, name_of(id)));
  ASSERT_TRUE(name) << id;
  buf_block* const customer = record::rcredl(db, field::fld_num(name.get(), 1, 1));
  ASSERT_NE(customer, nullptr) << id;
  edit(customer);
  ASSERT_NE(record::rcwrt(db, customer), 0);
  basecore::buf_free(customer);
}

void header_test::supervisor_password(const std::string& password) {
  buf_block* const defaults = record::rconel(db, defaults_record);
  ASSERT_NE(defaults, nullptr);
  // An empty password is stored as an empty field and not as the hash of an empty text.
  field::fld_put(defaults, 2, 44, password.empty() ? "" : acctutil::hash_password(password));
  ASSERT_NE(record::rcwrt(db, defaults), 0);
  basecore::buf_free(defaults);
}
