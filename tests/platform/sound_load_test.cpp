// Loading sounds: decoding through the loader file access, failures, and the log.
#include <cstring>
#include <map>

#include "sound_fixture.h"

namespace {

using namespace sound_test;
using Op = headless::SoundEvent::Op;

TEST(SoundLoad, MissingOrDamagedFilesFail) {
  support::TempDir dir;
  support::OggTone tone;
  tone.frames = 4410;
  const std::string good = support::EncodeOggTone(tone);
  ASSERT_GT(good.size(), 200u);
  std::string flipped = good;
  // Inverting the first 64 bytes keeps the file as long as a good one, yet its opening no longer
  // reads as the encoder wrote it.
  for (std::size_t i = 0; i < 64; ++i) flipped[i] = char(~flipped[i]);
  const struct {
    const char* name;
    std::string bytes;  // nothing written when empty and name starts with "missing"
  } kCases[] = {
      {"missing.ogg", {}},
      {"empty.ogg", std::string()},
      {"text.ogg", "this is not a sound file at all, only some words"},
      {"headers-cut.ogg", good.substr(0, 60)},
      {"scrambled.ogg", flipped},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Cases named "missing" leave no file at all, while "empty.ogg" is written as a file of zero
    // bytes, so both the open failure and the decode failure are covered.
    if (std::strncmp(c.name, "missing", 7) != 0) dir.write(c.name, c.bytes);
    const std::string n = c.name;
    EXPECT_EQ(LoadSoundFile(std::wstring(n.begin(), n.end()).c_str(), 3, -1), -1);
    // Even a failed load appends a Load event with handle -1 and the path as given, so the log
    // shows each attempt.
    const headless::SoundEvent& e = headless::SoundLog().back();
    EXPECT_EQ(e.op, Op::Load);
    EXPECT_EQ(e.handle, -1);
    EXPECT_EQ(e.path, std::wstring(n.begin(), n.end()));
  }
  // A null path and an empty path fail too, without needing a file.
  EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), -1);
  EXPECT_EQ(LoadSoundFile(L"", 3, -1), -1);
}

// A file cut in the middle of its audio keeps what could be decoded.
TEST(SoundLoad, TruncatedAudioKeepsTheDecodedPart) {
  support::TempDir dir;
  support::OggTone tone;
  tone.frames = 44100 * 10;  // long enough that the headers stay whole
  const std::string good = support::EncodeOggTone(tone);
  // Cutting the ten-second encoding in half leaves the headers whole, so decoding starts and stops
  // where the data ends, giving some frames but fewer than the tone had.
  dir.write("cut.ogg", good.substr(0, good.size() / 2));
  const SoundHandle h = LoadSoundFile(L"cut.ogg", 3, -1);
  ASSERT_GT(h, 0);
  headless::SoundInfo info;
  ASSERT_TRUE(headless::InspectSound(h, &info));
  EXPECT_GT(info.frames, 0);
  EXPECT_LT(info.frames, tone.frames);
}

// A sound longer than the decoder accepts is refused rather than held.
TEST(SoundLoad, OverlongSoundsAreRefused) {
  support::TempDir dir;
  support::OggTone tone;
  tone.channels = 2;
  tone.frames = 44100;
  ASSERT_TRUE(support::WriteOggTone("long.ogg", tone));
  plat_sound::DecodedSound decoded;
  // The limit is inclusive: 44099 is one frame short of the 44100-frame tone, so decoding refuses
  // and leaves the pcm empty, while 44100 exactly is accepted.
  EXPECT_FALSE(plat_sound::decode_ogg(GetLoaderFileAccess(), L"long.ogg", &decoded, 44099));
  EXPECT_TRUE(decoded.pcm.empty());
  ASSERT_TRUE(plat_sound::decode_ogg(GetLoaderFileAccess(), L"long.ogg", &decoded, 44100));
  EXPECT_EQ(decoded.frames(), 44100);
}

// Sounds are read only through the installed file access: here one that serves files
// from memory, with nothing on disk.
std::map<std::wstring, std::string> g_files;
// One open in-memory stream: a copy of the file's bytes, the read position, and an end flag set by
// a short read and cleared by any seek.
struct MemFile {
  std::string bytes;
  std::size_t at = 0;
  bool ended = false;
};
// These counters show that every stream opened is also closed, including on decode failure.
int g_opened = 0, g_closed = 0;

const LoaderFileAccess kMemoryAccess{
    [](const wchar_t* path) -> std::intptr_t {
      auto it = g_files.find(path);
      // An unknown path opens as 0 and is not counted in g_opened.
      if (it == g_files.end()) return 0;
      ++g_opened;
      return reinterpret_cast<std::intptr_t>(new MemFile{it->second});
    },
    [](std::intptr_t s) -> std::uint64_t { return reinterpret_cast<MemFile*>(s)->at; },
    [](std::intptr_t s, std::int64_t offset, int origin) -> int {
      auto* f = reinterpret_cast<MemFile*>(s);
      // The base follows the origin: SEEK_SET from 0, SEEK_CUR from the position, otherwise from
      // the end. With 100 bytes at position 40, SEEK_CUR -50 gives -10, so the seek returns -1 and
      // the position stays 40.
      const std::int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? std::int64_t(f->at)
                                                                            : std::int64_t(f->bytes.size());
      if (base + offset < 0 || base + offset > std::int64_t(f->bytes.size())) return -1;
      f->at = std::size_t(base + offset);
      f->ended = false;
      return 0;
    },
    [](void* buffer, std::size_t size, std::size_t count, std::intptr_t s) -> std::size_t {
      auto* f = reinterpret_cast<MemFile*>(s);
      if (size == 0) return 0;
      // Only whole items are read: with 10 bytes left, size 4 and count 5 give n = 2, copy 8 bytes
      // and set ended.
      const std::size_t n = std::min(count, (f->bytes.size() - f->at) / size);
      std::memcpy(buffer, f->bytes.data() + f->at, n * size);
      f->at += n * size;
      if (n < count) f->ended = true;
      return n;
    },
    [](std::intptr_t s) -> int { return reinterpret_cast<MemFile*>(s)->ended ? -1 : 0; },
    [](std::intptr_t s) -> int {
      ++g_closed;
      delete reinterpret_cast<MemFile*>(s);
      return 0;
    },
};

TEST(SoundLoad, ReadsOnlyThroughTheInstalledFileAccess) {
  support::OggTone tone;
  tone.rate = 22050;
  tone.channels = 2;
  tone.frames = 11025;
  g_opened = g_closed = 0;
  // The backslash path exists only in g_files, so a successful load proves the decoder read
  // through this access and not the disk.
  g_files[L"BGM\\theme.ogg"] = support::EncodeOggTone(tone);
  // Starts like an Ogg stream but holds nothing more, so it opens and then fails to decode.
  g_files[L"BGM\\broken.ogg"] = "OggS but nothing else";
  SetLoaderFileAccess(&kMemoryAccess);

  const SoundHandle h = LoadSoundFile(L"BGM\\theme.ogg", 3, -1);
  ASSERT_GT(h, 0);
  headless::SoundInfo info;
  ASSERT_TRUE(headless::InspectSound(h, &info));
  EXPECT_EQ(info.frames, 11025);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.rate, 22050);
  EXPECT_EQ(LoadSoundFile(L"BGM\\broken.ogg", 3, -1), -1);
  EXPECT_EQ(LoadSoundFile(L"BGM\\absent.ogg", 3, -1), -1);
  // Two opens are theme and broken; absent never opened, as its open returned 0.
  EXPECT_EQ(g_opened, 2);
  EXPECT_EQ(g_closed, 2);  // also the stream of the file that failed to decode
  SetLoaderFileAccess(nullptr);
}

// The log records what each operation did, at the virtual time it did it.
TEST(SoundLoad, LogRecordsOperationsWithTheirTimes) {
  support::TempDir dir;
  support::OggTone tone;
  tone.rate = 22050;
  tone.frames = 2205;  // 100 ms
  const SoundHandle h = load_tone("se.ogg", tone);
  ASSERT_GT(h, 0);
  // The tone is 2205 frames at 22050 Hz, 100 ms: it loops from 16 ms, is halted at 32 after 16 ms
  // of play, and the continue at 32 plays the remaining 84 ms, so End comes at 116. Free follows
  // at 16 + 16 + 200 = 232.
  run_ms(16);
  ApplySoundVolume(h, 180);
  StartSound(h, kPlayLoop, 1);
  run_ms(16);
  HaltSound(h);
  StartSound(h, kPlayOnce, 0);
  run_ms(200);
  FreeSound(h);
  // Fields a and b carry the volume for Volume and the play type and restart flag for Start.
  const std::vector<headless::SoundEvent> expected = {
      {Op::Load, 0, h, L"se.ogg", 0, 0},  {Op::Volume, 16, h, L"", 180, 0},
      {Op::Start, 16, h, L"", 3, 1},      {Op::Halt, 32, h, L"", 0, 0},
      {Op::Start, 32, h, L"", 1, 0},      {Op::End, 116, h, L"", 0, 0},
      {Op::Free, 232, h, L"", 0, 0},
  };
  const auto& log = headless::SoundLog();
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].op, expected[i].op);
    EXPECT_EQ(log[i].time_ms, expected[i].time_ms);
    EXPECT_EQ(log[i].handle, expected[i].handle);
    EXPECT_EQ(log[i].path, expected[i].path);
    EXPECT_EQ(log[i].a, expected[i].a);
    EXPECT_EQ(log[i].b, expected[i].b);
  }
}

// A reset of the headless layer frees every sound and starts the log, the capture
// and the mixer's clock afresh.
TEST(SoundLoad, ResetFreesEverySound) {
  support::TempDir dir;
  support::OggTone tone;
  tone.frames = 22050;
  const SoundHandle h = load_tone("a.ogg", tone);
  ASSERT_GT(h, 0);
  headless::CaptureMix(true);
  StartSound(h, kPlayLoop, 1);
  run_ms(100);
  headless::Reset();
  // After Reset the old handle is unknown and reports -1.
  EXPECT_EQ(IsSoundPlaying(h), -1);
  EXPECT_TRUE(headless::SoundLog().empty());
  EXPECT_TRUE(headless::MixedPcm().empty());

  const SoundHandle again = load_tone("a.ogg", tone);
  ASSERT_GT(again, 0);
  StartSound(again, kPlayOnce, 1);
  run_ms(600);
  ASSERT_EQ(headless::SoundLog().size(), 3u);
  EXPECT_EQ(headless::SoundLog()[2].op, Op::End);
  // End at 500 ms shows the virtual clock began again at 0, the 22050-frame tone lasting 500 ms in
  // this test; the log holds only Load, Start and End.
  EXPECT_EQ(headless::SoundLog()[2].time_ms, 500);
  EXPECT_TRUE(headless::MixedPcm().empty());  // capture is off again
}

}  // namespace
