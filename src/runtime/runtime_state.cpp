// Definitions of the runtime's shared globals, one block per topic.
#include "runtime/runtime_state.h"

// ---- start-up and main loop

// ---- settings files

// ---- input

// ---- display mode and presentation

// ---- text helpers and line lists
std::vector<char> narrow_buffer;
std::vector<wchar_t> wide_buffer;

// ---- bitmap text

// ---- list and choice windows

// ---- sprite layer
std::vector<GraphSlot> graph_slots(16);
std::vector<SpriteFrame> frames(256);
std::vector<std::unique_ptr<Sprite>> sprites(256);
std::int32_t sprite_full_turn = 65535;
std::int32_t pen_x = 0, pen_y = 0;
FillColour fill_colour;

// ---- sound slots and music channels
std::vector<SoundSlot> sound_slots(512);
MusicChannel music_channels[2];
JingleState jingle_state;
PointBgm point_bgm;
std::deque<std::wstring> se_names;

// ---- chapter resources
