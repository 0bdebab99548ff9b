// Streams over memory images: the six stream operations without a file behind them.
#include <algorithm>
#include <cstring>

#include "archive/archive_state.h"
#include "archive/file_ops.h"
#include "archive/slot_table.h"

namespace {

MemoryStream* memory_stream(std::intptr_t stream) {
  if (stream < 1 || static_cast<std::uint64_t>(stream) > memory_stream_table.size()) return nullptr;
  return memory_stream_table[static_cast<std::size_t>(stream) - 1];
}

std::uint64_t memory_tell(std::intptr_t stream) {
  const MemoryStream* s = memory_stream(stream);
  return s ? s->position : ~0ull;
}

// Origin 1 from the position, 2 from the end, anything else from the start;
// the result is kept within the image.
int memory_seek(std::intptr_t stream, std::int64_t offset, int origin) {
  MemoryStream* s = memory_stream(stream);
  if (!s) return -1;
  const auto size = static_cast<std::int64_t>(std::min<std::uint64_t>(s->size, INT64_MAX));
  const std::int64_t base =
      origin == 1 ? static_cast<std::int64_t>(s->position) : origin == 2 ? size : 0;
  std::int64_t target;
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  s->position = static_cast<std::uint64_t>(std::clamp<std::int64_t>(target, 0, size));
  s->eof = 0;
  return 0;
}

// Reads element_size x count bytes, or what remains, and returns the whole
// elements among them (as the router does); a read at the end returns 0 and sets
// the end state.
std::size_t memory_read(void* buffer, std::size_t element_size, std::size_t count,
                        std::intptr_t stream) {
  MemoryStream* s = memory_stream(stream);
  if (!s || !buffer || element_size == 0 || count == 0 || s->eof) return 0;
  if (s->position >= s->size) {
    s->eof = 1;
    return 0;
  }
  std::uint64_t bytes;
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(element_size),
                             static_cast<std::uint64_t>(count), &bytes))
    bytes = ~0ull;
  bytes = std::min(bytes, s->size - s->position);
  std::memcpy(buffer, s->data + s->position, static_cast<std::size_t>(bytes));
  s->position += bytes;
  return static_cast<std::size_t>(bytes / element_size);
}

int memory_eof(std::intptr_t stream) {
  const MemoryStream* s = memory_stream(stream);
  if (!s) return -1;
  return s->eof ? -1 : 0;
}

int memory_idle(std::intptr_t stream) { return memory_stream(stream) ? 1 : -1; }

int memory_close(std::intptr_t stream) {
  MemoryStream* s = memory_stream(stream);
  if (!s) return -1;
  delete s;
  memory_stream_table[static_cast<std::size_t>(stream) - 1] = nullptr;
  return 0;
}

constexpr StreamInterface kMemoryInterface = {
    memory_tell, memory_seek, memory_read, memory_eof, memory_idle, memory_close,
};

}  // namespace

const StreamInterface* get_memory_stream_interface() { return &kMemoryInterface; }

std::intptr_t memory_stream_open(const void* data, std::uint64_t size) {
  if (!data) return 0;
  auto* s = new MemoryStream;
  s->data = static_cast<const std::uint8_t*>(data);
  s->size = size;
  return store_in_free_slot(memory_stream_table, s);
}
