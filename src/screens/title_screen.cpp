// The title screen: the maker's logo, the waving title picture, the main menu and
// its sub-menus, the unlock notices of the extra chapters, and the start of the
// chosen chapter.  It runs its own frame loop and returns to the main loop only
// when a chapter starts.
#include <algorithm>

#include "archive/file_ops.h"
#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/display.h"
#include "runtime/input.h"
#include "runtime/progress_files.h"
#include "runtime/screen_loop.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "screens/screens.h"
#include "screens/title_parts.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kBarredRowsCleared = 20;
constexpr int kNoticeCount = 4;
// endings entry whose 1 unlocks extra chapter n.
constexpr int kNoticeEnding[kNoticeCount] = {0, 20, 35, 32};
constexpr int kSecondSongFrames = 880;
constexpr int kCoverFull = 255;
constexpr int kOffsetMenu = 40;        // the slide ends once title_offset is below this
constexpr int kFadeInStep = 6;
constexpr int kFadeOutSlow = 4;
constexpr int kFadeOutFast = 16;

bool accept_held() { return input_state.accept_held != 0; }

bool notice_runs() {
  const int s = title_run.state;
  return s == kTitleNoticeIn || s == kTitleNoticeWait || s == kTitleNoticeOut;
}

// The states that show the title picture over its tinted background.
bool picture_state(int s) {
  return (s >= kTitleFadeIn && s <= kTitleLeaveSuspend) || s == kTitleConfiguration;
}

void load_title_font() {
  graph_load(kFontSheetSlot, L"system_graphic/font.png");
  graph_load(kKanjiSheetSlot, L"chap1/kanji.png");
  const FileHandle file = file_open(L"chap1/kanji.dat", 0);
  if (file == 0) return;  // the glyph table stays as it was
  file_read(kanji_glyphs, static_cast<std::uint32_t>(sizeof kanji_glyphs), file);
  file_close(file);
}

void load_title_songs() {
  sound_load(L"BGM/MOTH-PC-OP01.wav", kTitleSongFirst);
  sound_load(L"BGM/MOTH-PC-OP06.wav", kTitleSongSecond);
  sound_set_volume(kTitleSongFirst, music_volume_setting / 1000);
  sound_set_volume(kTitleSongSecond, music_volume_setting / 1000);
}

// Notices of extra chapters unlocked since they were last shown.  Each is marked
// and saved at once; when several arise together only the last one is shown.
void queue_unlock_notices() {
  for (int n = 0; n < kNoticeCount; ++n) {
    if (endings[kNoticeEnding[n]] != 1 || unlock_notices[n] != 0) continue;
    title_run.notice_lines[0] = unlock_notice_line(n);
    title_run.notice_lines[1] = L"is now available for play.";
    title_run.notice_lines[2].clear();
    title_run.state = kTitleNoticeIn;
    unlock_notices[n] = 1;
    save_game();
  }
}

// Run at the entry and again after the victims screen.
void title_restart() {
  configuration_menu_restart();
  sprites_delete_all();
  sound_stop(kTitleSongFirst);
  sound_stop(kTitleSongSecond);
  chapter_name = L"title";
  const int effects = static_cast<int>(std::min<std::size_t>(se_names.size(), kSoundLastEffect - kSoundFirstEffect + 1));
  for (int i = 0; i < effects; ++i) sound_stop(kSoundFirstEffect + i);
  load_title_font();
  load_game();

  TitleRun& t = title_run;
  std::fill(std::begin(t.tint_alpha), std::end(t.tint_alpha), 0);
  t.tint_alpha[0] = 255;
  title_load_pictures();
  load_title_songs();

  music_channels[0].base_name.clear();
  if (selector_barred.size() < kBarredRowsCleared) selector_barred.resize(kBarredRowsCleared);
  std::fill(selector_barred.begin(), selector_barred.begin() + kBarredRowsCleared, 0);
  selector_result = 0;
  t.state = kTitleBlackPause;
  t.intro_timer = 0;
  t.cover_alpha = 0;
  t.title_music_timer = 0;
  t.title_music_switched = false;
  for (std::wstring& line : t.notice_lines) line.clear();
  t.notice_accept = false;
  t.title_leave = false;

  queue_unlock_notices();
  update_achievements();
}

void leave_after_fade(int step) {
  TitleRun& t = title_run;
  t.cover_alpha += step;
  if (t.cover_alpha <= kCoverFull) {
    suspend_load_request = 0;
    return;
  }
  switch (t.state) {
    case kTitleLeaveNewGame:
      t.cover_alpha = kCoverFull;
      current_map = 0;
      break;
    case kTitleLeaveContinue: scene = 2; break;
    default: suspend_load_request = 1; break;
  }
  t.title_leave = true;
}

// The state changes made before anything is drawn.
void update_before_drawing() {
  TitleRun& t = title_run;
  switch (t.state) {
    case kTitleFadeIn:
      t.cover_alpha = std::max(t.cover_alpha - kFadeInStep, 0);
      ++t.intro_timer;
      title_offset = kTitleOffsetIntro;
      if (t.intro_timer >= 255 || accept_held()) {
        t.state = kTitlePrompt;
        t.cover_alpha = 0;
      }
      break;
    case kTitlePrompt:
      if (accept_held()) {
        t.state = kTitleSlideUp;
        sound_play(kSoundSelect, 1);
        t.cover_alpha = 0;
      }
      t.intro_timer = 255;
      // After a cancel in the main menu the title moves back down.
      if (title_offset < kTitleOffsetIntro) ++title_offset;
      break;
    case kTitleSlideUp:
      if (--title_offset < kOffsetMenu) {
        t.state = kTitleMainMenu;
        marker_row = -1;
      }
      break;
    case kTitleLeaveNewGame: leave_after_fade(kFadeOutSlow); break;
    case kTitleLeaveContinue: leave_after_fade(kFadeOutFast); break;
    case kTitleLeaveSuspend: leave_after_fade(kFadeOutSlow); break;
    case kTitleNoticeWait:
      if (accept_held()) {
        t.notice_accept = true;
        t.title_counter = 0;
      }
      break;
    default: break;
  }
}

// One frame of the menu of the state; Restart when the title must start over.
MenuOutcome run_menu() {
  switch (title_run.state) {
    case kTitlePrompt: title_prompt(); break;
    case kTitleMainMenu: return title_main_menu();
    case kTitleNewOrContinue: title_new_game_menu(); break;
    case kTitleSuspendQuestion: title_suspend_question(); break;
    case kTitleExtraMenu: title_extra_menu(); break;
    case kTitleConfiguration:
      if (configuration_menu(title_run.title_music_switched)) {
        title_run.state = kTitleMainMenu;
        marker_row = -1;
      }
      break;
    default: break;
  }
  const int s = title_run.state;
  if (s >= kTitleSlideUp && s <= kTitleLeaveSuspend) sprite_delete(kTitlePromptSprite);
  return MenuOutcome::Stay;
}

void second_song_step() {
  TitleRun& t = title_run;
  if (notice_runs()) return;
  ++t.title_music_timer;
  if (t.title_music_timer > kSecondSongFrames && t.state != kTitleBlackPause && !t.title_music_switched) {
    t.title_music_switched = true;
    sound_play_loop(kTitleSongSecond);
    sound_set_volume(kTitleSongSecond, music_max_volume / 1000);
  }
}

}  // namespace

void title_screen() {
  title_run = TitleRun{};
  title_restart();
  for (;;) {
    if (title_run.title_leave) {
      title_hand_over();
      return;
    }
    input_poll();
    update_before_drawing();
    // The last frame of a fade is not drawn: the next pass starts the chapter.
    if (title_run.title_leave) continue;
    offscreen_begin(0, 0, 0);
    title_draw_tints();
    if (notice_runs()) {
      if (!title_notice_step()) continue;
    } else {
      title_logo_step();
    }
    if (picture_state(title_run.state)) title_place_picture();
    if (title_run.state > kTitleFadeIn) title_blink_overlay();
    if (!notice_runs()) sprites_draw(1, 0, kDrawStepFades);
    if (run_menu() == MenuOutcome::Restart) {
      title_restart();
      continue;
    }
    cover_screen(0, 0, 0, title_run.cover_alpha);
    ++title_run.frames_presented;
    ++title_presents;
    screen_frame_end();
    second_song_step();
  }
}
