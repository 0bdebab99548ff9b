// The chapter's translated item names and descriptions.
#pragma once

// Reads chapter_name + "/itemlist_translated.lst" when the item lists read from
// the project file agree; true when the file was read.
bool load_translated_item_list();
