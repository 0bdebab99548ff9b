// Ogg Vorbis decoding into 16-bit PCM, reading the file only through the loader file
// access so that sounds come out of archives exactly as the game sees them.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/core/mixer.h"

namespace plat_sound {

namespace {

struct Source {
  const LoaderFileAccess* access;
  std::intptr_t stream;
};

std::size_t source_read(void* buffer, std::size_t size, std::size_t count, void* data) {
  auto* src = static_cast<Source*>(data);
  return src->access->read(buffer, size, count, src->stream);
}

int source_seek(void* data, ogg_int64_t offset, int whence) {
  auto* src = static_cast<Source*>(data);
  return src->access->seek(src->stream, offset, whence) == 0 ? 0 : -1;
}

long source_tell(void* data) {
  auto* src = static_cast<Source*>(data);
  return static_cast<long>(src->access->tell(src->stream));
}

// A length read from the file only sizes the first allocation up to this many
// samples (a three-minute stereo track); longer sounds grow as they decode.
constexpr ogg_int64_t kMaxReserveSamples = ogg_int64_t(1) << 24;

constexpr int kLittleEndian = 0;
constexpr int kSixteenBit = 2;
constexpr int kSigned = 1;

// Decodes every link of an opened file; all links must share channels and rate.
bool decode_all(OggVorbis_File& vf, std::int64_t max_frames, DecodedSound* out) {
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) return false;
  out->channels = info->channels;
  out->rate = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0)
    out->pcm.reserve(static_cast<std::size_t>(std::min(total * out->channels, kMaxReserveSamples)));

  char buffer[8192];
  for (;;) {
    int link = 0;
    const long got = ov_read(&vf, buffer, sizeof buffer, kLittleEndian, kSixteenBit, kSigned, &link);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data: skip it, as players do
    if (got < 0) return false;
    const vorbis_info* now = ov_info(&vf, link);
    if (!now || now->channels != out->channels || now->rate != out->rate) return false;
    const std::size_t samples = static_cast<std::size_t>(got) / sizeof(std::int16_t);
    const std::size_t at = out->pcm.size();
    if (std::int64_t(at + samples) > max_frames * out->channels) return false;
    out->pcm.resize(at + samples);
    for (std::size_t i = 0; i < samples; ++i) {
      const auto lo = static_cast<unsigned char>(buffer[2 * i]);
      const auto hi = static_cast<unsigned char>(buffer[2 * i + 1]);
      out->pcm[at + i] = static_cast<std::int16_t>(lo | (hi << 8));
    }
  }
  // A partial frame at a broken end is dropped.
  out->pcm.resize(out->pcm.size() - out->pcm.size() % out->channels);
  return true;
}

}  // namespace

bool decode_ogg(const LoaderFileAccess& access, const wchar_t* path, DecodedSound* out,
                std::int64_t max_frames) {
  *out = DecodedSound{};
  if (!path || !access.open || !access.read || !access.seek || !access.tell || !access.close)
    return false;
  Source source{&access, access.open(path)};
  if (source.stream == 0) return false;

  // The stream is closed here, not by vorbisfile, so that a failed open closes it too.
  const ov_callbacks callbacks{source_read, source_seek, nullptr, source_tell};
  OggVorbis_File vf;
  bool ok = false;
  if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) == 0) {
    try {
      ok = decode_all(vf, max_frames, out);
    } catch (const std::bad_alloc&) {
      ok = false;  // too large to hold: the load fails like any bad file
    }
    ov_clear(&vf);
  }
  access.close(source.stream);
  if (!ok) *out = DecodedSound{};
  return ok;
}

}  // namespace plat_sound
