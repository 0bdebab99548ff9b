// The chapter-4 opening animation.
#include "field/opening/opening_movie.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "archive/file_ops.h"
#include "field/field.h"
#include "platform/platform.h"
#include "runtime/chapter_resources.h"
#include "runtime/frame_regulator.h"
#include "runtime/screen_loop.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"

namespace {

constexpr int kKeyRowsPerLayer = 4;        // a file of N layers fills 4N key rows
// layout_clock multiplies the music position by 4 and then divides by 2756, so a position of 5512
// gives clock 8.
constexpr std::int64_t kClockScale = 4;
constexpr std::int64_t kClockDivisor = 2756;

// Builds a little-endian 32-bit word from four bytes, going through uint32 so that shifting into
// the top byte cannot overflow a signed int.
std::int32_t read_i32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads `count` words into `words`; a short read fills only the words it got.
void read_words(FileHandle file, std::int32_t* words, std::size_t count) {
  // Reading count words needs count x 4 bytes. A zero count reads nothing, and the division by 4
  // drops the trailing partial word of a short read.
  std::vector<unsigned char> bytes(count * 4);
  const int got = bytes.empty() ? 0 : file_read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), file);
  const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / 4 : 0;
  for (std::size_t i = 0; i < whole; ++i) words[i] = read_i32(&bytes[i * 4]);
}

int layer_count() { return std::clamp(ray_layer_count, 0, kRayMaxLayers); }

// The last key of a layer, within the key rows the file gave (4 per layer).
int last_key(int layer) {
  // With 2 layers the rows run 0 to 7, so a stored last key of 20 becomes 7. With no layers every
  // last key becomes 0.
  const int rows = kKeyRowsPerLayer * layer_count();
  return std::clamp(ray_last_key[layer], 0, std::max(rows - 1, 0));
}

// The last key the segment search starts from: it also looks at the row after
// it, which must be one the file gave.
int last_segment_start(int layer) {
  // The search also reads row i+1, so it stops at rows - 2. With one layer (rows 0 to 3) the
  // search starts at row 2 at most.
  const int rows = kKeyRowsPerLayer * layer_count();
  return std::min(last_key(layer), std::max(rows - 2, 0));
}

std::int32_t to_i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// a x b, held at the 64-bit limits.  Every product this holds is far beyond what
// a 32-bit value can reach once scaled back, so the clamped result is the same.
std::int64_t saturating_product(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  // __builtin_mul_overflow is a GCC/Clang builtin that reports overflow instead of wrapping. On
  // overflow, the sign of the true product picks which limit is returned.
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

void read_opening_ray() {
  const FileHandle file = file_open(kOpeningRayFile, 0);
  if (file != 0) {
    unsigned char header[12];
    // The header holds three words: the layer count, the start time and the end time.
    const bool whole_header = file_read(header, sizeof header, file) == static_cast<int>(sizeof header);
    const std::int32_t count = whole_header ? read_i32(header) : 0;
    if (!whole_header) {
      debug_log(L"read_opening_ray(): the file ends inside its header");
    } else if (count < 0 || count > kRayMaxLayers) {
      debug_log(wformat(L"read_opening_ray(): layer count %d is not 0 to 256", count));
    } else {
      ray_layer_count = count;
      ray_start_time = read_i32(header + 4);
      ray_end_time = read_i32(header + 8);
      // Key times and key values are read as whole rows of kRayMaxLayers entries, 4 x count rows
      // of them. Last keys and images hold one word per layer. The blocks start at
      // kRayHeaderBytes, not after the 12 header bytes.
      const std::size_t rows = static_cast<std::size_t>(kKeyRowsPerLayer) * count;
      file_seek(file, kRayHeaderBytes, SEEK_SET);
      read_words(file, &ray_key_times[0][0], rows * kRayMaxLayers);
      read_words(file, ray_last_key, count);
      read_words(file, &ray_key_values[0][0][0], rows * kRayMaxLayers * kRayValueCount);
      read_words(file, ray_layer_image, count);
    }
    file_close(file);
  }
  // This runs whether or not the file was read, so an end time of 0, whether it came from the file
  // or was already there, never reaches the play loop.
  if (ray_end_time == 0) ray_end_time = kRayDefaultEnd;
}

int list_layout_images(LineList& list) { return list_folder_names(L"*.png", kLayoutFolder, list); }

std::int64_t layout_clock() {
  const SoundHandle music = sound_slot_at(kSoundMusic).handle;
  // With no music handle the position is -1, and -4 / 2756 truncates to 0.
  const std::int64_t position = music > 0 ? QuerySoundPosition(music) : -1;
  return position * kClockScale / kClockDivisor;
}

void ray_layer_values(int layer, std::int32_t t, std::int32_t (&values)[kRayValueCount]) {
  const int last = last_key(layer);
  const int search_end = last_segment_start(layer);
  // Takes the first key pair whose times enclose t. When no pair does, ray_key_a and ray_key_b
  // keep the pair from an earlier call; they are shared by all layers and frames.
  for (int i = 0; i <= search_end; ++i) {
    if (ray_key_times[i][layer] <= t && t <= ray_key_times[i + 1][layer]) {
      ray_key_a = i;
      ray_key_b = i + 1;
      break;
    }
  }
  const int a = ray_key_a, b = ray_key_b;
  const std::int64_t ta = ray_key_times[a][layer];
  const std::int64_t span = static_cast<std::int64_t>(ray_key_times[b][layer]) - ta;
  const bool after_last = ray_key_times[last][layer] < t;
  for (int m = 0; m < kRayValueCount; ++m) {
    std::int64_t v = 0;
    if (span > 0) {
      const std::int64_t va = ray_key_values[a][layer][m];
      const std::int64_t vb = ray_key_values[b][layer][m];
      // The slope is taken in thousandths before the multiply. For va 0, vb 100, ta 0, tb 64 and t
      // 32: 100000 / 64 = 1562, times 32 = 49984, then / 1000 = 49. A zero or negative span leaves
      // 0.
      v = va + saturating_product((vb - va) * 1000 / span, t - ta) / 1000;
    }
    // Past the last key time the last key's values replace the interpolated ones.
    if (after_last) v = ray_key_values[last][layer][m];
    values[m] = to_i32(v);
  }
}

void update_ray_layer(int layer, std::int32_t t, int image_count) {
  const int sprite = kRayFirstFrame + layer;
  const int last = last_key(layer);
  // ray_layer_alpha holds the opacity from this layer's previous update. Only a layer that was
  // fully transparent is dropped, and only while t is before key 1's time or after its last key's
  // time.
  if (ray_layer_alpha[layer] == 0 && (t > ray_key_times[last][layer] || t < ray_key_times[1][layer])) {
    sprite_delete(sprite);
    return;
  }
  std::int32_t v[kRayValueCount];
  ray_layer_values(layer, t, v);
  ray_layer_alpha[layer] = v[kRayOpacity];
  const int image = ray_layer_image[layer];
  // A layer showing an image the folder does not have shows nothing.
  if (image < 0 || image >= image_count) {
    sprite_delete(sprite);
    return;
  }
  // The sprite is centred at the key position less the fixed offset, so a key x of 200 puts the
  // centre at x 8.
  Sprite* s = sprite_place(sprite, kRayFirstFrame + image, kSpriteCentred,
                           to_i32(static_cast<std::int64_t>(v[kRayX]) - kRayOffsetX),
                           to_i32(static_cast<std::int64_t>(v[kRayY]) - kRayOffsetY));
  if (s == nullptr) return;
  s->angle = v[kRayAngle];
  // A negative scale from the file is held at 0.
  s->scale_x = s->scale_y = std::max(v[kRayScale], 0);
  s->alpha = v[kRayOpacity];
  s->alpha_step = 0;
  s->alpha_target = 0;
}

void play_layout_movie() {
  // Every layer starts fully opaque, so update_ray_layer computes its values at least once before
  // it can drop it.
  std::fill(std::begin(ray_layer_alpha), std::end(ray_layer_alpha), 255);
  ray_start_time = 0;
  ray_end_time = kRayDefaultEnd;

  LineList images;
  const int image_count = list_layout_images(images);
  // Image k goes to graph slot kRayFirstGraphSlot + k and is cut into frame kRayFirstFrame + k.
  // The ray_layer_image values index these frames.
  for (int k = 0; k < image_count; ++k) {
    graph_load(kRayFirstGraphSlot + k, (std::wstring(kLayoutFolder) + L"/" + images[k]).c_str());
    frame_cut(kRayFirstFrame + k, kRayFirstGraphSlot + k, 0, 0, -1, -1);
  }
  sprites_delete_all();
  read_opening_ray();

  // t is recomputed after the layers are updated. Each frame therefore draws the layers at the
  // previous frame's clock, and the first frame, with t at 0, updates none.
  std::int32_t t = 0;
  std::int64_t previous_clock = 0;
  ray_key_a = ray_key_b = 0;
  for (;;) {
    offscreen_begin(0, 0, 0);
    if (t != 0)
      for (int l = 0; l < layer_count(); ++l) update_ray_layer(l, t, image_count);
    const std::int64_t clock = layout_clock();
    // The clock is never allowed to run behind the file's start time.
    t = to_i32(std::max<std::int64_t>(clock, ray_start_time));
    if (t >= ray_end_time) break;
    // Without music playing toward the end time (none, stopped, or looped back
    // to its start) the animation would never end.
    if ((sound_state(kSoundMusic) & 1) == 0 || clock < previous_clock) break;
    previous_clock = clock;
    sprites_draw(1, 0, kDrawStepFades);
    present_and_check_close();
    fps_wait();
  }
  sprites_delete_all();
  load_chapter_resources();
}
