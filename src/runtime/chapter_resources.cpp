// The chapter resource loader.
#include "runtime/chapter_resources.h"

#include "archive/file_ops.h"
#include "platform/platform.h"
#include "runtime/data_names.h"
#include "runtime/sprites.h"
#include "runtime/text.h"

namespace {

constexpr int kWholeImage = -1;

// A frame cut from the image just loaded: width kWholeImage takes the whole
// image, width 0 only binds the frame to the slot; a sized frame starts at the
// pen offset.
struct FrameCut {
  int frame;
  int width, height;
  // load_fixed_image copies these into the global pen just before frame_define, so a cut's offset
  // reaches it through the pen rather than as an argument; e.g. frame 48 of the rain sheet starts
  // at (-48, 96).
  int pen_x, pen_y;
};
// One system image: slot is the graph slot the file is loaded into, and each cut defines a frame
// whose number need not equal the slot (slot 42 gives frame 46, slot 254 gives frame 1023, slot 4
// gives frames 4 and 6).
struct FixedImage {
  int slot;
  const wchar_t* file;
  // At most three cuts per image, and only the first cut_count are read, so an entry with {} and 0
  // just loads the file.
  FrameCut cuts[3];
  int cut_count;
  bool effect_names_after;     // the effect names are filled once this one is loaded
};

// In load order.
const FixedImage kFixedImages[] = {
    {2, L"system_graphic/null.png", {}, 0, false},
    {4, L"system_graphic/message_window.png", {{4, 640, 128, 0, 0}, {6, 324, 128, 700, 0}}, 2, false},
    {5, L"system_graphic/message_yazirusi.png", {{5, kWholeImage, 0, 0, 0}}, 1, false},
    {6, L"system_graphic/message_window.png", {}, 0, false},
    {8, L"system_graphic/black.png", {{8, 640, 480, 0, 0}}, 1, false},
    {9, L"system_graphic/face_waku_red.png", {}, 0, false},
    {10, L"system_graphic/face_waku.png", {{10, 128, 128, 0, 0}}, 1, false},
    {11, L"system_graphic/save_window.png", {{11, 512, 128, 0, 0}}, 1, false},
    {12, L"system_graphic/save_rousoku.png", {{12, 128, 128, 0, 0}}, 1, false},
    {13, L"system_graphic/save_rousoku_light.png", {{13, 128, 128, 0, 0}}, 1, false},
    {14, L"system_graphic/save_rousoku_fire.png", {{14, 64, 256, 0, 0}}, 1, false},
    {15, L"system_graphic/save_yazirusi.png", {{15, 32, 64, 0, 0}}, 1, false},
    {16, L"system_graphic/save_blood1.png", {{16, 128, 128, 0, 0}}, 1, false},
    {17, L"system_graphic/save_blood2.png", {{17, 32, 32, 0, 0}}, 1, false},
    {18, L"system_graphic/load_rousoku.png", {{18, 128, 128, 0, 0}}, 1, false},
    {19, L"system_graphic/load_rousoku_light.png", {{19, 128, 128, 0, 0}}, 1, false},
    {20, L"system_graphic/load_rousoku_fire.png", {{20, 64, 256, 0, 0}}, 1, false},
    {30, L"system_graphic/null.png", {{30, 0, 0, 0, 0}}, 1, false},
    {31, L"system_graphic/null.png", {{31, 0, 0, 0, 0}}, 1, false},
    {32, L"system_graphic/null.png", {{32, 0, 0, 0, 0}}, 1, false},
    {33, L"system_graphic/null.png", {{33, 0, 0, 0, 0}}, 1, false},
    {34, L"system_graphic/null.png", {{34, 0, 0, 0, 0}}, 1, false},
    {35, L"system_graphic/null.png", {{35, 0, 0, 0, 0}}, 1, false},
    {36, L"system_graphic/null.png", {{36, 0, 0, 0, 0}}, 1, false},
    {37, L"system_graphic/null.png", {{37, 0, 0, 0, 0}}, 1, false},
    {38, L"system_graphic/null.png", {{38, 0, 0, 0, 0}}, 1, false},
    {40, L"system_graphic/sub_menu_waku.png",
     {{40, 128, 16, 0, 0}, {41, 128, 28, 0, 16}, {42, 128, 16, 0, 48}}, 3, false},
    {41, L"system_graphic/item_menu_waku.png",
     {{43, 480, 16, 0, 0}, {44, 480, 28, 0, 16}, {45, 480, 16, 0, 48}}, 3, false},
    {42, L"system_graphic/dark.png", {{46, kWholeImage, 0, 0, 0}}, 1, false},
    {43, L"system_graphic/rain.png",
     {{47, 896, 736, 0, 0}, {48, 896, 736, -48, 96}, {49, 896, 736, -96, 192}}, 3, true},
    {45, L"system_graphic/waku_moyou1.png", {{51, 960, 128, 0, 0}}, 1, false},
    {46, L"system_graphic/waku_moyou2.png", {{52, 480, 32, 0, 0}}, 1, false},
    {53, L"system_graphic/font.png", {}, 0, false},
    {44, L"system_graphic/fog.png", {{50, 320, 127, 0, 0}}, 1, false},
    {47, L"system_graphic/fog_orange.png", {{3, 320, 127, 0, 0}}, 1, false},
    {55, L"system_graphic/effect_rousoku.png", {{54, kWholeImage, 0, 0, 0}}, 1, false},
    {56, L"system_graphic/effect_onryou_blue.png", {{55, kWholeImage, 0, 0, 0}}, 1, false},
    {57, L"system_graphic/effect_hinotama_blue.png", {{56, kWholeImage, 0, 0, 0}}, 1, false},
    {58, L"system_graphic/effect_hinotama_red.png", {{57, kWholeImage, 0, 0, 0}}, 1, false},
    {59, L"system_graphic/select_line.png",
     {{58, 8, 16, 0, 0}, {59, 16, 16, 8, 0}, {7, 8, 16, 24, 0}}, 3, false},
    {62, L"system_graphic/Window_skip.png", {{62, kWholeImage, 0, 0, 0}}, 1, false},
    {254, L"system_graphic/name_window.png", {{1023, kWholeImage, 0, 0, 0}}, 1, false},
};

// Index 0 is none, and entries 1 to 4 follow the effect images at slots 55 to 58 (frames 54 to 57)
// in table order, matching the slot 54 + k and frame 53 + k rule of kEffectFirstSlot.
const wchar_t* const kEffectNames[] = {L"none", L"ロウソク", L"怨霊(青)", L"火の玉(青)", L"火の玉(赤)"};

void load_characters() {
  chara_names.clear();
  read_text_lines(chapter_name + L"/chara.lst", chara_names);
  if (chara_names.size() < 2) return;
  for (int i = 1; i < static_cast<int>(chara_names.size()); ++i) {
    const int slot = kFirstCharaSlot - 1 + i;
    // A long list stops short of the chip-set and name-window slots.
    if (slot > kLastCharaSlot) break;
    const std::wstring name = path_change_extension(chara_names[i], L".png");
    // A name that could leave the chapter's chara folder frees its slot instead of loading, so the
    // slot keeps no earlier graphic; the name itself stays in chara_names.
    if (!data_name_is_safe(name)) {
      graph_free(slot);
      continue;
    }
    graph_load(slot, (chapter_name + L"/chara/" + name).c_str());
  }
}

void load_fixed_image(const FixedImage& image) {
  // A result below 1 skips every cut, so no frame of this entry is defined over a slot whose load
  // did not succeed.
  if (graph_load(image.slot, image.file) < 1) return;
  for (int c = 0; c < image.cut_count; ++c) {
    const FrameCut& cut = image.cuts[c];
    // The pen is set before each cut because each cut has its own offset, e.g. the three
    // sub_menu_waku pieces at y 0, 16 and 48.
    pen_x = cut.pen_x;
    pen_y = cut.pen_y;
    frame_define(cut.frame, image.slot, cut.width, cut.height);
  }
}

}  // namespace

void load_chapter_resources() {
  if (!chapter_name.empty()) load_characters();

  face_names.clear();
  // "none" goes first so the face files found in the folder are numbered from 1.
  face_names.push_back(L"none");
  list_folder_names(L"*.png", L"face", face_names);

  portrait_left_x = 0;
  // Cleared here and set again only when the chapter's map-chip folder or archive is found.
  mapchip_folder_exists = 0;
  portrait_right_x = 640;

  // Without a chapter there is no map-chip folder to look at.
  const std::wstring mapchip_folder = chapter_name + L"/mapchip";
  if (!chapter_name.empty() && folder_or_archive_exists(mapchip_folder.c_str())) {
    mapchip_names.clear();
    list_folder_names(L"*.png", mapchip_folder.c_str(), mapchip_names);
    mapchip_folder_exists = 1;
  }

  for (const FixedImage& image : kFixedImages) {
    load_fixed_image(image);
    // Checked after load_fixed_image whether or not the rain image loaded, so the effect names are
    // refilled on every call.
    if (image.effect_names_after) {
      effect_names.clear();
      for (const wchar_t* name : kEffectNames) effect_names.push_back(name);
    }
  }
  // The cuts leave the pen at their own offsets; it goes back to (0, 0) for whatever draws next.
  pen_x = 0;
  pen_y = 0;
}
