// Empty stand-ins for the field-data entry points until they are written.
// Each is removed from here when its real body lands.
#include "field/field.h"

void load_project() {}
bool read_project_file() { return false; }
void map_data_read() {}
void refresh_event_pages(int) {}
int find_active_page(int, int) { return -1; }
int find_event_at_tile(int, int) { return 0; }
void load_event_page_script(int, int) {}
