/*
 * Checks the bytes of the index keys built from a record, and which definitions are accepted. Each
 * test fills fields of one shared buffer, turns a segment text into an index handle and compares
 * the outcome of `bldkey`, or of `keys_of`, which collects all keys of a record. The outcome is a
 * built key, a skipped one, or none when the record has no more. Keyword keys depend on the calls
 * before them, so their walk has to be restarted first.
 */
#include <chrono>

#include "platform/index/index.h"
#include "platform/index/index_definition.h"
#include "tests/support/fixtures.h"

namespace {

using namespace record;
using field::fld_put;
using field::fld_put_num;
using enum key_result;

struct IndexKeys : task_test {
  // A known address in the header lets `key` check that each built key carries the record's
  // address.
  IndexKeys() { record_header::ml_dma.store(r, 0x1234); }

  static unique_buf index_of(std::string_view segments) {
    std::string fault;
    // `value()` throws on a text that does not parse, so only sound segments may be passed here.
    return unique_buf(
        indexes::make_handle(indexes::parse_definition(join("x;0;", segments), fault).value()));
  }

  // The result and, when a key was built, its key part.
  std::pair<key_result, std::string> key(std::string_view segments, uint16_t occurrence = 1) {
    const unique_buf index = index_of(segments);
    const index_descriptor& described = descriptor_of(index.get());
    index_key bytes;
    bool used = false;
    const key_result result = bldkey(buffer.get(), bytes, index.get(), occurrence, used, words);
    if (result != built) return {result, ""};
    EXPECT_EQ(described.address_in(bytes.data()), 0x1234);
    return {result, {bytes.begin(), bytes.begin() + described.key_length}};
  }
  static std::pair<key_result, std::string> is(std::string bytes) { return {built, bytes}; }

  const unique_buf buffer{rctmp()};
  uint8_t* const r = buffer->record();
  // Handed to `bldkey` on each call, so that a keyword walk can go on from one call to the next.
  char words[keyword_buffer_size];
};

// A segment reads as field, type, length or bit number, then flags and values. Numbers are stored
// low byte first, and a key of odd length is filled up with a zero byte.
TEST_F(IndexKeys, EveryTypeOfTextField) {
  // For example, 258 is 0x0102, so one byte gives 2 and two bytes give 2, 1. Text loses its
  // blanks, ends at the \xFF between occurrences and is cut by bytes, so an accented letter takes
  // two. 65536 has just bit 16 set, which type 15 finds and type 14 does not. Field 9 is absent
  // and gives zeros: 3 + 1 + 4 bytes before the "x".
  const struct {
    const char *value, *segments;
    std::string bytes;
  } cases[] = {
      {"258", "1,1,1", "\2\0"s},
      {"258", "1,2,2", "\2\1"s},
      {"-2", "1,3,4", "\xFE\xFF\xFF\xFF"s},
      {"4294967298", "1,4,8", "\2\0\0\0\1\0\0\0"s},
      {"1.5", "1,5,4", "\0\0\xC0\x3F"s},
      {"-2", "1,6,8", "\0\0\0\0\0\0\0\xC0"s},
      {"AB CD EFGH", "1,8,6", "ABCDEF"},
      {"ab\xFF"
       "cd",
       "1,8,3,U", "AB\0\0"s},
      {"\xC3\x89mile", "1,8,4", "\xC3\x89mi"},
      {"01/02/1920", "1,10,2", "\2\0"s},
      {"5", "1,13,0;1,14,1", "\1\0"s},
      {"65536", "1,15,16;1,14,16", "\1\0"s},
      {"1099511627776", "1,20,39;1,20,40", "\0\1"s},
      {"0A", "1,18,1,,5,A;1,18,1,,5,B", "\1\0"s},
      {"x", "9,8,3;9,15,20;9,3,4;1,8,2", "\0\0\0\0\0\0\0\0x\0"s},
  };
  for (const auto& [value, segments, bytes] : cases) {
    // Occurrence 0 replaces the whole field, so nothing of the previous case remains.
    fld_put(buffer.get(), 1, 0, value);
    EXPECT_EQ(key(segments), is(bytes)) << segments;
  }
}

TEST_F(IndexKeys, LinksAndHeaderValues) {
  fld_put_num(buffer.get(), 2, 1, 0x2001);
  fld_put_num(buffer.get(), -2, 2, 0x0461);  // "a", bits 0, 5, 6 and 10
  fld_put_num(buffer.get(), -6, 4, 1 << 20);
  // The lowest bit of the link is left out of the key: 0x2001 is keyed as 0x2000.
  EXPECT_EQ(key("2,11,8"), is("\0\x20\0\0\0\0\0\0"s));
  EXPECT_EQ(key("-2,2,2;-2,8,1,U"), is("a\4A\0"s));
  // Bit 10 is set, bit 1 is not, and bit 20 of -6 is. The last byte is 0 although bit 0 of -2 is
  // set: type 13 does not find it in this header value.
  EXPECT_EQ(key("-2,14,10;-2,14,1;-6,15,20;-2,13,0"), is("\1\0\1\0"s));
  EXPECT_EQ(key("-2,18,1,,A;-2,18,1,,1,2"), is("\1\0"s));
  EXPECT_EQ(key("-40,2,2,E"), is("\0\0"s)) << "a value the record does not have is not empty";
  EXPECT_EQ(key("-2,2,2,O").first, skipped);
}

TEST_F(IndexKeys, EmptyValuesGiveNoKeyWhenTheSegmentSaysSo) {
  fld_put(buffer.get(), 2, 1, "0");
  fld_put(buffer.get(), 3, 1, " ");
  fld_put_num(buffer.get(), 1, 1, 0);
  fld_put_num(buffer.get(), -2, 2, 0);
  for (const char* segment :
       {"1,8,4", "9,8,4", "2,2,2", "2,6,8", "2,10,2", "1,11,8", "5,11,8", "-2,2,2"}) {
    // The same empty value gives a key of zeros without the flag E and no key with it.
    EXPECT_EQ(key(segment).first, built) << segment;
    EXPECT_EQ(key(join(segment, ",E")).first, skipped) << segment;
  }
  // A lone blank is not an empty value, and a bit that is not set is still a value to be keyed.
  EXPECT_EQ(key("3,8,4,E;2,14,0,E").first, built);
}

TEST_F(IndexKeys, OneKeyPerOccurrence) {
  fld_put(buffer.get(), 1, 0,
          "a\xFF\xFF"
          "c");
  EXPECT_EQ(key("1,8,2,O;0,12,2", 2), is("\0\0\2\0"s));
  // An empty occurrence is skipped, not none: the walk must go on, since occurrence 3 still has a
  // key.
  EXPECT_EQ(key("1,8,2,OE;0,12,2", 2).first, skipped);
  EXPECT_EQ(key("1,8,2,OE;0,12,2", 3), is("c\0\3\0"s));
  EXPECT_EQ(key("1,8,2,OE;0,12,2", 4).first, none);
}

TEST_F(IndexKeys, OneKeyPerDistinctWord) {
  fld_put(buffer.get(), 1, 0, "Red top, red\xFF(Reddish) Inc. A-1");
  fld_put(buffer.get(), 2, 0, "top/ more");
  const auto words_of = [&](const char* segments) {
    texts found;
    // The walk remembers the words already given, so without a restart a second list would begin
    // where the last one ended.
    restart_keywords();
    for (auto next = key(segments); next.first == built; next = key(segments))
      found.push_back(next.second.c_str());
    return found;
  };
  // Cut to three letters, REDDISH equals RED and gives no second key.
  EXPECT_THAT(words_of("1,8,3,K"), ElementsAre("RED", "TOP", "INC", "A-1"));
  // The segment of length 0 adds the words of field 2 to the same part of the key; TOP is already
  // there, so only MORE is new.
  EXPECT_THAT(words_of("1,8,10,K;2,8,0"),
              ElementsAre("RED", "TOP", "REDDISH", "INC", "A-1", "MORE"));
}

// A keyword segment that the key has no room for is never reached: each call builds the same key
// again. No record has more keys than bytes, and no more words than the keyword buffer holds.
TEST_F(IndexKeys, ADescriptorThatBuildsMoreKeysThanARecordCanHaveIsDamaged) {
  std::string words;
  for (int i = 0; i < 1000; ++i) words += join("W", i, " ");
  fld_put(buffer.get(), 1, 0, words);
  EXPECT_THAT(keys_of(buffer.get(), index_of("1,8,8,K").get()), testing::Optional(SizeIs(1000)));

  const unique_buf damaged = index_of("1,8,8,K");
  // Four bytes are too few for the segment's eight, so the walk never gets to its end by itself
  // and `keys_of` has to give up.
  descriptor_of(damaged.get()).key_length = 4;
  EXPECT_EQ(keys_of(buffer.get(), damaged.get()), std::nullopt);
  fld_put(buffer.get(), 1, 0, "one");
  EXPECT_EQ(keys_of(buffer.get(), damaged.get()), std::nullopt) << "a short record too";

  // 2000 occurrences in 3999 bytes are many keys, but still a sound record that must not be taken
  // for damage.
  std::string occurrences = "x";
  for (int i = 1; i < 2000; ++i) occurrences += "\xFFx";
  fld_put(buffer.get(), 1, 0, occurrences);
  EXPECT_THAT(keys_of(buffer.get(), index_of("1,8,2,O;0,12,2").get()),
              testing::Optional(SizeIs(2000)))
      << "one key for each occurrence, each of two bytes";
}

// Each occurrence is found from the one before, as long as `keys_of` walks the record; the keys
// are those that `bldkey` builds occurrence by occurrence.
TEST_F(IndexKeys, ManyOccurrencesAreKeyedInTimeThatGrowsWithTheirNumber) {
  const unique_buf index = index_of("2,8,3,O;1,8,2,O;0,12,2");
  fld_put(buffer.get(), 1, 0,
          "a\xFF\xFF"
          "c");
  std::string values;
  // Every seventh value is empty. The text ends with a separator, which opens no further
  // occurrence, so there are 300 keys and not 301.
  for (int i = 0; i < 300; ++i) values += i % 7 == 0 ? "\xFF" : join(i, "\xFF");
  fld_put(buffer.get(), 2, 0, values);
  std::vector<index_key> one_by_one;
  bool used = false;
  index_key built;
  for (uint16_t occurrence = 1;
       bldkey(buffer.get(), built, index.get(), occurrence, used, words) != none; ++occurrence) {
    one_by_one.push_back(built);
  }
  EXPECT_THAT(keys_of(buffer.get(), index.get()), testing::Optional(one_by_one));
  EXPECT_THAT(one_by_one, SizeIs(300));

  std::string many = "0";
  // The 60,000 values still fit the 16-bit occurrence number; the last is 59,999 % 1000 = 999.
  for (int i = 1; i < 60'000; ++i) many += join("\xFF", i % 1000);
  fld_put(buffer.get(), 2, 0, many);
  const auto started = std::chrono::steady_clock::now();
  const auto keys = keys_of(buffer.get(), index.get());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
      << "found from the start each time, they took 11 s";
  ASSERT_THAT(keys, testing::Optional(SizeIs(60'000)));
  EXPECT_EQ(text_in(keys->back()), "999");
}

TEST_F(IndexKeys, SignificantLengthAndSubNumber) {
  // 8 + 2 + 1 bytes: a bit takes one byte, and the filling to an even length is not counted.
  EXPECT_EQ(index_sig(index_of("1,8,8;2,2,2;3,15,5").get()), 11);
  const unique_buf numbered = index_of("1,8,3;2,15,9;0,12,2");
  EXPECT_EQ(index_sub(numbered.get(), key_of("abc\1\7")), 7);
  // The low half is where the sub-number starts, after 3 + 1 bytes; an index without such a
  // segment gives 0, as below.
  EXPECT_EQ(is_subnum(descriptor_of(numbered.get())), 3ull << 32 | 4);
  EXPECT_EQ(index_sub(index_of("1,8,8").get(), key_of("abcdefgh")), 0);
}

TEST_F(IndexKeys, UnsoundDefinitionsAreRefused) {
  std::string fault;
  // 240 bytes is the longest key accepted; the last text in the list below asks for one more.
  EXPECT_TRUE(indexes::parse_definition("x;0;1,8,240", fault));
  for (const char* text : {"", "x;0", "x;y;1,8,2", "x;0;1,8", "x;0;1,8,2,Z", "x;0;1,7,2",
                           "x;0;1,3,2", "x;0;0,8,2", "x;0;1,8,4,K;2,8,4", "x;0;1,8,241"}) {
    EXPECT_FALSE(indexes::parse_definition(text, fault)) << text;
  }
}

}  // namespace
