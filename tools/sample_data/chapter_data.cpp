// The chapter's tables: "chap1/project.dat" (items, map names), the character, map and
// sound-effect lists, the chip set's attribute and animation tables, and the
// victims list.
#include "sample_data/sample_data.h"
#include "support/field_data_builders.h"

namespace sample {

namespace {

// A flag no script ever sets: the item rows that hold no item point at it.
constexpr std::int32_t kUnusedFlag = 500;

const std::vector<std::wstring> kMapNames = {L"Courtyard", L"Hall", L"Attic", L"Cellar"};

struct Item {
  std::wstring name;
  std::wstring text;  // "," starts a new line in the menu
  std::int32_t flag;
};

const Item kItems[] = {
    {L"Rusty Key", L"An old iron key from the keeper.,It opens the front door of the house.", 10},
    {L"Old Photo", L"Mina and Ren in front of this house,long ago. 'Summer - M. & R.'", 11},
};

std::string project_file() {
  support::ProjectDataBuilder project;
  std::vector<std::wstring> names, texts;
  for (int i = 0; i < 64; ++i) {
    const bool used = i < int(std::size(kItems));
    names.push_back(std::to_wstring(i) + L":" + (used ? kItems[i].name : L""));
    texts.push_back(used ? kItems[i].text : L"");
    project.set_i32(support::ProjectDataBuilder::kItemTable, std::size_t(i) * 20,
                    used ? kItems[i].flag : kUnusedFlag);
  }
  project.set_lines(support::ProjectDataBuilder::kItemNames, names);
  project.set_lines(support::ProjectDataBuilder::kItemTexts, texts);
  // The map names, as "maplist.lst" has them: a suspended game is resumed before
  // any map of the chapter has been loaded, so its map is looked up in these.
  project.set_lines(support::ProjectDataBuilder::kMapNames, kMapNames);
  // Flag names, for anyone who looks at the chapter with an editor.
  project.set_lines(support::ProjectDataBuilder::kFlagNames,
                    {L"0:", L"1:courtyard intro seen", L"2:keeper gave the key", L"3:hall intro seen"});
  return project.bytes();
}

}  // namespace

void add_chapter_data(DataFiles& files) {
  files["chap1/project.dat"] = project_file();
  files["chap1/chara.lst"] = support::sjis_lines({L"none", L"ren.png", L"mina.png", L"keeper.png", L"ghost.png", L"cat.png"});
  files["chap1/maplist.lst"] = support::sjis_lines(kMapNames);
  files["chap1/SE/se.lst"] = support::sjis_lines({L"door.wav", L"lever.wav", L"scream.wav"});

  std::vector<std::int32_t> attributes;
  for (int chip = 0; chip < kChipCount; ++chip) attributes.push_back(chip_attribute(chip));
  files["chap1/mapchip/mansion.png.ata"] = support::chip_attribute_file(attributes, 1024);
  std::vector<std::int32_t> rows(kChipCount, 0);
  rows[kWater] = chip_animation_row(kWater);
  files["chap1/mapchip/mansion.png.nam"] = support::chip_anim_file(rows);

  // Victims: line k is name tag k + 1 ("n:chapter\group\heading\label\details").
  files["system_graphic/dead_list.txt"] = support::sjis_lines(
      {L"1:1\\The house on the hill\\Attic\\Elsa Moore\\Lost in the attic one winter.\\"
       L"Her name tag was torn in two.\\She had come looking for her brother.",
       L"2:1\\The house on the hill\\Hall\\Tomas Reed\\Last seen by the music box.\\"
       L"館の広間で見つかった写真。\\He never finished his letter.",
       L"3:1\\The house on the hill\\Cellar\\N. Ashdown\\Went down the stairs with a lantern.\\"
       L"The lantern was found. He was not.\\-",
       L"4:2\\The old school\\Gym\\A. Sample\\A name from another chapter.\\"
       L"Chapter 2 has no data in the sample.\\-"});
}

}  // namespace sample
