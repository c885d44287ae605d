// The situations that tests start from.
#pragma once

#include <gmock/gmock.h>

#include <thread>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/database_files.h"
#include "record/indexes.h"
#include "record/records.h"

using namespace std::string_literals;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using text::join;

using texts = std::vector<std::string>;

// The messages since the last call, each as its flags in hexadecimal, a blank and its text.
texts shown();

std::string read_whole_file(const std::string& path);
void write_whole_file(const std::string& path, const std::string& bytes);
// How often `part` stands in `text`, overlapping places counted.
size_t count_of(const std::string& text, const std::string& part);

// Runs `work` on a thread, and so in a task, of its own.
template <typename Work>
void as_other_task(Work work) {
  std::thread(work).join();
}

// A fresh task of user "ANN" with an empty data directory. A message that the test has not taken
// with `shown` fails it.
class task_test : public testing::Test {
 protected:
  task_test();
  ~task_test() override;

  std::string path_of(std::string_view name) const { return join(directory, "/", name); }

  std::string directory;
  PWS& task;
};

// The same with a new database, open and current.
class database_test : public task_test {
 protected:
  database_test();

  // The bytes of the file, behind the engine's back.
  template <typename T = int64_t>
  T peek(int64_t position) const {
    return load_le<T>(reinterpret_cast<const uint8_t*>(peek_bytes(position, sizeof(T)).data()));
  }
  template <typename T = int64_t>
  void poke(int64_t position, std::type_identity_t<T> value) const {
    poke_bytes(position, {reinterpret_cast<const char*>(&value), sizeof value});
  }
  std::string peek_bytes(int64_t position, size_t size) const;
  void poke_bytes(int64_t position, std::string_view bytes) const;

  // Writes a record with these text fields, and returns its mlDMA.
  dma add(int file, const texts& fields) const;
  dma rewrite(dma address, int field, std::string_view text) const;
  std::string text_of(dma address, int field = 1) const;
  dma data_of(dma address) const { return peek(address + 16); }
  void create_defaults() const;

  // Opens the database again, as a station must after switching its page cache on or off.
  void reopen();

  // Defines the standard name file, and gives its shared handles.
  int define_names(const texts& indexes);
  index_handle name_index(int number) const;

  // The records of an index in key order, and the text at the start of each key.
  std::vector<dma> scan(index_handle index) const;
  texts keys_in(index_handle index) const;

  std::string path;
  int db = 0;
  int names = 0;
};

index_key key_of(std::string_view text);
std::string text_in(const index_key& key);
