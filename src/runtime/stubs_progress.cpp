// Stand-ins for the progress files until they are written.  They report their
// calls to stand_in_hook.
#include "runtime/progress_files.h"
#include "runtime/stand_in_calls.h"

void load_chk_page() { stand_in_called("load_chk_page"); }
int save_chk_page() {
  stand_in_called("save_chk_page");
  return 0;
}
int save_game() {
  stand_in_called("save_game");
  return 0;
}
void load_game() { stand_in_called("load_game"); }
std::wstring chk_page_path() { return L""; }
void load_victims_list() {}
void split_victim_line(const std::wstring&, std::wstring& field1, std::wstring& field2,
                       std::wstring& field3) {
  field1.clear();
  field2.clear();
  field3.clear();
}
