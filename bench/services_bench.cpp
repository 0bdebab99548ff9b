// System services on the paths the game takes every frame or every load: opening
// a data file by a differently-cased path, the archive router's candidate lookups
// that find nothing, code-page conversion of a script file, and the formatter.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

void BM_OpenReadCloseCaseBlind(benchmark::State& state) {
  support::TempDir dir;
  for (int i = 0; i < 200; ++i) dir.write("Chap1/Chara/face" + std::to_string(i) + ".png", "x");
  for (auto _ : state) {
    std::intptr_t f = OpenDiskFile(L"CHAP1\\chara\\FACE123.PNG", 0, 1, 0);
    char c;
    benchmark::DoNotOptimize(ReadDiskFile(&c, 1, 1, f));
    CloseDiskFile(f);
  }
}
BENCHMARK(BM_OpenReadCloseCaseBlind);

void BM_MissingArchiveCandidate(benchmark::State& state) {
  support::TempDir dir;
  for (int i = 0; i < 200; ++i) dir.write("Chap1/file" + std::to_string(i) + ".dat", "x");
  std::wstring candidate = GetCurrentDirectoryW() + L"\\CHAP1.BCX";
  for (auto _ : state) benchmark::DoNotOptimize(OpenDiskFile(candidate.c_str(), 0, 1, 0));
}
BENCHMARK(BM_MissingArchiveCandidate);

void BM_DecodeScriptFile(benchmark::State& state) {
  std::string text;
  while (text.size() < 64 * 1024) text += "\x82\xA0\x82\xA2\x82\xA4 message 123\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(MultiByteToWideChar(932, text.data(), text.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeScriptFile);

void BM_FormatPath(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(wformat(L"%s/mapchip/%S.ata %02d:%02d", L"chap1", "tiles", 3, 7));
}
BENCHMARK(BM_FormatPath);

}  // namespace
