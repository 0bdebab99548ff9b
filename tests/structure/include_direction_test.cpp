// The source folders include only downward: platform <- archive <- runtime <-
// field <- screens <- game, with the shared state beside them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/include_check.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders first, so a test can plant a file at any depth of the
// temporary tree; the stream is a temporary, so it is flushed and closed at the end of the
// statement.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Runs the same check over the real source tree; an empty list means no file under src includes a
// folder from a layer above its own.
TEST(IncludeDirection, SourceTreeIncludesOnlyDownward) {
  const auto found = support::upward_includes(fs::path(NIGHTMOTH_SOURCE_DIR) / "src");
  EXPECT_EQ(found, std::vector<std::string>{});
}

// Plants a small tree in which each file is either allowed or breaks one rule, so the expected
// list pins down both which includes are reported and the exact wording of each report.
TEST(IncludeDirection, PlantedUpwardIncludesAreFound) {
  support::TempDir dir;
  const fs::path root = dir.path();
  // Allowed: downward, sideways within a layer, the state from anywhere.
  write_file(root / "game/main_loop.cpp",
             "#include \"screens/screens.h\"\n#include \"platform/platform.h\"\n");
  // A sideways include within field and an include of state from anywhere must not be reported.
  write_file(root / "field/script/interpreter.cpp",
             "#include \"field/data/map_data.h\"\n#include \"state/field_state.h\"\n");
  // Neither line is in the expected list, so a state header may include state, and an
  // angle-bracket include is not checked.
  write_file(root / "state/field_state.h", "#include \"state/line_list.h\"\n#include <vector>\n");
  // Not allowed.
  write_file(root / "runtime/sound.cpp", "#include \"runtime/sound.h\"\n#include \"field/field.h\"\n");
  // Spaces before and after the hash still make an include; the report quotes the line as written,
  // leading spaces included.
  write_file(root / "platform/core/x.cpp", "  #  include \"archive/file_ops.h\"\n");
  write_file(root / "state/screens_state.h", "#include \"runtime/text.h\"\n");
  // Both paths are under field, yet this include is reported: inside field, the data side may not
  // include the play side.
  write_file(root / "field/data/map_data.cpp", "#include \"field/render/frame_pass.h\"\n");
  write_file(root / "screens/title.cpp", "#include \"game/startup.h\"\n");

  // runtime/sound.cpp also includes its own layer, and only its field include is expected.
  const auto found = support::upward_includes(root);
  const std::vector<std::string> expected = {
      "field/data/map_data.cpp: #include \"field/render/frame_pass.h\" (field data may not include field play)",
      "platform/core/x.cpp:   #  include \"archive/file_ops.h\" (platform may not include archive)",
      "runtime/sound.cpp: #include \"field/field.h\" (runtime may not include field)",
      "screens/title.cpp: #include \"game/startup.h\" (screens may not include game)",
      "state/screens_state.h: #include \"runtime/text.h\" (state includes only state)",
  };
  // The expected reports come in path order, not in the order the files were written, and each one
  // ends with the rule it breaks.
  EXPECT_EQ(found, expected);
}

}  // namespace
