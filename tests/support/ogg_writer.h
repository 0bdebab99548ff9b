// Ogg Vorbis fixtures: tones and silence of a given length, rate and channel count,
// and any synthesised sound, encoded with libvorbisenc so that tests and the
// sample-data builder write real sound files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct OggTone {
  int rate = 44100;               // sample frames per second
  int channels = 1;               // 1 or 2
  std::int64_t frames = 44100;    // length in sample frames
  double frequency_hz = 440.0;    // 0 gives a constant level (amplitude itself)
  double amplitude = 0.5;         // peak, as a fraction of full scale; 0 gives silence
  double right_scale = 1.0;       // stereo: the right channel is the left one times this
  float quality = 0.6f;           // vorbis VBR quality, -0.1 .. 1.0
};

// The encoded file as bytes (empty when the encoder refused the parameters).
std::string EncodeOggTone(const OggTone& tone);
// Any sound: samples in -1..1, interleaved by channel (1 or 2), at rate frames per
// second; empty when the encoder refused the parameters.
std::string EncodeOggSamples(const std::vector<float>& samples, int channels, int rate,
                             float quality = 0.4f);
// Writes the encoded file to a host path; false on failure.
bool WriteOggTone(const std::string& host_path, const OggTone& tone);

}  // namespace support
