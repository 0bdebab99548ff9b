/*
 * Tests the memory stream: memory_stream_open gives a handle over a caller's bytes, driven through
 * the StreamInterface table from get_memory_stream_interface. Each handle keeps its own position,
 * which seeks clamp into the buffer, and an end flag that a read returning nothing sets and a seek
 * back to the start clears. A closed or unknown handle fails every call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "archive/file_ops.h"

namespace {

TEST(MemoryStream, ReadsSeeksAndEndsLikeAFileStream) {
  const std::string image = "0123456789";
  const StreamInterface& io = *get_memory_stream_interface();
  const std::intptr_t s = memory_stream_open(image.data(), image.size());
  ASSERT_NE(s, 0);
  char buffer[32] = {};
  EXPECT_EQ(io.read(buffer, 1, 4, s), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(io.tell(s), 4u);
  EXPECT_EQ(io.idle(s), 1);
  struct Case {
    std::int64_t offset;
    int origin;
    std::uint64_t position;
  } seeks[] = {
      {3, 1, 7}, {-100, 1, 0}, {-2, 2, 8}, {5, 2, 10}, {20, 0, 10}, {-1, 0, 0},
      {6, 9, 6}, {INT64_MAX, 1, 10}, {INT64_MIN, 2, 0},
  };
  for (const Case& c : seeks) {
    EXPECT_EQ(io.seek(s, c.offset, c.origin), 0);
    EXPECT_EQ(io.tell(s), c.position) << c.offset << " " << c.origin;
  }
  // Whole elements of what remains; the next read finds the end.
  io.seek(s, 7, 0);
  // From 7 three bytes remain: one whole 2-byte element is counted, yet all three bytes "789" land
  // in the buffer.
  EXPECT_EQ(io.read(buffer, 2, 5, s), 1u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(io.eof(s), 0);
  EXPECT_EQ(io.read(buffer, 1, 1, s), 0u);
  EXPECT_EQ(io.eof(s), -1);
  // An element size of 0 returns 0 even at the end.
  EXPECT_EQ(io.read(buffer, 0, 5, s), 0u);
  io.seek(s, 0, 0);
  // Seeking back to the start clears the end flag.
  EXPECT_EQ(io.eof(s), 0);
  EXPECT_EQ(io.read(buffer, 0, 5, s), 0u);  // element size 0 reads nothing
  EXPECT_EQ(io.tell(s), 0u);
  EXPECT_EQ(io.read(buffer, 1, 32, s), 10u);
  EXPECT_EQ(io.close(s), 0);
}

TEST(MemoryStream, StreamsAreIndependentAndDieOnClose) {
  const std::string first = "first image";
  const std::string second = "second";
  const StreamInterface& io = *get_memory_stream_interface();
  const std::intptr_t a = memory_stream_open(first.data(), first.size());
  const std::intptr_t b = memory_stream_open(second.data(), second.size());
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  ASSERT_NE(a, b);
  char buffer[16];
  io.seek(a, 6, 0);
  EXPECT_EQ(io.read(buffer, 1, 16, b), 6u);
  EXPECT_EQ(std::string(buffer, 6), "second");
  EXPECT_EQ(io.read(buffer, 1, 5, a), 5u);
  EXPECT_EQ(std::string(buffer, 5), "image");
  EXPECT_EQ(io.close(a), 0);
  // The closed handle, 0, -1 and an unknown number all fail: close and seek give -1, tell ~0, read
  // 0 and eof -1.
  for (std::intptr_t dead : {a, std::intptr_t{0}, std::intptr_t{-1}, std::intptr_t{999}}) {
    EXPECT_EQ(io.close(dead), -1) << dead;
    EXPECT_EQ(io.tell(dead), ~0ull) << dead;
    EXPECT_EQ(io.seek(dead, 0, 0), -1) << dead;
    EXPECT_EQ(io.read(buffer, 1, 1, dead), 0u) << dead;
    EXPECT_EQ(io.eof(dead), -1) << dead;
  }
  // b was read to its end above, so 0 here comes from an open stream at its end, not from one
  // closed with a.
  EXPECT_EQ(io.read(buffer, 1, 2, b), 0u);  // the other stream lives on
  EXPECT_EQ(io.close(b), 0);
  // A null buffer is refused, but a zero-length one opens and is at its end at once.
  EXPECT_EQ(memory_stream_open(nullptr, 4), 0);
  const std::intptr_t empty = memory_stream_open(first.data(), 0);
  EXPECT_EQ(io.read(buffer, 1, 1, empty), 0u);
  EXPECT_EQ(io.eof(empty), -1);
  io.close(empty);
}

}  // namespace
