// Reading a 16 MiB entry of mixed content: stored and packed in an archive, the
// same bytes as a plain file, the packed-block decoder in memory, and zlib's
// inflate on the same content for comparison.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "archive/file_ops.h"
#include "archive/packed_block.h"
#include "support/archive_writer.h"
#include "support/packed_compressor.h"
#include "support/temp_dir.h"

namespace {

// All buffers, read checks and byte counts use this size: 16u << 20 is 16,777,216 bytes.
constexpr std::size_t kEntrySize = 16u << 20;

// Script text, noisy picture-like bytes and long runs, in 4 KiB pieces.
const std::string& mixed_content() {
  // The lambda runs once, on the first call, and the fixed seed gives the same bytes every run;
  // the fixture and the zlib benchmark share this one string, so every case works on identical
  // content.
  static const std::string content = [] {
    std::mt19937 random(2024);
    std::string out;
    out.reserve(kEntrySize);
    while (out.size() < kEntrySize) {
      switch (random() % 3) {
        case 0:
          // Lines are added until the size stands at 4095 past a 4096 boundary; a line can step
          // over that point, and the text then runs on to the next boundary's 4095.
          while (out.size() % 4096 != 4095)
            out += "@message " + std::to_string(random() % 500) + " the lamp flickers\r\n";
          break;
        case 1:
          // A ramp that rises by 3 a byte and restarts every 64 bytes, plus noise of 0 to 15, so
          // the values stay within 0 to 204.
          for (int i = 0; i < 4096; ++i) out.push_back(static_cast<char>((random() % 16) + (i % 64) * 3));
          break;
        default:
          out.append(4096, static_cast<char>(random() % 4));
          break;
      }
    }
    // The loop stops once the size reaches or passes kEntrySize; this cuts off the overshoot of
    // the last piece.
    out.resize(kEntrySize);
    return out;
  }();
  return content;
}

// The TempDir member keeps the written archive and loose file for the fixture's whole life.
struct Fixture {
  support::TempDir dir;
  std::string block;
  Fixture() {
    support::ArchiveWriter writer(6);
    // Both entries hold the same content and differ only in the third argument.
    writer.add_file("stored.bin", mixed_content(), false).add_file("packed.bin", mixed_content(), true);
    dir.write("bench.bcx", writer.build());
    dir.write("plain/disk.bin", mixed_content());
    // Kept in memory so BM_PackedBlockDecode measures decoding alone, with no file access.
    block = support::pack_block(mixed_content());
  }
};

// Built on the first call and kept for the rest of the process, so the files are written once for
// all benchmarks.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// The whole-file read of the loaders: size by seeking to the end, then one read.
void read_whole(benchmark::State& state, const wchar_t* path) {
  // Called before the timed loop so that the first benchmark does not time the building of the
  // fixture.
  fixture();
  std::vector<char> buffer(kEntrySize);
  for (auto _ : state) {
    const FileHandle h = file_open(path, 0);
    file_seek(h, 0, 2);
    const auto size = static_cast<std::uint32_t>(file_tell(h));
    file_seek(h, 0, 0);
    // Any count other than the full entry size marks the benchmark as failed.
    if (file_read(buffer.data(), size, h) != static_cast<int>(kEntrySize)) state.SkipWithError("short read");
    file_close(h);
    benchmark::DoNotOptimize(buffer.data());
  }
  // Throughput is counted in decoded bytes, so all five cases are compared on the same 16 MiB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kEntrySize));
}

// bench/stored.bin and bench/packed.bin match the entry names the fixture puts in bench.bcx;
// BM_DiskRead reads the loose copy.
void BM_ArchiveReadStored(benchmark::State& state) { read_whole(state, L"bench/stored.bin"); }
BENCHMARK(BM_ArchiveReadStored)->Unit(benchmark::kMillisecond);

void BM_ArchiveReadPacked(benchmark::State& state) { read_whole(state, L"bench/packed.bin"); }
BENCHMARK(BM_ArchiveReadPacked)->Unit(benchmark::kMillisecond);

void BM_DiskRead(benchmark::State& state) { read_whole(state, L"plain/disk.bin"); }
BENCHMARK(BM_DiskRead)->Unit(benchmark::kMillisecond);

void BM_PackedBlockDecode(benchmark::State& state) {
  const std::string& block = fixture().block;
  std::vector<std::uint8_t> out(kEntrySize);
  for (auto _ : state) {
    // The decoder returns the number of bytes written, and a full decode gives exactly kEntrySize.
    const std::int64_t n = decode_packed_block(reinterpret_cast<const std::uint8_t*>(block.data()),
                                               block.size(), out.data(), out.size());
    if (n != static_cast<std::int64_t>(kEntrySize)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kEntrySize));
  state.counters["packed_bytes"] = static_cast<double>(block.size());
}
BENCHMARK(BM_PackedBlockDecode)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  const std::string& content = mixed_content();
  // compressBound gives the worst-case size; compress2 then lowers packed_size to the real length,
  // which uncompress needs, all outside the timed loop.
  uLongf packed_size = compressBound(static_cast<uLong>(content.size()));
  std::vector<Bytef> packed(packed_size);
  compress2(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(content.data()),
            static_cast<uLong>(content.size()), Z_DEFAULT_COMPRESSION);
  std::vector<Bytef> out(kEntrySize);
  for (auto _ : state) {
    // Reset every iteration because uncompress overwrites out_size with the decoded length.
    uLongf out_size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &out_size, packed.data(), packed_size) != Z_OK) state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kEntrySize));
  state.counters["packed_bytes"] = static_cast<double>(packed_size);
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace
