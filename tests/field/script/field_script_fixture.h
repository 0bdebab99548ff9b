// Event-script pages run frame by frame with the field pass after the script in
// each frame, as the main loop does, so that a command's effect can be seen in
// the state it sets and in the 640x480 picture the pass draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/render/field_pass_fixture.h"
#include "field/script/script_fixture.h"
#include "runtime/chapter_resources.h"
#include "support/field_picture.h"
#include "support/image_files.h"
#include "support/sprite_picture.h"

class FieldScriptTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    support::enlarge_sprite_tables();
  }

  // Writes a PNG of one colour under the working folder.
  void image(const std::string& name, int w, int h, std::uint32_t colour) const {
    dir.write(name, support::png_bytes(support::PngKind::Rgba, w, h,
                                       std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, colour)));
  }
  // The chapter's system images with the font sheet, for pictures with text.
  void load_font() const {
    dir.write("system_graphic/font.png",
              support::png_bytes(support::PngKind::Rgba, 512, 560, support::coded_pixels(kFontTag, 512, 560)));
    load_chapter_resources();
  }

  // Starts a page of the lines (and a last line that only ends it) and runs the
  // first frame's script, which runs the first line.
  void run_first_line(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> all = lines;
    all.push_back(L"note:the page ends here");
    page(all);
    support::script_frame();
  }
  // One field frame: the script's frame, then the field pass.
  void field_frame(const support::Keys& keys = {}) {
    support::script_frame(keys);
    draw_field();
  }
  void field_frames(int n, const support::Keys& keys = {}) {
    for (int i = 0; i < n; ++i) field_frame(keys);
  }
  static std::uint32_t at(int x, int y) { return support::field_pixel(x, y); }
};

// Values of 32-bit globals, set before a command or expected after it.
struct GlobalValue {
  const char* name;
  std::int32_t* global;
  std::int32_t value;
};
using GlobalValues = std::vector<GlobalValue>;
#define GLOBAL_VALUE(global, value) GlobalValue{#global, &(global), (value)}

inline void set_globals(const GlobalValues& values) {
  for (const GlobalValue& v : values) *v.global = v.value;
}
inline void expect_globals(const GlobalValues& values) {
  for (const GlobalValue& v : values) EXPECT_EQ(*v.global, v.value) << v.name;
}
