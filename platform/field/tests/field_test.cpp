/*
 * Checks the stored bytes of a record's fields together with the calls that edit and read them.
 * Each fixture holds one temporary record `r`, and `data()` returns what follows its first 24
 * bytes, so the expected strings spell out separators, counts and terminator. `Fields` covers
 * texts, numbers, refusals, screen selectors and a random run against plain vectors.
 * `BinaryFields` covers raw bytes that may themselves contain separators.
 */
#include <random>

#include "tests/support/fixtures.h"

namespace {

using namespace field;

struct Fields : task_test {
  std::string data() const { return {bytes_of(r).begin() + 24, bytes_of(r).end()}; }
  int32_t word(size_t offset) const { return load_le<int32_t>(r->record() + offset); }
  // `number` and `count` spell small little-endian values of 8 and 4 bytes, the widths of a stored
  // number and of a field's count.
  static std::string number(char low) { return low + std::string(7, '\0'); }
  static std::string count(char low) { return low + std::string(3, '\0'); }

  // Must stay above `r`: members are initialised in declaration order, and `r` is taken from
  // `owner`.
  const unique_buf owner{record::rctmp()};
  buf_block* const r = owner.get();
};

TEST_F(Fields, TextsLieInFieldOrder) {
  fld_put(r, 3, 2, "b");
  // Two NULs stand for the empty fields 1 and 2, and 0xFF for the empty occurrence 1. The literal
  // is split because a hex escape swallows the hex digits after it, so "\xFFb" would be one
  // character.
  EXPECT_EQ(data(),
            "\0\0\xFF"
            "b\0"s);
  fld_store(r, 1, 1, "one");
  fld_ins(r, 3, 2, "a");
  fld_ins_after(r, 3, 3, "c");
  EXPECT_EQ(data(),
            "one\0\0\xFF"
            "a\xFF"
            "b\xFF"
            "c\0"s);
  EXPECT_EQ(fld_count(r, 3), 4);
  EXPECT_EQ(fld_text(r, 3, 3), "b");
  // Occurrence 1 is empty but present, so it reads as ""; occurrence 5 and field 4 do not exist
  // and give no value.
  EXPECT_EQ(fld_text_end(r, 3, 1), "");
  EXPECT_EQ(fld_text_end(r, 3, 5), std::nullopt);
  EXPECT_EQ(fld_text_end(r, 4, 0), std::nullopt);

  fld_del(r, 3, 1);
  fld_del(r, 3, 3);
  // `list` views the record's own bytes, so it has to be used up before the next edit.
  std::string_view list = *fld_text_end(r, 3, 0);
  EXPECT_EQ(fld_next_item(list), "a");
  EXPECT_EQ(list, "b");
  fld_del(r, 3, 0);
  EXPECT_EQ(data(), "one\0"s);
}

TEST_F(Fields, NumbersFollowTheTextsAndHeaderValuesPrecedeThem) {
  fld_put_num(r, 2, 2, 7);
  // The number area holds a count for each field, here 0 and 2, then the values. It starts at 25,
  // behind the 24 header bytes and one NUL.
  EXPECT_EQ(data(), "\0"s + count(0) + count(2) + number(0) + number(7) + '\0');
  EXPECT_EQ(word(4), 25);

  fld_put(r, 1, 1, "ab");
  fld_put_num(r, -2, 2, 0x8001);
  // Negative fields count back from the end of the header. It grows from 24 to 30 bytes, putting
  // -6 at 24 and leaving -2 directly before the texts, at 28.
  fld_put_num(r, -6, 4, -2);
  fld_ins_num(r, 2, 1, 5);
  fld_del_num(r, 2, 2);
  EXPECT_EQ(data(),
            "\xFE\xFF\xFF\xFF\x01\x80"
            "ab\0"s +
                count(0) + count(2) + number(5) + number(7) + '\0');
  EXPECT_EQ(word(20), 30);
  EXPECT_EQ(word(4), 33);
  EXPECT_EQ(fld_num(r, -2, 2), 0x8001);
  // The same place read one byte wide gives only the low byte of 0x8001.
  EXPECT_EQ(fld_num(r, -2, 1), 1);
  EXPECT_EQ(fld_num(r, -6, 4), -2);
  // 30 - 8 is 22, which lies inside the fixed header.
  EXPECT_EQ(fld_num_end(r, -8, 2), std::nullopt);
  EXPECT_EQ(fld_next_link(r, 2, 0), 5);
  EXPECT_EQ(fld_num_end(r, 2, 3), std::nullopt);

  // Once the last values go, the counts go too and the stored offset returns to 0.
  fld_del_num(r, 2, 0);
  EXPECT_EQ(data(),
            "\xFE\xFF\xFF\xFF\x01\x80"
            "ab\0"s);
  EXPECT_EQ(word(4), 0);
}

TEST_F(Fields, WhatWouldDamageTheRecordIsRefused) {
  // Occurrence 0 writes the whole field, so here the separator is allowed; for a single
  // occurrence, and for an insert at 0, it is refused.
  fld_put(r, 1, 0,
          "a\xFF"
          "b");
  const std::string before = data();
  EXPECT_FALSE(fld_put(r, 1, 1, "x\xFFy"));
  EXPECT_FALSE(fld_put(r, 1, 0, "x\0y"s));
  EXPECT_FALSE(fld_ins(r, 1, 0, "x\xFFy"));
  EXPECT_FALSE(fld_put(r, 0, 1, "x"));
  EXPECT_FALSE(fld_put(r, 2, 1, std::string(25'000'000, 'x')));
  // Four bytes at -2 would run two bytes past the header, and 65536 is one more than two bytes can
  // hold.
  EXPECT_FALSE(fld_put_num(r, -2, 4, 1));
  EXPECT_FALSE(fld_put_num(r, -2, 2, 65536));
  EXPECT_FALSE(fld_put(nullptr, 1, 1, "x"));
  // One message for each of the eight refused calls.
  EXPECT_THAT(shown(), SizeIs(8));
  EXPECT_EQ(data(), before);
}

TEST_F(Fields, SelectorsNameTheScreensOfTheTask) {
  task.data_record = r;
  PWS* const child = screen::CreatePWS(&task);
  child->data_record = record::rctmp();
  fld_store(-1, 1, 1, "caller");
  fld_store(0, 2, 1, "quiet");
  fld_put(0, 9, 1, "child");
  // Field 9 is bit 1 of byte 1. Field 2 would be 0x04 in byte 0, but `fld_store` leaves no mark.
  EXPECT_EQ(child->dirty_prompts[0], 0x01);
  EXPECT_EQ(child->dirty_prompts[1], 0x02);
  // The parent is current from here on, so the same two records are now reached as 0 and 1.
  screen::PutPWS(&task);
  EXPECT_EQ(fld_text(0, 1, 1), "caller");
  EXPECT_EQ(fld_text(1, 9, 1), "child");
  EXPECT_EQ(fld_record(-1), nullptr);
}

TEST_F(Fields, RandomEditsAgreeWithAModel) {
  // A fixed seed makes a failing round repeatable.
  std::mt19937 random(5);
  std::array<texts, 5> words;
  std::array<std::vector<int64_t>, 5> numbers;
  const auto edit = [](auto& list, int how, size_t at, auto value) {
    // Growing the list first mirrors the separators that an edit past the end adds; the blanks
    // read back as "" or 0.
    list.resize(std::max(list.size(), at + 1));
    if (how == 0) list[at] = value;
    if (how == 1) list.insert(list.begin() + at, value);
    if (how == 2) list.erase(list.begin() + at);
  };
  for (int round = 0; round < 3000; ++round) {
    // Index 0 of the arrays stays unused, as fields start at 1. Values 2 and 3 both become a
    // removal, so half the edits remove and the lists stay short.
    const int f = 1 + random() % 4, at = 1 + random() % 4, how = std::min<int>(random() % 4, 2);
    if (random() % 2) {
      const std::string word(random() % 3 * 150, 'a' + round % 26);
      edit(words[f], how, at - 1, word);
      ASSERT_TRUE(how == 0   ? fld_put(r, f, at, word)
                  : how == 1 ? fld_ins(r, f, at, word)
                             : fld_del(r, f, at));
    } else {
      const int64_t value = -round;
      edit(numbers[f], how, at - 1, value);
      ASSERT_TRUE(how == 0   ? fld_put_num(r, f, at, value)
                  : how == 1 ? fld_ins_num(r, f, at, value)
                             : fld_del_num(r, f, at));
    }
    // Adds one more two-byte header value every 100 rounds, moving the texts and numbers: round
    // 100 writes -4, round 2900 writes -60.
    if (round % 100 == 0) fld_put_num(r, -2 - round / 50, 2, round);
    for (int g = 1; g <= 4; ++g) {
      for (size_t i = 0; i < words[g].size(); ++i) ASSERT_EQ(fld_text(r, g, i + 1), words[g][i]);
      for (size_t i = 0; i < numbers[g].size(); ++i) ASSERT_EQ(fld_num(r, g, i + 1), numbers[g][i]);
    }
    ASSERT_EQ(bytes_of(r).back(), 0);
  }
  // Written in round 100, it must have survived the later growth of the header.
  EXPECT_EQ(fld_num(r, -4, 2), 100);
}

}  // namespace

namespace {

using namespace field;
using namespace std::string_view_literals;

struct BinaryFields : task_test {
  std::string data() const { return {bytes_of(r).begin() + 24, bytes_of(r).end()}; }
  static std::span<const uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
  }
  static std::string text(std::optional<std::span<const uint8_t>> read) {
    // The marker keeps a missing value distinct from empty bytes.
    return read ? std::string(read->begin(), read->end()) : "(none)";
  }

  const unique_buf owner{record::rctmp()};
  buf_block* const r = owner.get();
};

TEST_F(BinaryFields, BytesAreKeptWholeBehindTheTextsAndReadBackByTheirLength) {
  const std::string_view picture = "\0\xFF\x01\0\0"sv;  // ends in NULs, as pixels may
  fld_put(r, 2, 1, "RED");
  ASSERT_TRUE(fld_put_bytes(r, 4, bytes(picture)));
  // The 0xFF behind the bytes keeps their trailing NULs from being taken for empty fields and cut
  // off.
  EXPECT_EQ(data(), "\0RED\0\0"s + std::string(picture) + "\xFF\0"s);
  EXPECT_EQ(text(fld_bytes(r, 4, picture.size())), picture);
  // Five bytes and the 0xFF make six, so seven would reach beyond the texts.
  EXPECT_EQ(text(fld_bytes(r, 4, 7)), "(none)");  // never past the text area

  // The texts before it change as usual, with numbers behind them too.
  fld_put_num(r, 1, 1, 9);
  // Fields in front of the bytes are still found by counting NULs, as the NULs inside the bytes
  // come later.
  fld_put(r, 2, 1, "GREEN");
  fld_put(r, 1, 1, "X");
  EXPECT_EQ(text(fld_bytes(r, 4, picture.size())), picture);
  EXPECT_EQ(fld_text(r, 2, 1), "GREEN");
  EXPECT_EQ(fld_num(r, 1, 1), 9);

  // Written again: shorter bytes replace the old ones.
  ASSERT_TRUE(fld_put_bytes(r, 4, bytes("ab")));
  EXPECT_EQ(text(fld_bytes(r, 4, 2)), "ab");
  EXPECT_EQ(fld_text(r, 2, 1), "GREEN");
  EXPECT_EQ(fld_num(r, 1, 1), 9);
}

TEST_F(BinaryFields, AnEmptyRecordGetsTheEmptyFieldsBeforeTheBytes) {
  ASSERT_TRUE(fld_put_bytes(r, 3, bytes("\xFF\0"sv)));
  // Two NULs for fields 1 and 2, the two bytes, then the closing 0xFF and the terminator.
  EXPECT_EQ(data(), "\0\0\xFF\0\xFF\0"s);
  EXPECT_EQ(text(fld_bytes(r, 3, 2)), "\xFF\0"s);
  EXPECT_EQ(fld_text(r, 1, 1), "");
}

}  // namespace
