// Script commands: pictures, portraits and captions.  They only set up what the
// field pass fades, moves and draws; none of them holds the script.
#include <algorithm>
#include <cstdint>
#include <string>

#include "field/data/script_loading.h"
#include "field/render/captions.h"
#include "field/script/commands.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kFaceSlot = 185, kFaceFrame = 930, kFaceSize = 48;
constexpr int kFirstPortraitSlot = 30;             // left, right, centre: graph slot and frame 30-32
constexpr int kFirstPictureSlot = 200;             // picture k: graph slot 200 + k
constexpr int kFirstPictureFrame = 850;            // and frame 850 + k
constexpr int kCutInSlot = 0;

constexpr std::int32_t kPictureOpaque = 255000;
constexpr std::int32_t kCutInHold = -2;            // held until "hidecutin"
constexpr std::int32_t kCutInFadeOutStep = 10000;
constexpr std::int32_t kNormalZoom = 256;

constexpr int kCaptionOpaque = 255;
constexpr int kCaptionY = 402;
constexpr int kScreenCentreX = 320;

// A picture's fade step per frame for a fade over `frames`: no fade (the whole
// way in one frame) for 0 frames or fewer, and at least 1 so that the longest
// fade still ends.
std::int32_t picture_step(int frames) {
  if (frames <= 0) return kPictureOpaque;
  return kPictureOpaque / std::min(frames, static_cast<int>(kPictureOpaque));
}

// Caption fade frames as make_fade_subtitle takes them: 0 for no fade, and no
// more than 255, where its step of 255 / frames would drop to 0 (no fade).
int caption_fade_frames(int frames) { return std::clamp(frames, 0, kCaptionOpaque); }

bool is_hiding_word(const std::wstring& word) { return word == L"なし" || word == L"none"; }

// An image a script names under one of the image folders, its extension made
// ".png"; empty for a name that would leave the game folder.
std::wstring image_path(const std::wstring& folder, const std::wstring& name) {
  return script_file_path(folder, name, L".png");
}

bool image_exists(const std::wstring& path) { return !path.empty() && file_exists(path); }

// "左"/"L" 0, "右"/"R" 1, "中"/"medium" 2; -1 for any other word.
int portrait_side(const std::wstring& word) {
  if (word == L"左" || word == L"L") return 0;
  if (word == L"右" || word == L"R") return 1;
  if (word == L"中" || word == L"medium") return 2;
  return -1;
}

std::int32_t& portrait_shown(int side) {
  return side == 0 ? portrait_left_shown : side == 1 ? portrait_right_shown : portrait_centre_shown;
}
std::int32_t& portrait_mirrored(int side) {
  return side == 0 ? portrait_left_mirrored : side == 1 ? portrait_right_mirrored : portrait_centre_mirrored;
}

// Shows the image from picture slot k: its graph slot takes the image, its
// frame the whole of it, and the slot starts fading in.
void start_picture(int k, const std::wstring& path, EventPosition pos, std::int32_t fade_in_step,
                   std::int32_t hold_frames, std::int32_t fade_out_step) {
  graph_load(kFirstPictureSlot + k, path.c_str());
  frame_define(kFirstPictureFrame + k, kFirstPictureSlot + k, -1, -1);
  PictureSlots& p = picture_slots;
  p.pos[k] = pos;
  p.fade_in_step[k] = fade_in_step;
  p.hold_frames[k] = hold_frames;
  p.fade_out_step[k] = fade_out_step;
  p.state[k] = 0;
  p.timer[k] = 0;
  p.alpha[k] = 0;
  p.in_use[k] = 1;
  p.zoom[k] = kNormalZoom;
}

// A caption's x: the argument, or the text centred on the screen when it is empty.
int caption_x(const std::wstring& arg, const std::wstring& text) {
  return arg.empty() ? kScreenCentreX - text_width(text) / 2 : script_screen_position(arg);
}
int caption_y(const std::wstring& arg) { return arg.empty() ? kCaptionY : script_screen_position(arg); }

}  // namespace

// showface: argument 0 a face under "face/", or "なし"/"none" to hide the face.
// A face that cannot be loaded leaves an empty face frame shown.
void command_showface() {
  if (is_hiding_word(script_args[0])) {
    face_shown = 0;
    return;
  }
  const std::wstring path = image_path(L"face/", script_args[0]);
  if (path.empty()) {
    graph_free(kFaceSlot);
  } else {
    graph_load(kFaceSlot, path.c_str());
  }
  pen_x = pen_y = 0;
  frame_define(kFaceFrame, kFaceSlot, kFaceSize, kFaceSize);
  face_shown = 1;
}

// portrait: argument 0 a bust under "bs/" (or a hiding word), 1 the side, 2
// "ON"/"OFF" mirrored.  A hiding word or a missing file hides that side.
void command_portrait() {
  const int side = portrait_side(script_args[1]);
  const std::wstring path = image_path(L"bs/", script_args[0]);
  if (!is_hiding_word(script_args[0]) && image_exists(path)) {
    if (side < 0) return;
    const int slot = kFirstPortraitSlot + side;
    graph_load(slot, path.c_str());
    frame_define(slot, slot, -1, -1);
    portrait_shown(side) = 1;
    const ScriptSwitch mirrored = script_switch(script_args[2]);
    if (mirrored != kSwitchNeither) portrait_mirrored(side) = mirrored == kSwitchOn ? 1 : 0;
    return;
  }
  if (side >= 0) portrait_shown(side) = 0;
}

// setbmp: argument 0 a picture under the chapter's "bitmap/", 1 and 2 its
// top-left corner, 3 fade-in frames, 4 hold frames (-1 until the action key, 0
// for ever), 5 fade-out frames.  It takes the first free picture slot, or
// slot 0 when all are showing.
void command_setbmp() {
  const std::wstring path = chapter_file_path(L"bitmap/", script_args[0], L".png");
  if (!image_exists(path)) return;
  int k = 0;
  while (k < kPictureSlotCount && picture_slots.in_use[k] == 1) ++k;
  if (k == kPictureSlotCount) k = 0;
  const EventPosition corner{script_screen_position(script_args[1]), script_screen_position(script_args[2])};
  start_picture(k, path, corner, picture_step(script_number(script_args[3])), script_number(script_args[4]),
                picture_step(script_number(script_args[5])));
}

// showcutin: argument 0 fade-in frames, 1 a picture under "EVENT_GRAPHIC/".  It
// covers the screen from slot 0 until "hidecutin".
void command_showcutin() {
  const std::wstring path = image_path(L"EVENT_GRAPHIC/", script_args[1]);
  if (!image_exists(path)) return;
  start_picture(kCutInSlot, path, EventPosition{0, 0}, picture_step(script_number(script_args[0])), kCutInHold,
                kCutInFadeOutStep);
}

// hidecutin: argument 0 fade-out frames.  Only a picture in slot 0 fades.
void command_hidecutin() {
  PictureSlots& p = picture_slots;
  const int k = kCutInSlot;
  if (p.in_use[k] != 1) return;
  p.alpha[k] = kPictureOpaque;
  p.state[k] = 2;
  p.timer[k] = 0;
  p.fade_in_step[k] = 1;
  p.hold_frames[k] = 1;
  p.fade_out_step[k] = picture_step(script_number(script_args[0]));
  p.zoom[k] = kNormalZoom;
}

// subtitle: argument 0 the caption slot 1-3, 1 "OFF" to remove it, 2 the text,
// 3 x (empty: centred), 4 y (empty: 402).  Other slot numbers have no caption.
void command_subtitle() {
  const int n = script_number(script_args[0]);
  if (n <= 0 || n >= kSubtitleSlots) return;
  if (script_switch(script_args[1]) == kSwitchOff) {
    subtitles[n].reset();
    return;
  }
  const std::wstring& text = script_args[2];
  subtitles[n] = make_subtitle(text, caption_x(script_args[3], text), caption_y(script_args[4]));
}

// fadesub: argument 0 the text, 1 fade-in, 2 hold and 3 fade-out frames, 4 x
// (empty: centred), 5 y (empty: 402).  The caption waits behind those queued.
void command_fadesub() {
  const std::wstring& text = script_args[0];
  fadesub_queue.push_back(make_fade_subtitle(text, caption_x(script_args[4], text), caption_y(script_args[5]),
                                             caption_fade_frames(script_number(script_args[1])),
                                             std::max(script_number(script_args[2]), 0),
                                             caption_fade_frames(script_number(script_args[3]))));
}
