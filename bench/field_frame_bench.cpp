// One drawn field frame through draw_field: two full map layers with animated
// chips and a shade, 63 events and three followers, darkness with lights, rain,
// haze, a picture, the message window with a face and three lines, and the
// choice window.  The images are real PNG files read by the game's loaders.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "field/field.h"
#include "platform/headless.h"
#include "runtime/chapter_resources.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/field_picture.h"
#include "support/image_files.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"

namespace {

using Alpha = support::NoiseAlpha;

void image(const support::TempDir& dir, const std::string& path, int w, int h, std::uint32_t seed, Alpha kind) {
  dir.write(path, support::png_bytes(support::PngKind::Rgba, w, h, support::noise_pixels(w, h, seed, kind)));
}

std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

void load(const support::TempDir& dir, int slot, const std::string& path, int w, int h, std::uint32_t seed,
          Alpha kind) {
  image(dir, path, w, h, seed, kind);
  graph_load(slot, wide(path).c_str());
}

void build_scene(const support::TempDir& dir) {
  support::enlarge_sprite_tables();
  const std::pair<const char*, std::pair<int, int>> system[] = {
      {"message_window.png", {1024, 128}}, {"message_yazirusi.png", {32, 32}}, {"face_waku.png", {128, 128}},
      {"fog.png", {320, 127}},             {"fog_orange.png", {320, 127}},     {"dark.png", {128, 128}},
      {"rain.png", {256, 256}},            {"effect_rousoku.png", {64, 64}},   {"effect_onryou_blue.png", {64, 64}},
      {"effect_hinotama_blue.png", {64, 64}}, {"effect_hinotama_red.png", {64, 64}}, {"select_line.png", {32, 16}},
      {"Window_skip.png", {128, 32}},      {"name_window.png", {256, 32}},     {"waku_moyou1.png", {256, 128}},
      {"waku_moyou2.png", {256, 32}},      {"save_blood1.png", {128, 128}},    {"save_blood2.png", {32, 32}},
      {"null.png", {8, 8}},
  };
  std::uint32_t seed = 10;
  for (const auto& [name, size] : system)
    image(dir, std::string("system_graphic/") + name, size.first, size.second, ++seed,
          std::string(name) == "rain.png" ? Alpha::Keyed : Alpha::Soft);
  image(dir, "system_graphic/font.png", 512, 560, 3, Alpha::Keyed);
  load_chapter_resources();

  // Chip-set parts 1 (ground, opaque) and 2 (upper, keyed), with their animations.
  load(dir, 190, "chips/part1.png", 256, 256, 1, Alpha::Opaque);
  load(dir, 191, "chips/part2.png", 256, 256, 2, Alpha::Keyed);
  load(dir, 7, "chips/part1_nami.png", 256, 128, 4, Alpha::Opaque);
  load(dir, 8, "chips/part2_nami.png", 256, 128, 5, Alpha::Keyed);
  std::mt19937 rng(7);
  for (int row = 0; row < kMapSide; ++row) {
    for (int col = 0; col < kMapSide; ++col) {
      ground_layer.value[row][col] = static_cast<std::int32_t>(rng() % 256);
      upper_layer.value[row][col] = (rng() % 2) ? static_cast<std::int32_t>(0x100 + rng() % 256) : 0;
    }
  }
  for (int chip = 0; chip < 256; chip += 8) chip_attributes[chip] = kChipAnimated;   // one ground chip in 8
  for (int chip = 0; chip < 256; ++chip) {
    chip_anim_rows[chip][0] = chip % 8;
    chip_attributes[0x100 + chip] = chip % 16 == 1 ? kChipTrigger6 : chip % 16 == 2 ? kChipShaded : kChipFloor;
  }
  map_shade = map_shade_target = 8000;

  // Characters: small and large sheets, the player, 63 events, three followers.
  load(dir, 65, "chara/small.png", 96, 64, 20, Alpha::Keyed);
  load(dir, 66, "chara/large.png", 144, 128, 21, Alpha::Keyed);
  camera_x = 1000;
  camera_y = 800;
  player_x = 1320;
  player_y = 1040;
  player_graphic = 1;
  party[0] = 1;
  party[1] = 2;
  party[2] = 1;
  for (int k = 1; k < kEventsPerMap; ++k) {
    event_enabled[k] = event_enabled_snapshot[k] = 1;
    event_states[k].graphic = k % 2 + 1;
    event_states[k].facing = k % 4;
    event_states[k].walking = 1;
    event_states[k].priority = k % 3;
    event_states[k].effect = k % 8 == 0 ? k / 8 % 4 + 1 : 0;
    event_pos[k] = {camera_x + (k * 83) % 620, camera_y + 32 + (k * 47) % 440};
    event_alpha[k] = 255000;
  }

  // Effects and overlays.
  darkness_mode = 2;
  light_radius = 600;
  rain_visible = 1;
  haze_mode = 1;
  load(dir, 200, "bitmap/picture.png", 320, 240, 30, Alpha::Opaque);
  frame_define(850, 200, -1, -1);
  PictureSlots& p = picture_slots;
  p.in_use[0] = p.state[0] = 1;    // holding for ever
  p.alpha[0] = p.fade_in_step[0] = p.fade_out_step[0] = 255000;
  p.pos[0] = {160, 60};
  p.zoom[0] = 256;

  // The message window with a face, a speaker and three lines; the choice window.
  load(dir, 185, "face/face.png", 48, 48, 31, Alpha::Opaque);
  pen_x = pen_y = 0;
  frame_define(930, 185, 48, 48);
  message_window_open = 1;
  message_window_y = 350;
  face_window_x = 56;
  face_shown = 1;
  speaker_name = L"Speaker";
  message_lines_shown[0] = L"The first line of the message, as long as they come.";
  message_lines_shown[1] = L"A second line, with some kana: \u3042\u3044\u3046\u3048\u304a.";
  message_lines_shown[2] = L"And a third one to fill the window to its end here.";
  choice_open = 1;
  choice_window_x = 160;
  choice_state = 2;
  choice_cursor = 0;
  choice_texts[0] = L"Go on";
  choice_texts[1] = L"Turn back";
  fps_mode = 0;
}

void BM_FieldFrame(benchmark::State& state) {
  support::TempDir dir;
  build_scene(dir);
  for (int i = 0; i < 8; ++i) draw_field();   // past the fades and the first tiling
  for (auto _ : state) {
    draw_field();
    benchmark::DoNotOptimize(frame_drawn);
  }
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
