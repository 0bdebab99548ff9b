/*
 * Encodes float PCM into an in-memory Ogg Vorbis stream with libvorbis and libogg, and can write a
 * generated tone to a file. EncodeOggSamples sets up VBR encoding and puts the three header
 * packets on their own flushed pages. It then feeds the interleaved samples in chunks of 1024
 * frames, draining finished packets into pages after each chunk. A zero-length write ends the
 * input before a last drain and flush. EncodeOggTone builds a sine or constant signal for it, and
 * WriteOggTone stores the bytes.
 */
#include "support/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <vector>

namespace support {

namespace {

// A page is its header bytes followed by its body bytes.
void append_page(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// Drains every finished packet of the analysis into the stream and its pages into out.
void drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::string& out) {
  ogg_packet packet;
  ogg_page page;
  // Each finished block is analysed and passed through bitrate management, and every packet it
  // yields becomes stream pages as soon as one fills.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page)) append_page(out, page);
    }
  }
}

}  // namespace

std::string EncodeOggSamples(const std::vector<float>& samples, int channels, int rate,
                             float quality) {
  // Only mono or stereo is accepted, and samples must be whole frames: 5 samples for 2 channels
  // return empty.
  if (channels < 1 || channels > 2 || rate <= 0 || samples.size() % channels != 0) return {};
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The serial number is fixed rather than random.
  ogg_stream_init(&stream, 0x4e4d);

  std::string out;
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) append_page(out, page);

  constexpr std::size_t kChunk = 1024;
  const std::size_t frames = samples.size() / channels;
  for (std::size_t done = 0; done < frames; done += kChunk) {
    // The last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
    const int n = static_cast<int>(std::min(kChunk, frames - done));
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = samples[(done + i) * channels + c];
    vorbis_analysis_wrote(&dsp, n);
    drain(dsp, block, stream, out);
  }
  // Writing 0 frames ends the input, so the next drain yields the last blocks and the
  // end-of-stream packet.
  vorbis_analysis_wrote(&dsp, 0);
  drain(dsp, block, stream, out);
  while (ogg_stream_flush(&stream, &page)) append_page(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::string EncodeOggTone(const OggTone& tone) {
  if (tone.channels < 1 || tone.channels > 2 || tone.rate <= 0 || tone.frames < 0) return {};
  // Phase step per frame, in radians: 440 Hz at 44100 gives about 0.0627.
  const double step = 2.0 * std::numbers::pi * tone.frequency_hz / tone.rate;
  std::vector<float> samples;
  samples.reserve(static_cast<std::size_t>(tone.frames) * tone.channels);
  for (std::int64_t i = 0; i < tone.frames; ++i) {
    // Frequency 0 gives a constant signal at the amplitude.
    const double value =
        tone.frequency_hz == 0.0 ? tone.amplitude : tone.amplitude * std::sin(step * double(i));
    samples.push_back(static_cast<float>(value));
    if (tone.channels == 2) samples.push_back(static_cast<float>(value * tone.right_scale));
  }
  return EncodeOggSamples(samples, tone.channels, tone.rate, tone.quality);
}

bool WriteOggTone(const std::string& host_path, const OggTone& tone) {
  const std::string bytes = EncodeOggTone(tone);
  if (bytes.empty()) return false;
  std::ofstream file(host_path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // False when the file could not be opened or written.
  return static_cast<bool>(file);
}

}  // namespace support
