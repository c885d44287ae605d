// The inventory directory: the item pick list of the next prompt's text, the directory service's
// requests, and the rows that the service sends back.
#include <cstring>
#include <memory>

#include "common/find_pws.h"
#include "common/pick_list.h"
#include "get/frame.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/task_block.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/pipe/pipe.h"
#include "record/records.h"

namespace get {
namespace {

constexpr size_t text_limit = 199;
constexpr uint32_t signal_wait_ms = 10;
constexpr uint32_t damaged_flags = 4;

// Whether a block is a whole record image: its size, header length and second offset agree with
// its length, the text fields end in a NUL, the number fields are whole, and a NUL ends it.
bool is_record_image(const uint8_t* bytes, size_t length) {
  if (length < static_cast<size_t>(min_record_size) || length > max_record_size) return false;
  const auto size = record_header::size.load(bytes);
  const auto header = record_header::length.load(bytes);
  const auto second = record_header::second_offset.load(bytes);
  if (size < min_record_size || static_cast<size_t>(size) != length) return false;
  if (header < record_header::bytes || header >= size) return false;
  if (bytes[size - 1] != '\0') return false;
  const int32_t end = size - 1;  // the terminator; a NUL before it may make the size even
  if (second == 0) {
    // Text fields alone: the text area runs to the terminator and holds at least one NUL.
    return std::memchr(bytes + header, '\0', static_cast<size_t>(end - header + 1)) != nullptr;
  }
  if (second <= header || second >= size) return false;
  if (bytes[second - 1] != '\0') return false;  // the last text field's end
  int32_t at = second;
  while (at + 4 <= end) {
    const int32_t count = load_le<int32_t>(bytes + at);
    if (count < 0 || count > (end - at - 4) / 8) return false;
    at += 4 + count * 8;
    if (at == end || (at == end - 1 && bytes[at] == '\0')) return true;
  }
  return at == end || (at == end - 1 && bytes[at] == '\0');
}

void empty_record(buf_block* record) {
  record::rcclr(record);
}

}  // namespace

void fetch_directory(buf_block* record, std::string_view text) {
  const std::string request(text);
  pipes::pipe_block block{pipes::inventory_directory, request.c_str(),
                          static_cast<int32_t>(request.size() + 1),
                          static_cast<int32_t>(gbl().now_stamp.load() & 0xFFFF'FFFF)};
  if (pipes::pipe_request(block) != 0) return;
  const auto* const answer = reinterpret_cast<const uint8_t*>(block.text);
  const size_t length = block.length > 0 ? static_cast<size_t>(block.length) : 0;
  if (!answer || !is_record_image(answer, length)) {
    empty_record(record);
    error::msg_show(damaged_flags, "Inventory directory answer is damaged");
  } else {
    const dma own_dma = ml_dma_of(record);
    const auto own_file = static_cast<uint16_t>(file_number_of(record));
    const int64_t delta = static_cast<int64_t>(length) - size_of(record);
    uint8_t* const at = record->record() + record_header::length.load(record->record());
    if (delta == 0 || record::rcxpd(1, record, at, delta)) {
      std::memcpy(record->record(), answer, length);
      record_header::ml_dma.store(record->record(), own_dma);
      record_header::file_number.store(record->record(), own_file);
    } else {
      empty_record(record);
    }
  }
  if (answer && !pipes::shared_free(answer)) error::msg_show(damaged_flags, "HeapFree memory error.");
}

void world_inventory_dir() {
  PWS* const task = find_pws();
  if (!task) return;
  PWS& pws = *task;
  ini_G_get();
  if (!block_of(pws)) return;
  std::string text = field::fld_text(field::screen_data, pws.cur_prompt + 1, pws.cur_line);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return;
  text = text.substr(first, text_limit);
  item_pick_list(pws, pws.dataset, 1, text);
}

void make_dir_record(int token, const char* text, int mode) {
  PWS* const task = find_pws();
  if (!task) return;
  PWS& pws = *task;
  ini_G_get();
  if (!block_of(pws)) return;
  if (pws.dataset == 0) pws.dataset = 1;
  set_flag(pws, directory_search);
  pws.directory_token = token;
  if (mode == 1) item_pick_list(pws, pws.dataset, 0, text ? text : "");
  dbselect::pick_list_of(pws).pick_flags |= pick_directory;
  if (!pws.dir_request_event) pws.dir_request_event = std::make_unique<os::event>();
  pws.dir_request_event->signal();
  basecore::wait_ms(signal_wait_ms);
  clear_flag(pws, directory_search);
}

}  // namespace get
