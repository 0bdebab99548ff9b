// Builds the sample data folder: a title screen with its menus, and one chapter
// ("chap1") of four maps that plays from the title to an ending.  Everything is
// made here from code and free Debian packages: the pictures are drawn, the
// bitmap-font sheets are rendered from the IPA Gothic font through FreeType, the
// music and sounds are synthesised and written as Ogg Vorbis.
//
//   make_sample_data FOLDER [--pack] [--force] [--font PATH]
//
// --font names a fixed-pitch TrueType font with Japanese characters to use instead
// of IPA Gothic (for everything, the words on the pictures included).
//
// FOLDER is made when missing.  When it already holds "chap1/project.dat" or
// "chap1.bcx" nothing is written unless --force is given.  --pack writes the
// top-level folders (chapter, pictures, sounds) as ".bcx" archives made with
// this build's archive key instead of plain folders; their entries keep the
// order of the folder listing on disk, which the face numbers in save files
// depend on.  The walkthrough of the chapter (which keys reach each scene) is in
// tests/e2e/walkthrough.md.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sample_data/sample_data.h"

namespace {

// Debian package fonts-ipafont-gothic: the fixed-pitch and the proportional face.
constexpr const char* kFixedFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kProportionalFont = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// The top-level folders that --pack turns into archives.
const std::vector<std::string> kPackedFolders = {
    "BGM", "SYSSE", "VOICE", "bs", "chap1", "EVENT_GRAPHIC", "face", "system_graphic"};

int usage() {
  std::cerr << "usage: make_sample_data FOLDER [--pack] [--force] [--font PATH]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, font = kFixedFont, proportional = kProportionalFont;
  bool pack = false, force = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pack") == 0) pack = true;
    else if (std::strcmp(argv[i], "--force") == 0) force = true;
    else if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) font = argv[++i], proportional = "";
    else if (argv[i][0] == '-' || !folder.empty()) return usage();
    else folder = argv[i];
  }
  if (folder.empty()) return usage();
  const std::filesystem::path root(folder);
  if (!force && (std::filesystem::exists(root / "chap1" / "project.dat") ||
                 std::filesystem::exists(root / "chap1.bcx"))) {
    std::cout << "sample data already in " << folder << " (--force rebuilds it)\n";
    return 0;
  }
  if (!sample::lettering_open(font, proportional)) {
    std::cerr << "make_sample_data: cannot open the font " << font
              << " (Debian package fonts-ipafont-gothic)\n";
    return 1;
  }
  sample::DataFiles files;
  sample::add_font_sheets(files);
  sample::add_system_images(files);
  sample::add_screen_images(files);
  sample::add_chapter_images(files);
  sample::add_sounds(files);
  sample::add_chapter_data(files);
  sample::add_chapter_maps(files);
  sample::lettering_close();

  const bool ok = pack ? sample::write_archives(files, folder, kPackedFolders)
                       : sample::write_folder(files, folder);
  if (!ok) {
    std::cerr << "make_sample_data: cannot write into " << folder << "\n";
    return 1;
  }
  std::size_t bytes = 0;
  for (const auto& entry : files) bytes += entry.second.size();
  std::cout << "sample data: " << files.size() << " files, " << bytes << " bytes in " << folder
            << (pack ? " (packed)" : "") << "\n";
  return 0;
}
