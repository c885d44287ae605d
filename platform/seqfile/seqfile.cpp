/*
 * Reads files through small integer handles, each an index into a table of open files in the
 * task's library slot. The calls turn the handle into its file through `file_of`, which gives null
 * for a handle out of range, a free entry or a thread without a task, and they then report
 * failure. Reading, searching and seeking share the one position of the file, so each starts where
 * the last one ended.
 */
#include "platform/seqfile/seqfile.h"

#include <array>
#include <cstdio>

#include "common/find_pws.h"
#include "platform/string/text.h"

namespace seqfile {
namespace {

constexpr size_t max_open = 16;

struct seq_block {
  std::array<std::FILE*, max_open> files;
};
// The table is laid over the slot's memory, so it must fit the size reserved there.
static_assert(sizeof(seq_block) <= lib_slot::seqfile.size);

seq_block* block() {
  PWS* const pws = find_pws();
  return pws ? static_cast<seq_block*>(pws->lib_slots[lib_slot::seqfile.position]) : nullptr;
}

std::FILE* file_of(int handle) {
  seq_block* const files = block();
  if (!files || handle < 0 || static_cast<size_t>(handle) >= max_open) return nullptr;
  return files->files[static_cast<size_t>(handle)];
}

// Slides a window of the text's length over the file, with `at` as the position of its first byte.
// Searching "ab" from 10 in "xab", the window is "xa" at 10, then "ab" at 11.
int64_t find(int handle, std::string_view text, bool any_case) {
  std::FILE* const file = file_of(handle);
  if (!file || text.empty()) return not_found;
  const long start = std::ftell(file);
  const auto same = [any_case](char a, char b) {
    return any_case ? text::to_upper(a) == text::to_upper(b) : a == b;
  };
  std::string window;
  int64_t at = start;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    window.push_back(static_cast<char>(c));
    if (window.size() > text.size()) {
      window.erase(0, 1);
      ++at;
    }
    if (window.size() == text.size() &&
        std::equal(window.begin(), window.end(), text.begin(), text.end(), same)) {
      // Reading has gone past the match, so the position is moved back to its first byte.
      std::fseek(file, static_cast<long>(at), SEEK_SET);
      return at;
    }
  }
  std::clearerr(file);
  std::fseek(file, start, SEEK_SET);
  return not_found;
}

}  // namespace

void ini_G_seqfile() { make_library_block(lib_slot::seqfile); }

int seq_open(const std::string& path) {
  seq_block* const files = block();
  if (!files) return -1;
  for (size_t handle = 0; handle < max_open; ++handle) {
    if (files->files[handle]) continue;
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    files->files[handle] = file;
    return static_cast<int>(handle);
  }
  return -1;
}

bool seq_read_line(int handle, std::string& line) {
  line.clear();
  std::FILE* const file = file_of(handle);
  if (!file) return false;
  int c = std::fgetc(file);
  // Only an end met before any character is the end; a last line without a line end is still
  // given.
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
    if (line.size() < max_line) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

int64_t seq_find(int handle, std::string_view text) { return find(handle, text, false); }
int64_t seq_find_text(int handle, std::string_view text) { return find(handle, text, true); }

int64_t seq_tell(int handle) {
  std::FILE* const file = file_of(handle);
  return file ? std::ftell(file) : not_found;
}

bool seq_seek(int handle, int64_t position) {
  std::FILE* const file = file_of(handle);
  return file && position >= 0 && std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
}

bool seq_rewind(int handle) { return seq_seek(handle, 0); }

void seq_close(int handle) {
  seq_block* const files = block();
  if (!file_of(handle)) return;
  std::fclose(files->files[static_cast<size_t>(handle)]);
  // Frees the handle for the next `seq_open`, which takes the lowest free one.
  files->files[static_cast<size_t>(handle)] = nullptr;
}

}  // namespace seqfile
