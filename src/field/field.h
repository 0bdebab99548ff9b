// Entry points of the field and event scripts that the runtime and the screens call.
#pragma once

// Project data, map data, event pages, script loading.
void load_project();
bool read_project_file();
void map_data_read();
void refresh_event_pages(int mode);
int find_active_page(int map, int event);
int find_event_at_tile(int tile_x, int tile_y);
void load_event_page_script(int page, int event);
// Forgets the running page (the chapter hand-over): its lines are dropped and
// no page is marked as read until the next one is started from the script file.
void forget_event_page();

// Movement, triggers, camera, interpreter, renderer, opening.
void update_player_movement();
int check_event_trigger();
void update_event_movement();
void update_camera();
void update_thunder();
int run_event_script();
void draw_field();
void play_layout_movie();
