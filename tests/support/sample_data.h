// A data folder the size of the minimal sample data set: every image at its
// smallest size, the data and text files of "chap1", the victims list, and short
// Ogg Vorbis sounds for the system sounds and the music.  Its contents are
// placeholders (flat colours, tones, two small maps); its files and sizes are
// those the game reads.
#pragma once

#include "support/temp_dir.h"

namespace support {

void write_sample_data(const TempDir& dir);

}  // namespace support
