// A chapter start puts the play state where a program that has just started has
// it, whatever the game before left in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "state/field_state.h"
#include "state/play_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/play_state.h"

namespace {

// What start-up gives the play state on top of the values the globals are
// defined with.
void set_what_start_up_gives() {
  hp = 30;
  quake1_on = 10;
  save_cursor = 1;
  message_window_y = 480;
  choice_window_x = 640;
  face_window_x = -150;
  for (std::int32_t& alpha : event_alpha) alpha = 255000;
  script_lines = LineList{L"\u25CF"};
  event_routes = LineList(64);
  inventory = LineList(64);
  camera_x = -320;
  camera_y = -240;
}

// The globals the state headers declare, by name.
std::set<std::string> declared_globals() {
  std::set<std::string> names;
  for (const char* header : {"field_state.h", "runtime_state.h", "screens_state.h"}) {
    std::ifstream in(std::filesystem::path(NIGHTMOTH_SOURCE_DIR) / "src/state" / header);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    // One declaration may hold several names: "extern T a, b[4], c;".
    const std::regex extern_declaration(R"(\bextern\s+([^;]*);)");
    for (std::sregex_iterator it(all.begin(), all.end(), extern_declaration), end; it != end; ++it) {
      std::string declaration = (*it)[1];
      declaration = std::regex_replace(declaration, std::regex(R"(<[^<>]*>)"), "");
      declaration = std::regex_replace(declaration, std::regex(R"(\[[^\]]*\])"), "");
      std::stringstream parts(declaration);
      std::string part;
      while (std::getline(parts, part, ',')) {
        std::smatch name;
        if (std::regex_search(part, name, std::regex(R"(([A-Za-z_]\w*)\s*$)"))) names.insert(name[1]);
      }
    }
  }
  return names;
}

// What outlasts a game: the chapter's data (its start loads its own), the
// settings, input, display, drawing, sprite and sound tables, the chapter's
// resources, the title's choice, the progress files and the screens' own
// values.
const char* const kKeptAcrossAChapterStart[] = {
    // field: the chapter's data
    "project_ground_layers", "project_upper_layers", "project_event_enabled", "project_page_counts",
    "project_event_start", "event_sizes", "event_pages", "map_settings", "item_table", "map_names", "flag_names",
    "item_names", "item_texts", "translated_item_keys", "translated_item_values", "translated_items_valid",
    "ray_key_times", "ray_last_key", "ray_key_values", "ray_layer_image", "ray_layer_count", "ray_start_time",
    "ray_end_time", "ray_layer_alpha", "ray_key_a", "ray_key_b",
    // runtime
    "frame_regulator", "settings", "default_music_volume", "default_se_volume", "default_voice_volume",
    "shot_button", "jump_button", "fps_mode", "hokan_check", "message_speed_fallback", "voice_check",
    "music_max_volume", "music_volume_setting", "se_volume", "voice_volume", "input_state", "screen_geometry",
    "offscreen_handle", "narrow_buffer", "wide_buffer", "text_buffer", "kanji_glyphs", "selector_entries",
    "selector_barred", "selector_result", "selector_last_index", "selector_state", "graph_slots", "frames",
    "sprites", "sprite_full_turn", "pen_x", "pen_y", "fill_colour", "sound_slots", "se_names", "chapter_name",
    "chara_names", "face_names", "mapchip_names", "effect_names", "portrait_left_x", "portrait_right_x",
    "mapchip_folder_exists",
    // screens
    "scene", "suspend_load_request", "display_mode_index", "endings", "name_tags", "unlock_notices",
    "game_data_text", "viewed_pages", "victim_lines", "victim_field1", "victim_field2", "victim_field3",
    "title_run", "title_presents", "title_offset", "title_hover", "marker_row", "chapter_choice", "extra_choice",
    "extra_marker_row", "continue_tested", "continue_tested_chapter", "continue_barred", "blink_step",
    "title_pulse", "display_mode_index_running", "window_mode_choice", "window_mode_at_entry", "config_last_row",
    "config_repeat_delay", "config_save_failed", "game_over_hand_scale", "game_over_twitch", "staff_strip_count",
    "staff_scroll", "staff_splash", "victims_mode", "victims_tab", "victims_group", "victims_col", "victims_row",
    "victims_selected", "victims_prev_selected", "victims_count", "victims_list_valid", "victims_prev_dirs",
    "victims_leaving", "victims_detail_alpha", "victims_tab_spacing", "select_bar_x", "select_bar_y",
    "select_bar_width", "select_bar_target_x", "select_bar_target_y", "select_bar_target_width",
    "frame_box_ready", "select_bar_ready", "victims_groups", "victims_labels", "victims_headings",
    "victims_detail1", "victims_detail2", "victims_detail3", "victims_tag_state", "victims_chapter",
    "victims_number", "victims_total", "victims_collected",
};

}  // namespace

// The expected state is the test program's own start (the globals as defined,
// copied before any test and any reset ran) with start-up's values written out
// above; every global is spoiled before the reset, so one that the reset leaves
// alone shows by its name.
TEST(PlayState, AChapterStartsFromThePlayStateOfAProgramJustStarted) {
  support::restore_program_start_play_state();
  set_what_start_up_gives();
  const support::Snapshot just_started = support::play_state_snapshot();

  support::spoil_play_state();
  reset_play_state();
  EXPECT_EQ(support::differences(just_started, support::play_state_snapshot()), "");
}

// A global added to the state without a word on whether a chapter start puts it
// back would escape the comparison above.
TEST(PlayState, EveryGlobalIsPlayStateOrKeptAcrossAChapterStart) {
  const std::set<std::string> declared = declared_globals();
  ASSERT_GT(declared.size(), 300u) << "the state headers were read";
  std::set<std::string> sorted;
  for (const std::string& name : support::play_state_names())
    EXPECT_TRUE(sorted.insert(name).second) << name << " is listed twice";
  for (const char* name : kKeptAcrossAChapterStart)
    EXPECT_TRUE(sorted.insert(name).second) << name << " is both play state and kept";
  for (const std::string& name : declared) EXPECT_TRUE(sorted.count(name)) << name << " is not sorted";
  for (const std::string& name : sorted) EXPECT_TRUE(declared.count(name)) << name << " is not declared";
}
