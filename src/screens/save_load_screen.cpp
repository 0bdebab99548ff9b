// The save and load screen: three slots per chapter shown as panels with the
// party's faces, the save point's name and the play time, a candle and a cursor.
// A save point opens it to save, "Continue" on the title to load.  It has no loop
// of its own: the main loop calls it once per frame while scene is 1 or 2.
//
// Saving writes the slot file, its side-episode file and the general file (the
// three slots' entries) to temporary files first and puts them in place only
// when all three are complete; the screen shows the save as done only then.
#include <algorithm>
#include <cmath>
#include <string>

#include "field/field.h"
#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/display.h"
#include "runtime/input.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "screens/records/save_records.h"
#include "screens/save_slots.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "state/zero_fill.h"

namespace {

constexpr int kModeSave = 0;
constexpr int kModeLoad = 1;

enum ScreenState { kChoosing = 0, kLeaving = 1, kDone = 2, kFadingOut = 3 };

constexpr int kKeyDelayFrames = 40;       // keys are ignored this long after opening or a try
constexpr int kLeaveFrames = 30;
constexpr int kDoneFrames = 50;
constexpr int kFadeOutEnd = 100;
// Shades are thousandths of alpha: draw_cover divides by 1000, so 255 gives alpha 0.
constexpr int kShadeOpening = 255;        // thousandths: invisible
constexpr int kShadeFull = 255000;
// Per frame, -10 clears the opening shade in 26 frames. 8533 times 30 leaving frames passes
// 255000, so the screen is fully black when it closes.
constexpr int kShadeStepChoosing = -10;
constexpr int kShadeStepLeaving = 8533;
constexpr int kShadeStepFadingOut = 2560;

// Sound slots.
constexpr int kSoundOpening = 6;
constexpr int kSoundDone = 7;

// Layout.
constexpr int kPanelStartX[kSaveSlotCount] = {1280, 960, 640};
constexpr int kPanelRestX = 54;
constexpr int kPanelTop = 32;
constexpr int kSlotStep = 144;
constexpr int kFaceTop = 48;
constexpr int kRowY[kSaveSlotCount] = {96, 240, 384};   // cursor and blood rows
constexpr int kAlphaChosen = 255;
constexpr int kAlphaOther = 100;
constexpr int kTextOpaque = 0;
constexpr int kTextHalf = 128;
constexpr int kDoubleScale = 512;
constexpr int kBloodSpreadEnd = 60000;
constexpr int kBloodSpreadStep = 10000;
constexpr int kClearGrey = 16;
constexpr int kFailedLineY = 456;
constexpr const wchar_t* kSaveFailedText = L"The game could not be saved.";

// Sprites and frames (candle frames: save mode / load mode).
constexpr int kFirstScreenSprite = 800;
constexpr int kCandleSprite = 800, kFlameSprite = 801, kLightSprite = 802;
constexpr int kCandleFrame[2] = {12, 18};
constexpr int kFlameFrame[2] = {14, 20};
constexpr int kLightFrame[2] = {13, 19};
constexpr int kPanelSprite = 810, kPanelFrame = 11;
constexpr int kCursorLeftSprite = 820, kCursorRightSprite = 819, kCursorFrame = 5;
constexpr int kBloodSprite = 821, kBloodFrame = 16;
constexpr int kDropSprite = 822, kDropFrame = 17;
constexpr int kLastBloodSprite = 850;
constexpr int kOpeningDeleteLast = 870;
constexpr int kFirstFaceSprite = 823;      // + k: first face of slot k
constexpr int kSecondFaceSprite = 814;     // + 2k: second face of slot k
constexpr int kThirdFaceSprite = 813;      // + 2k: third face of slot k

void draw_text(const std::wstring& text, int x, int y, int transparency) {
  text_set(text);
  pen_x = x;
  pen_y = y;
  text_draw(transparency);
}

// The clamp keeps an out-of-range cursor inside kRowY.
int slot_row_y(int slot) { return kRowY[std::clamp(slot, 0, kSaveSlotCount - 1)]; }

// ---- opening

void open_screen() {
  // The cursor starts on slot 1 (1-based). The slots are cleared before the general file is read,
  // and faces are refreshed only when the read succeeds.
  save_cursor = 1;
  zero_fill(slot_state);
  slot_texts.assign(kSaveSlotCount, L" ");
  if (read_general_file()) {
    update_shown_faces();
    load_panel_faces();
  }
  std::copy(std::begin(kPanelStartX), std::end(kPanelStartX), save_panel_x);
  save_shade = kShadeOpening;
  // Clears the blood, drop and face sprites, 821 to 870, so that nothing from a previous showing
  // remains.
  for (int n = kBloodSprite; n <= kOpeningDeleteLast; ++n) sprite_delete(n);
  blood_spread = 0;
  blood_drop_count = 0;
  save_failed = 0;
  sound_play(kSoundOpening, 1);
  // Stays 1 until close_screen, so open_screen runs once per showing.
  save_screen_ready = 1;
  save_screen_timer = 0;
}

// ---- saving and loading

// The general file's entries of one slot.
struct SlotEntry {
  std::int32_t state, play_seconds, player_graphic;
  std::wstring text;
  std::int32_t faces[3];
};

// Slot s keeps its first two faces at 2s and 2s + 1 (0 to 5) and its third at 6 + s. For example,
// slot 2 uses 4, 5 and 8.
int face_index(int slot, int k) { return k < 2 ? 2 * slot + k : 6 + slot; }

SlotEntry entry_of(int slot) {
  SlotEntry e{slot_state[slot], slot_play_seconds[slot], slot_player_graphic[slot], slot_texts[slot], {}};
  for (int k = 0; k < 3; ++k) e.faces[k] = slot_faces[face_index(slot, k)];
  return e;
}

void set_entry(int slot, const SlotEntry& e) {
  slot_state[slot] = e.state;
  slot_play_seconds[slot] = e.play_seconds;
  slot_player_graphic[slot] = e.player_graphic;
  slot_texts[slot] = e.text;
  for (int k = 0; k < 3; ++k) slot_faces[face_index(slot, k)] = e.faces[k];
}

// Saves the game in slot s; false (the slot's entries as they were, no file
// changed) when the files could not be written.
bool save_to_slot(int slot) {
  const SlotEntry before = entry_of(slot);
  // State 2 marks a slot as saved. The entry is set before writing so that write_slot_files writes
  // it.
  set_entry(slot, SlotEntry{2, play_seconds, player_graphic, save_point_name,
                            {party_graphics[0], party_graphics[1], party_graphics[2]}});
  const bool saved = write_slot_files(slot);
  if (!saved) set_entry(slot, before);
  // Runs whether or not the save worked, so the panels show whichever entry now stands.
  update_shown_faces();
  load_panel_faces();
  return saved;
}

// ---- choosing

void start_done_effect() {
  save_done_effect = 1;
  save_screen_state = kDone;
  sound_play(kSoundDone, 1);
}

void confirm(int mode) {
  // Resetting the timer turns keys off for another 40 frames. Holding accept therefore retries
  // once every 41 frames rather than on every frame.
  save_screen_timer = 0;
  save_failed = 0;
  // save_cursor is 1-based. Loading needs a non-empty slot. An unloadable slot only plays the
  // cancel sound and stays in choosing.
  const int slot = save_cursor - 1;
  if (mode == kModeSave) {
    if (save_to_slot(slot)) {
      start_done_effect();
    } else {
      // Stays set until the next try or close, and draw_texts shows the message while it is.
      save_failed = 1;
      sound_play(kSoundCancel, 1);
    }
  } else if (slot_state[slot] != 0) {
    if (slot_file_loadable(slot)) {
      start_done_effect();
      load_slot(slot);
    } else {
      sound_play(kSoundCancel, 1);
    }
  }
}

void choose(int mode) {
  ++save_screen_timer;
  save_shade_step = kShadeStepChoosing;
  save_cursor = std::clamp(save_cursor, 1, kSaveSlotCount);
  // Keys count only after 40 frames of choosing.
  const bool keys_on = save_screen_timer > kKeyDelayFrames;
  const std::int32_t bits = input_state.direction_bits;
  // The cursor moves only when the bits differ from last frame's, which draw_screen stores, so
  // holding a direction moves it once. Any combination other than exactly up or down is ignored.
  if (bits != save_screen_prev_dirs && keys_on) {
    if (bits == kDirUp && save_cursor > 1) {
      --save_cursor;
      sound_play(kSoundCursor, 1);
    } else if (bits == kDirDown && save_cursor < kSaveSlotCount) {
      ++save_cursor;
      sound_play(kSoundCursor, 1);
    }
  }
  // Cancel is checked first, so pressing both leaves the screen.
  if (input_state.cancel_pressed != 0 && keys_on) {
    save_screen_state = kLeaving;
    sound_play(kSoundCancel, 1);
    save_screen_timer = 0;
  } else if (input_state.accept_held != 0 && keys_on) {
    confirm(mode);
  }
}

void close_screen() {
  // Scene 0 stops the main loop calling the screen. Clearing save_screen_ready makes the next
  // showing run open_screen again.
  scene = 0;
  save_screen_state = kChoosing;
  save_screen_ready = 0;
  save_screen_timer = 0;
  save_failed = 0;
}

// These are separate ifs, not else-ifs. The frame that turns kDone into kFadingOut also runs the
// fade block, so its timer goes from 1 to 2 at once.
void step_states(int mode) {
  if (save_screen_state == kLeaving) {
    ++save_screen_timer;
    save_shade_step = kShadeStepLeaving;
    if (save_screen_timer >= kLeaveFrames) {
      close_screen();
      // Leaving a load screen without loading asks for the title.
      if (mode == kModeLoad) title_request = 1;
    }
  }
  if (save_screen_state == kDone) {
    ++save_screen_timer;
    if (save_screen_timer >= kDoneFrames) {
      save_screen_state = kFadingOut;
      map_loaded = 1;
      save_screen_timer = 1;
      save_shade_step = kShadeStepFadingOut;
    }
  }
  if (save_screen_state == kFadingOut) {
    ++save_screen_timer;
    save_shade_step = kShadeStepFadingOut;
    if (save_screen_timer >= kFadeOutEnd) {
      close_screen();
      save_done_effect = 0;
      // After a load, the field's running event and movement state are reset before the event
      // pages are refreshed.
      if (mode == kModeLoad) {
        event_running = 0;
        forget_event_page();
        player_step_dir = 0;
        floor_trigger_latch = 0;
        refresh_event_pages(0);
      }
    }
  }
}

// ---- drawing

void draw_candle(int mode) {
  // Over a six-frame cycle, the flicker is 100 on frames 6, 1 and 2 and 0 on frames 3 to 5. The
  // flame scale is 425 or 400, and the light scale 1400 or 1300.
  if (++candle_flicker_count > 5) {
    candle_flicker_count = 0;
    candle_flicker = 100;
  } else if (candle_flicker_count > 2) {
    candle_flicker = 0;
  }
  if (Sprite* s = sprite_place(kCandleSprite, kCandleFrame[mode], 0, 0, 240)) s->scale_x = s->scale_y = kDoubleScale;
  const float turn = 2.0f * static_cast<float>(M_PI) * static_cast<float>(candle_sway_count) / 256.0f;
  // A full sway takes 256 frames. The angle is in thousandths, held within ±999.
  const int sway = std::clamp(static_cast<int>(std::sin(turn) * 1000.0f), -999, 999);
  candle_sway_count = (candle_sway_count + 1) % 256;
  if (Sprite* s = sprite_place(kFlameSprite, kFlameFrame[mode], kSpriteCentred, 100, 270)) {
    s->blend = kSpriteBlendAdd;
    s->scale_x = s->scale_y = 400 + candle_flicker / 4;
    s->angle = sway;
  }
  if (Sprite* s = sprite_place(kLightSprite, kLightFrame[mode], kSpriteCentred, 120, 185)) {
    s->blend = kSpriteBlendAdd;
    s->scale_x = s->scale_y = 1300 + candle_flicker;
  }
}

void draw_panels() {
  for (int k = 0; k < kSaveSlotCount; ++k) {
    // Integer division stops the easing once the panel is within 9 pixels of 54. For example, from
    // 1280 the first step is -122, giving 1158.
    save_panel_x[k] += (kPanelRestX - save_panel_x[k]) / 10;
    const int x = save_panel_x[k];
    const int y = kFaceTop + kSlotStep * k;
    const int alpha = k == save_cursor - 1 ? kAlphaChosen : kAlphaOther;
    if (Sprite* s = sprite_place(kPanelSprite + k, kPanelFrame, 0, x, kPanelTop + kSlotStep * k)) s->alpha = alpha;
    if (slot_state[k] == 0) continue;
    // c is 1 when the third face value is 0. The second face is then shifted 42 pixels right and
    // the third 84.
    const int c = slot_faces_shown[6 + k] == 0 ? 1 : 0;
    const int faces[3][3] = {{kFirstFaceSprite + k, kPanelFaceGraph + 2 * k, x + 16},
                             {kSecondFaceSprite + 2 * k, kPanelFaceGraph + 1 + 2 * k, x + 86 + 42 * c},
                             {kThirdFaceSprite + 2 * k, kPanelThirdFaceGraph + k, x + 156 + 84 * c}};
    for (const auto& f : faces) {
      if (Sprite* s = sprite_place(f[0], f[1], 0, f[2], y)) {
        s->scale_x = s->scale_y = kDoubleScale;
        s->alpha = alpha;
      }
    }
  }
}

void draw_cursor() {
  const int target = slot_row_y(save_cursor - 1);
  // Moves a quarter of the way each frame and stops within 3 pixels of the row.
  save_cursor_y += (target - save_cursor_y) / 4;
  sprite_place(kCursorLeftSprite, kCursorFrame, kSpriteCentred, 40, save_cursor_y);
  sprite_place(kCursorRightSprite, kCursorFrame, kSpriteCentred | kSpriteMirror, 600, save_cursor_y);
}

void draw_blood() {
  if (save_done_effect != 1) return;
  const int row = slot_row_y(save_cursor - 1);
  // The spread grows to 60000 in six frames. A drop is added in each frame where the spread is
  // still below 60000, which is five frames (sprites 822 to 826).
  if (blood_spread < kBloodSpreadEnd) blood_spread = std::min(blood_spread + kBloodSpreadStep, kBloodSpreadEnd);
  if (blood_spread < kBloodSpreadEnd) {
    // x lies in 30 to 429, y from 150 above the row to 249 below it, and the scale in 0 to 798.
    const int x = crt_rand() % 400 + 30;
    const int y = crt_rand() % 400 + row - 150;
    const int scale = 2 * (crt_rand() % 400);
    if (Sprite* s = sprite_place(kDropSprite + blood_drop_count, kDropFrame, 0, x, y)) s->scale_x = s->scale_y = scale;
    ++blood_drop_count;
  }
  if (Sprite* s = sprite_place(kBloodSprite, kBloodFrame, kSpriteCentred, 180, row)) {
    // The blood scale reaches 600 at full spread.
    s->scale_x = s->scale_y = blood_spread / 100;
  }
  for (int n = kBloodSprite; n <= kLastBloodSprite; ++n)
    if (Sprite* s = sprite_get(n)) s->blend = kSpriteBlendAdd;
}

void draw_texts() {
  for (int k = 0; k < kSaveSlotCount; ++k) {
    const int x = save_panel_x[k];
    const int transparency = k == save_cursor - 1 ? kTextOpaque : kTextHalf;
    if (slot_state[k] != 0) {
      const int t = slot_play_seconds[k];
      draw_text(line_at(slot_texts, k), x + 256, kFaceTop + kSlotStep * k, transparency);
      // For example, t = 3725 shows as "1H 02M 05S".
      draw_text(wformat(L"%0dH %02dM %02dS", t / 3600, t / 60 % 60, t % 60), x + 256, 108 + kSlotStep * k,
                transparency);
    } else {
      draw_text(L"NO DATA", x + 210, 83 + kSlotStep * k, transparency);
    }
  }
  // The message is centred across the screen width.
  if (save_failed == 1) draw_text(kSaveFailedText, (kScreenWidth - text_width(kSaveFailedText)) / 2, kFailedLineY, 0);
}

void draw_cover() {
  save_shade = std::clamp(save_shade + save_shade_step, 0, kShadeFull);
  if (save_shade <= 0) return;
  // The cover's alpha is the shade in whole units, from 0 to 255.
  fill_colour = FillColour{0, 0, 0, static_cast<std::uint8_t>(save_shade / 1000)};
  fill_box(0, 0, kScreenWidth, kScreenHeight);
}

void draw_screen(int mode) {
  // Stored after choose has compared against it, for the next frame's comparison.
  save_screen_prev_dirs = input_state.direction_bits;
  if (offscreen_handle == 0) offscreen_handle = CreateDrawableGraph(kScreenWidth, kScreenHeight, 1);
  SelectDrawTarget(offscreen_handle);
  SetClearColor(kClearGrey, kClearGrey, kClearGrey);
  ClearDrawTarget();
  draw_candle(mode);
  draw_panels();
  draw_cursor();
  draw_blood();
  // Draws from sprite 800 on, and only when the sprite list reaches that far.
  if (kFirstScreenSprite < static_cast<int>(sprites.size())) sprites_draw(kFirstScreenSprite, 0, kDrawStepFades);
  draw_texts();
  draw_cover();
}

}  // namespace

void save_load_screen(int mode) {
  // Any mode other than load is treated as save.
  mode = mode == kModeLoad ? kModeLoad : kModeSave;
  sprites_delete_all();
  if (fps_mode != 0) {
    // With fps_mode on, the toggle alternates between 1 and 2, so frame_drawn is 1 on every other
    // call.
    save_frame_toggle = save_frame_toggle == 1 ? 2 : 1;
    frame_drawn = save_frame_toggle == 2 ? 1 : 0;
  } else {
    frame_drawn = 1;
  }
  if (save_screen_ready == 0) open_screen();
  if (save_screen_state == kChoosing) choose(mode);
  step_states(mode);
  draw_screen(mode);
  // Sprites are placed anew every frame. Once close_screen has set scene to 0, they are cleared so
  // that none remains on the next screen.
  if (scene == 0) sprites_delete_all();
}
