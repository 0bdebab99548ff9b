// The picture, portrait and caption commands run from script pages: faces,
// busts, pictures and cut-ins with their fades, pinned captions and the queue of
// fading captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/file_ops.h"
#include "field/script/field_script_fixture.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

// Distinct colours for the test images, so a pixel read tells which image, if any, was drawn
// there.
constexpr std::uint32_t kPicture = 0xFF30C060u;
constexpr std::uint32_t kOtherPicture = 0xFF6040A0u;
constexpr std::uint32_t kCutIn = 0xFFC0A020u;

class PictureCommands : public FieldScriptTest {
 protected:
  // Pictures are made under the chapter folder chap1/bitmap, secret.png at the root for the
  // folder-escape cases, cut-ins under EVENT_GRAPHIC, faces under face and busts under bs. The
  // sizes below are the widths and heights the checks expect.
  void SetUp() override {
    FieldScriptTest::SetUp();
    image("chap1/bitmap/pic.png", 64, 64, kPicture);
    image("chap1/bitmap/other.png", 32, 16, kOtherPicture);
    image("secret.png", 8, 8, kPicture);
    image("EVENT_GRAPHIC/cut.png", 40, 30, kCutIn);
    image("face/f.png", 96, 96, 0xFF808080u);
    image("bs/b.png", 100, 200, 0xFF406080u);
  }
};

// A picture slot's fields in a row: in_use, state, timer, alpha, fade_in_step,
// hold_frames, fade_out_step, x, y, zoom.
std::vector<int> fields(int k) {
  const PictureSlots& p = picture_slots;
  return {p.in_use[k], p.state[k], p.timer[k], p.alpha[k], p.fade_in_step[k], p.hold_frames[k],
          p.fade_out_step[k], p.pos[k].x, p.pos[k].y, p.zoom[k]};
}
// The inverse of fields(), used to seed slot 0 before a cut-in case; at() makes a short vector
// throw.
void set_fields(int k, const std::vector<int>& v) {
  PictureSlots& p = picture_slots;
  p.in_use[k] = v.at(0);
  p.state[k] = v.at(1);
  p.timer[k] = v.at(2);
  p.alpha[k] = v.at(3);
  p.fade_in_step[k] = v.at(4);
  p.hold_frames[k] = v.at(5);
  p.fade_out_step[k] = v.at(6);
  p.pos[k] = EventPosition{v.at(7), v.at(8)};
  p.zoom[k] = v.at(9);
}
// A frame's graph slot and rectangle.
std::vector<int> frame_fields(int frame) {
  // Returns the graph slot and source rectangle; an all-zero result means the frame was never
  // defined.
  const SpriteFrame& f = frame_at(frame);
  return {f.graph_slot, f.src_x, f.src_y, f.width, f.height};
}
// A width of 0 means the graph slot holds no image.
int slot_width(int slot) { return graph_slot_at(slot).width; }

// The three caption slots as text, one entry per slot: "" when empty.
std::vector<std::wstring> captions() {
  std::vector<std::wstring> out;
  // Slot 0 is skipped, since the subtitle command treats 0 as no slot.
  for (int n = 1; n < kSubtitleSlots; ++n) {
    const Subtitle* s = subtitles[n].get();
    out.push_back(s ? s->text + L"@" + std::to_wstring(s->x) + L"," + std::to_wstring(s->y) : L"");
  }
  return out;
}

// Records every path opened through the file layer while it lives, and puts the
// layer's table back afterwards.
class OpenedPaths {
 public:
  // Saves the current stream table in a static, then installs a copy whose open records each path
  // and forwards to the saved open. The hook captures nothing, so it reaches both the list and the
  // saved table only through function-local statics, and just one instance should live at a time.
  OpenedPaths() {
    saved() = *get_stream_functions();
    paths().clear();
    StreamFunctionTable recording = saved();
    recording.open = [](const wchar_t* path, int use_cache, int reserved, int async) {
      paths().push_back(path);
      return saved().open(path, use_cache, reserved, async);
    };
    install_stream_functions(&recording);
  }
  // Reinstalls the table saved at construction, so later tests open files through the normal
  // layer.
  ~OpenedPaths() { install_stream_functions(&saved()); }
  OpenedPaths(const OpenedPaths&) = delete;
  OpenedPaths& operator=(const OpenedPaths&) = delete;

  static std::vector<std::wstring>& paths() {
    static std::vector<std::wstring> opened;
    return opened;
  }

 private:
  static StreamFunctionTable& saved() {
    static StreamFunctionTable table;
    return table;
  }
};

bool all_black() {
  const std::vector<std::uint32_t> pixels = support::field_pixels();
  // An empty capture counts as not black, so a frame with no pixels fails the check.
  return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == kBlack; });
}

}  // namespace

struct FaceCase {
  const char* what;
  std::wstring line;
  int shown_before, shown_after;
  // Slot 185 is preloaded with the 100-wide bust, so 100 here means the command left the slot
  // alone.
  int slot_width;       // width of graph slot 185 afterwards (0: empty)
  bool frame_defined;   // frame 930 is the 48 x 48 corner of slot 185
};

TEST_F(PictureCommands, ShowfaceLoadsTheFaceOrHidesIt) {
  // Traced: f.bmp loads face/f.png (96 wide) and defines frame 930 as its 48 x 48 corner. "f" has
  // no dot, so it is looked up as written; nothing is found, the slot is emptied, and the face
  // still counts as shown. Missing or escaping names behave the same, while none and なし hide the
  // face and leave the slot untouched.
  const std::vector<FaceCase> cases = {
      {"a face, its extension made .png", L"showface:f.bmp", 0, 1, 96, true},
      {"a name without a dot is used as it stands", L"顔グラフィック:f", 0, 1, 0, false},
      {"a missing face still shows the empty frame", L"showface:lost.png", 0, 1, 0, false},
      {"a name leaving the folder is refused as missing", L"showface:../face/f.png", 0, 1, 0, false},
      {"an absolute name is refused", L"showface:/face/f.png", 0, 1, 0, false},
      {"none hides it", L"showface:none", 1, 0, 100, false},
      {"なし hides it", L"顔グラフィック:なし", 1, 0, 100, false},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_field_state();
    graph_load(185, L"bs/b.png");  // 100 wide: still there when the slot is left alone
    frame_at(930) = SpriteFrame{};
    pen_x = 7;
    pen_y = 9;
    face_shown = c.shown_before;
    run_first_line({c.line});
    EXPECT_EQ(face_shown, c.shown_after);
    EXPECT_EQ(slot_width(185), c.slot_width);
    if (c.frame_defined) {
      EXPECT_EQ(frame_fields(930), (std::vector<int>{185, 0, 0, 48, 48}));
    } else {
      EXPECT_EQ(frame_fields(930), (std::vector<int>{0, 0, 0, 0, 0}));
    }
  }
}

struct PortraitCase {
  const char* what;
  std::wstring line;
  GlobalValues before, after;
  int loaded_slot;      // the graph slot holding the bust afterwards, 0 none
};

TEST_F(PictureCommands, PortraitShowsABustAtItsSideOrHidesThatSide) {
  // The sides load into graph slots 30 (left), 31 (right) and 32 (centre). ON sets the mirroring
  // and off clears it, in either case; any other word keeps it. medium is another centre word, and
  // a side word such as "up" changes nothing.
  const std::vector<PortraitCase> cases = {
      {"left, mirrored", L"portrait:b.png,左,ON", {},
       {GLOBAL_VALUE(portrait_left_shown, 1), GLOBAL_VALUE(portrait_left_mirrored, 1)}, 30},
      {"right, not mirrored", L"バストショット:b.bmp,R,off", {GLOBAL_VALUE(portrait_right_mirrored, 1)},
       {GLOBAL_VALUE(portrait_right_shown, 1), GLOBAL_VALUE(portrait_right_mirrored, 0)}, 31},
      {"centre; another word keeps the mirroring", L"portrait:b.png,中,maybe",
       {GLOBAL_VALUE(portrait_centre_mirrored, 1)},
       {GLOBAL_VALUE(portrait_centre_shown, 1), GLOBAL_VALUE(portrait_centre_mirrored, 1)}, 32},
      {"medium is the centre", L"portrait:b.png,medium", {},
       {GLOBAL_VALUE(portrait_centre_shown, 1), GLOBAL_VALUE(portrait_left_shown, 0)}, 32},
      {"another side word does nothing", L"portrait:b.png,up,ON", {GLOBAL_VALUE(portrait_left_shown, 1)},
       {GLOBAL_VALUE(portrait_left_shown, 1), GLOBAL_VALUE(portrait_left_mirrored, 0),
        GLOBAL_VALUE(portrait_centre_shown, 0)},
       0},
      {"a missing file hides the side", L"portrait:lost.png,右,ON", {GLOBAL_VALUE(portrait_right_shown, 1)},
       {GLOBAL_VALUE(portrait_right_shown, 0), GLOBAL_VALUE(portrait_right_mirrored, 0)}, 0},
      {"none hides the side and keeps its mirroring", L"portrait:none,L",
       {GLOBAL_VALUE(portrait_left_shown, 1), GLOBAL_VALUE(portrait_left_mirrored, 1)},
       {GLOBAL_VALUE(portrait_left_shown, 0), GLOBAL_VALUE(portrait_left_mirrored, 1)}, 0},
      {"なし hides the centre", L"portrait:なし,中", {GLOBAL_VALUE(portrait_centre_shown, 1)},
       {GLOBAL_VALUE(portrait_centre_shown, 0)}, 0},
      {"a name leaving the folder counts as missing", L"portrait:../bs/b.png,L,ON",
       {GLOBAL_VALUE(portrait_left_shown, 1)}, {GLOBAL_VALUE(portrait_left_shown, 0)}, 0},
  };
  for (const PortraitCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_field_state();
    // All three slots and their frames are emptied first, so only the side that loaded shows a
    // width of 100 and a full frame.
    for (int slot : {30, 31, 32}) {
      graph_free(slot);
      frame_at(slot) = SpriteFrame{};
    }
    // The listed globals are written before the line runs and checked after it; globals not listed
    // in after are not checked.
    set_globals(c.before);
    run_first_line({c.line});
    expect_globals(c.after);
    for (int slot : {30, 31, 32}) {
      const bool loaded = slot == c.loaded_slot;
      EXPECT_EQ(slot_width(slot), loaded ? 100 : 0) << slot;
      EXPECT_EQ(frame_fields(slot), loaded ? (std::vector<int>{slot, 0, 0, 100, 200}) : (std::vector<int>(5, 0)))
          << slot;
    }
  }
}

struct SetbmpCase {
  const char* what;
  std::wstring line;
  std::vector<int> slot0;  // fields() of slot 0 afterwards
};

TEST_F(PictureCommands, SetbmpStartsAPictureWithItsFades) {
  const std::vector<int> unused(10, 0);
  // The fade step is 255000 divided by the frames: 5 gives 51000 and 10 gives 25500. Zero or
  // negative frames give 255000, a one-frame fade, and 300000 frames gives at least 1. The hold is
  // copied as given, and zoom starts at 256.
  const std::vector<SetbmpCase> cases = {
      {"fades over 5 and 10 frames", L"setbmp:pic.bmp,10,20,5,30,10", {1, 0, 0, 0, 51000, 30, 25500, 10, 20, 256}},
      {"0 frames: no fade; hold -1", L"ビットマップ挿入:pic.png,-4,0,0,-1,0",
       {1, 0, 0, 0, 255000, -1, 255000, -4, 0, 256}},
      {"negative frames: no fade either", L"setbmp:pic.png,0,0,-5,0,-1", {1, 0, 0, 0, 255000, 0, 255000, 0, 0, 256}},
      {"over 255000 frames: still a step of 1", L"setbmp:pic.png,0,0,300000,7,255001",
       {1, 0, 0, 0, 1, 7, 1, 0, 0, 256}},
      {"a missing picture does nothing", L"setbmp:lost.png,0,0,5,5,5", unused},
      {"a name leaving the folder does nothing", L"setbmp:../../secret.png,0,0,5,5,5", unused},
  };
  for (const SetbmpCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_field_state();
    graph_free(200);
    // Slot 0 draws from graph slot 200 through frame 850; both are cleared so the checks see only
    // this line's work.
    frame_at(850) = SpriteFrame{};
    run_first_line({c.line});
    EXPECT_EQ(fields(0), c.slot0);
    const bool shown = c.slot0[0] == 1;
    EXPECT_EQ(slot_width(200), shown ? 64 : 0);
    EXPECT_EQ(frame_fields(850), shown ? (std::vector<int>{200, 0, 0, 64, 64}) : (std::vector<int>(5, 0)));
    // A picture put in slot 0 never spills into slot 1.
    EXPECT_EQ(picture_slots.in_use[1], 0);
  }
}

// The page is loaded under chapter chap1, and the chapter is cleared before the frame runs. Each
// path opened during that frame must not start at the root, and no picture or ambient sound may
// start.
TEST_F(PictureCommands, WithoutAChapterTheChaptersFilesAreMissing) {
  // The chapter's folders would start at the root of the disk.
  const std::vector<std::wstring> lines = {L"setbmp:pic.png,0,0,0,0,0", L"ビットマップ挿入:other,5,5,1,1,1",
                                           L"ambientse:rain.wav,ON", L"環境音:rain,ON,ON,10"};
  OpenedPaths opened;
  for (const std::wstring& line : lines) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    reset_field_state();
    chapter_name = L"chap1";
    page({line, L"note:the page ends here"});
    chapter_name.clear();
    // Cleared after the page is loaded, so only the files opened while the frame runs are
    // inspected.
    OpenedPaths::paths().clear();
    support::script_frame();
    for (const std::wstring& path : OpenedPaths::paths()) {
      EXPECT_FALSE(!path.empty() && (path[0] == L'/' || path[0] == L'\\')) << std::string(path.begin(), path.end());
    }
    EXPECT_EQ(picture_slots.in_use[0], 0);
    // The check requires the ambient slot's handle to be zero or less, so no sound was opened.
    EXPECT_LE(sound_slots[kSoundAmbience].handle, 0);
  }
}

TEST_F(PictureCommands, SetbmpTakesTheFirstFreeSlotAndSlot0WhenAllAreShowing) {
  // Slots 0 and 2 are busy, so the picture goes to slot 1, which uses graph slot 201 and frame
  // 851.
  picture_slots.in_use[0] = 1;
  picture_slots.in_use[2] = 1;
  run_first_line({L"setbmp:other.png,1,2,0,0,0"});
  EXPECT_EQ(fields(1), (std::vector<int>{1, 0, 0, 0, 255000, 0, 255000, 1, 2, 256}));
  EXPECT_EQ(frame_fields(851), (std::vector<int>{201, 0, 0, 32, 16}));

  reset_field_state();
  page({L"setbmp:pic.png,0,0,0,0,0", L"setbmp:pic.png,1,0,0,0,0", L"setbmp:pic.png,2,0,0,0,0",
        L"setbmp:other.png,3,0,0,0,0", L"next"});
  // Three pictures fill slots 0 to 2, and the fourth, with all slots showing, replaces slot 0.
  // Frame 850 now has other.png's 32 x 16 size.
  for (int i = 0; i < 4; ++i) support::script_frame();
  EXPECT_EQ(picture_slots.pos[0].x, 3);
  EXPECT_EQ(picture_slots.pos[1].x, 1);
  EXPECT_EQ(picture_slots.pos[2].x, 2);
  EXPECT_EQ(frame_fields(850), (std::vector<int>{200, 0, 0, 32, 16}));
}

TEST_F(PictureCommands, APictureFadesInHoldsAndFadesOut) {
  // Four frames gives a step of 63750 each way, with a hold of 2.
  page({L"setbmp:pic.png,100,100,4,2,4", L"next"});
  std::vector<std::uint32_t> seen;
  for (int i = 0; i < 13; ++i) {
    field_frame();
    seen.push_back(at(110, 110));
    // The picture starts at (100,100), so the pixel just outside it must stay black on every
    // frame.
    EXPECT_EQ(at(99, 99), kBlack);
  }
  // 63750 a frame in: 63, 127, 191, 255; held for frames 5 to 8; 63750 a frame out.
  EXPECT_TRUE(near_colour(seen[0], scaled_colour(kPicture, 63), 1));
  EXPECT_TRUE(near_colour(seen[1], scaled_colour(kPicture, 127), 1));
  EXPECT_TRUE(near_colour(seen[2], scaled_colour(kPicture, 191), 1));
  for (int i = 3; i < 8; ++i) EXPECT_EQ(seen[i], kPicture) << i;
  EXPECT_TRUE(near_colour(seen[8], scaled_colour(kPicture, 191), 1));
  EXPECT_TRUE(near_colour(seen[10], scaled_colour(kPicture, 63), 1));
  // The fade-out ends on the twelfth frame and the slot is freed.
  EXPECT_EQ(seen[11], kBlack);
  EXPECT_EQ(seen[12], kBlack);
  EXPECT_EQ(picture_slots.in_use[0], 0);
}

TEST_F(PictureCommands, APictureHeldUntilTheActionKeyFadesOutAfterIt) {
  // A hold of -1 keeps the picture in state 1 until the action key; fade-out over 1 frame is a
  // step of 255000.
  page({L"setbmp:pic.png,0,0,0,-1,1", L"next"});
  field_frames(30);
  EXPECT_EQ(at(5, 5), kPicture);
  EXPECT_EQ(picture_slots.state[0], 1);
  field_frame(support::Keys{.accept = true});
  EXPECT_EQ(picture_slots.state[0], 2);
  field_frames(2);
  EXPECT_EQ(picture_slots.in_use[0], 0);
  EXPECT_EQ(at(5, 5), kBlack);
}

struct CutInCase {
  const char* what;
  std::wstring line;
  std::vector<int> before;  // fields() of slot 0
  std::vector<int> after;  // fields() of slot 0
};

TEST_F(PictureCommands, CutInsShowInSlot0AndFadeOutWhenHidden) {
  const std::vector<int> none(10, 0);
  // A cut-in seeded mid-display, with zoom 512 and timer 5, so a hide is seen to reset them.
  const std::vector<int> shown{1, 1, 5, 255000, 25500, -2, 10000, 0, 0, 512};
  // showcutin takes frames, then name. 10 frames gives 25500 (255000/10); every show stores hold
  // -2 and fade-out step 10000. hidecutin moves to state 2 with step 255000/20 = 12750, or 255000
  // for zero or negative frames, and resets timer to 0, zoom to 256, and the fade-in step and hold
  // to 1. With nothing shown, hidecutin changes nothing.
  const std::vector<CutInCase> cases = {
      {"shown at once", L"showcutin:0,cut.png", none, {1, 0, 0, 0, 255000, -2, 10000, 0, 0, 256}},
      {"fading in over 10 frames", L"イベント画像表示:10,cut.bmp", none, {1, 0, 0, 0, 25500, -2, 10000, 0, 0, 256}},
      {"negative frames: no fade", L"showcutin:-3,cut.png", none, {1, 0, 0, 0, 255000, -2, 10000, 0, 0, 256}},
      {"over 255000 frames: step 1", L"showcutin:999999,cut.png", none, {1, 0, 0, 0, 1, -2, 10000, 0, 0, 256}},
      {"a missing picture changes nothing", L"showcutin:10,lost.png", none, none},
      {"a name leaving the folder changes nothing", L"showcutin:10,../EVENT_GRAPHIC/cut.png", none, none},
      {"hidden over 20 frames", L"hidecutin:20", shown, {1, 2, 0, 255000, 1, 1, 12750, 0, 0, 256}},
      {"hidden at once", L"イベント画像非表示:0", shown, {1, 2, 0, 255000, 1, 1, 255000, 0, 0, 256}},
      {"negative frames hide it at once", L"hidecutin:-1", shown, {1, 2, 0, 255000, 1, 1, 255000, 0, 0, 256}},
      {"nothing to hide", L"hidecutin:20", none, none},
  };
  for (const CutInCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_field_state();
    set_fields(0, c.before);
    run_first_line({c.line});
    EXPECT_EQ(fields(0), c.after);
  }
}

TEST_F(PictureCommands, ACutInCoversTheScreenUntilHidden) {
  // cut.png is 40 x 30 at the origin, so (39,29) is its last pixel and (40,30) lies outside it.
  page({L"showcutin:0,cut.png", L"note:shown", L"hidecutin:2", L"next"});
  field_frames(2);
  EXPECT_EQ(at(0, 0), kCutIn);
  EXPECT_EQ(at(39, 29), kCutIn);
  EXPECT_EQ(at(40, 30), kBlack);
  field_frame();
  // Hiding over 2 frames is a step of 127500, so after one frame the alpha is 127 and the colour
  // is scaled to half.
  EXPECT_TRUE(near_colour(at(10, 10), scaled_colour(kCutIn, 127), 1));
  field_frames(2);
  EXPECT_EQ(at(10, 10), kBlack);
  EXPECT_EQ(picture_slots.in_use[0], 0);
}

struct SubtitleCase {
  const char* what;
  std::wstring line;
  std::vector<std::wstring> after;  // captions()
};

TEST_F(PictureCommands, SubtitlePinsReplacesAndRemovesCaptions) {
  // subtitle takes slot, ON/OFF, text, then optional x and y. A missing x centres the text and a
  // missing y gives 402; an empty switch word still pins it. Only slots 1 to 3 are used, and any
  // other number, even one past 32 bits, changes nothing.
  const std::vector<SubtitleCase> cases = {
      {"four double-byte characters centred", L"subtitle:2,ON,あいうえ", {L"old@1,2", L"あいうえ@278,402", L""}},
      {"a place of its own", L"subtitle:1,,AB,10,20", {L"AB@10,20", L"", L""}},
      {"centred at a height of its own", L"subtitle:3,on,AB,,-5", {L"old@1,2", L"", L"AB@310,-5"}},
      {"OFF removes it", L"subtitle:1,OFF", {L"", L"", L""}},
      {"off in lower case too", L"subtitle:1,off,AB", {L"", L"", L""}},
      {"slot 0 is none", L"subtitle:0,ON,x", {L"old@1,2", L"", L""}},
      {"a negative slot is none", L"subtitle:-1,ON,x", {L"old@1,2", L"", L""}},
      {"slot 4 has no storage", L"subtitle:4,ON,x", {L"old@1,2", L"", L""}},
      {"a huge slot number has none either", L"subtitle:99999999999,ON,x", {L"old@1,2", L"", L""}},
  };
  for (const SubtitleCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_field_state();
    // Slot 1 starts with "old" at (1,2), so replacing, removing or leaving it alone can each be
    // seen.
    subtitles[1] = std::make_unique<Subtitle>(Subtitle{L"old", 1, 2});
    run_first_line({c.line});
    EXPECT_EQ(captions(), c.after);
  }
}

TEST_F(PictureCommands, ACaptionIsDrawnWhereItIsPinned) {
  load_font();
  page({L"subtitle:1,ON,ABCD", L"subtitle:1,OFF", L"next"});
  field_frame();
  // ABCD is centred at x 300 with 10 pixels a character: A at 300, B at 310, D at 330.
  EXPECT_EQ(at(300, 402), glyph_colour('A'));
  EXPECT_EQ(at(310, 402), glyph_colour('B'));
  EXPECT_EQ(at(330, 402), glyph_colour('D'));
  field_frame();
  EXPECT_EQ(at(300, 402), kBlack);
}

TEST_F(PictureCommands, CaptionsAndPicturesAtThe32BitLimitsDrawNothing) {
  load_font();
  const std::vector<std::wstring> lines = {
      L"subtitle:1,ON,ABCDEFGHIJ,2147483647,402",
      L"subtitle:2,ON,あいうえおABC,-2147483648,-2147483648",
      L"subtitle:3,ON,AB,99999999999,2147483647",
      L"subtitle:1,ON,ABCDEFGHIJ,2147483000,2147483000",
      L"fadesub:ABCDEFGHIJ,0,10,0,2147483647,2147483647",
      L"fadesub:ABCDEFGHIJ,5,10,5,-2147483648,402",
      L"setbmp:pic.png,2147483647,2147483647,0,0,0",
      L"setbmp:pic.png,-2147483648,-2147483648,0,0,0",
      L"setbmp:pic.png,2147483600,-99999999999,2,0,2",
  };
  for (const std::wstring& line : lines) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    reset_field_state();
    page({line, L"next"});
    field_frames(4);
    EXPECT_TRUE(all_black());
    // Something must still be stored, whether a caption, a queued caption or picture slot 0, even
    // though nothing is drawn.
    EXPECT_FALSE(subtitles[1] == nullptr && subtitles[2] == nullptr && subtitles[3] == nullptr &&
                 fadesub_queue.empty() && picture_slots.in_use[0] == 0);
  }
}

struct FadesubCase {
  const char* what;
  std::wstring line;
  std::wstring text;
  std::vector<int> after;  // x, y, fade_in_step, fade_out_step, hold_frames, transparency, state
};

TEST_F(PictureCommands, FadesubQueuesACaptionWithItsFades) {
  // fadesub takes text, fade-in, hold, fade-out and an optional place. Steps are 255 divided by
  // the frames: 10 gives 25 and 5 gives 51; zero or negative gives 0 and a negative hold 0; over
  // 255 frames gives 1. Each new caption starts at transparency 255 in state 1.
  const std::vector<FadesubCase> cases = {
      {"centred, 10 frames in, none out", L"fadesub:あいうえ,10,60,0", L"あいうえ", {278, 402, 25, 0, 60, 255, 1}},
      {"a place of its own", L"fadesub:AB,0,60,5,100,200", L"AB", {100, 200, 0, 51, 60, 255, 1}},
      {"negative frames: no fades, no hold", L"fadesub:AB,-5,-7,-1", L"AB", {310, 402, 0, 0, 0, 255, 1}},
      {"over 255 frames: steps of 1", L"fadesub:AB,1000,1,256", L"AB", {310, 402, 1, 1, 1, 255, 1}},
  };
  for (const FadesubCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_field_state();
    // A caption already queued, so the new one must go to the back and leave the front alone.
    fadesub_queue.push_back(FadeSubtitle{L"first", 0, 0, 1, 1, 1, 255, 1});
    run_first_line({c.line});
    ASSERT_EQ(fadesub_queue.size(), 2u);
    EXPECT_EQ(fadesub_queue.front().text, L"first");
    const FadeSubtitle& f = fadesub_queue.back();
    EXPECT_EQ(f.text, c.text);
    EXPECT_EQ((std::vector<int>{f.x, f.y, f.fade_in_step, f.fade_out_step, f.hold_frames, f.transparency, f.state}),
              c.after);
  }
}

TEST_F(PictureCommands, QueuedCaptionsShowOneAfterAnother) {
  load_font();
  // A shows at once for 2 frames and ends with no fade; only then does B start.
  page({L"fadesub:A,0,2,0,200,402", L"fadesub:B,10,0,0,200,402", L"next"});
  std::vector<std::uint32_t> seen;
  for (int i = 0; i < 3; ++i) {
    field_frame();
    seen.push_back(at(200, 402));
  }
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{glyph_colour('A'), glyph_colour('A'), kBlack}));
  // B fades in by 25 a frame: transparency 5 after 10 frames, opaque on the 11th.
  field_frames(10);
  EXPECT_EQ(fadesub_queue.front().transparency, 5);
  field_frame();
  EXPECT_EQ(at(200, 402), glyph_colour('B'));
}

TEST_F(PictureCommands, ACaptionWithNegativeFramesDoesNotHoldUpTheQueue) {
  load_font();
  // A has only negative frames, so it takes one frame without drawing and B, held for 1 frame,
  // appears in the second. The queue is empty by the third.
  page({L"fadesub:A,-5,-7,-5,200,402", L"fadesub:B,0,1,0,200,402", L"next"});
  field_frame();
  EXPECT_EQ(at(200, 402), kBlack);
  field_frame();
  EXPECT_EQ(at(200, 402), glyph_colour('B'));
  field_frame();
  EXPECT_TRUE(fadesub_queue.empty());
}
