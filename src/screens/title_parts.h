// The pieces of the title screen, shared by its files: the pictures (logo, waving
// title, tints, notices), the menus and the chapter start.
#pragma once

// Graph slots of the title's pictures.
inline constexpr int kTitleBackSlot = 1;         // "system_graphic/title_back_mask.png"
inline constexpr int kTitlePictureSlot = 2;      // "system_graphic/title_new.png"
inline constexpr int kTitleBarSlot = 3;          // "system_graphic/select_line_red.png"
inline constexpr int kTitleLogoSlot = 4;         // "system_graphic/emberlyn.png"
inline constexpr int kTitleMarkerSlot = 5;       // "system_graphic/title_hosi.png"
inline constexpr int kTitleMarker2Slot = 7;      // "system_graphic/title_hosi_2.png"
inline constexpr int kTitlePlateSlot = 8;        // "system_graphic/message_window.png"

// Sprites (and, where they match, frames).
inline constexpr int kTitleRowFirst = 241;       // 240 title rows
inline constexpr int kTitleRows = 240;
inline constexpr int kTitleOverlay = 500;        // highlight overlay
inline constexpr int kTitleLogo = 503;
inline constexpr int kMarkerCleared = 504;       // frames of the ending markers
inline constexpr int kMarkerSeen = 505;
inline constexpr int kMarkerUnseen = 506;
inline constexpr int kMarkerSeenAlt = 520;
inline constexpr int kSelectorBarFirst = 510;    // frames 510-512
inline constexpr int kMarkerFirst = 514;         // sprites 514-523
inline constexpr int kMarkerLast = 523;
inline constexpr int kTitleTintFirst = 698;      // sprites and frames 698-705
inline constexpr int kTitlePlate = 700;          // sprite of the notice plate
inline constexpr int kTitlePlateFrame = 530;
inline constexpr int kTitlePromptSprite = 711;
inline constexpr int kTitleBottomLineSprite = 712;

// Sound slots of the two title songs.
inline constexpr int kTitleSongFirst = 251;
inline constexpr int kTitleSongSecond = 250;

inline constexpr int kTitleOffsetIntro = 80;     // title_offset while the title fades in
inline constexpr int kMainMenuY = 310;           // centre row of the menus

// Deletes sprites first to last.
void delete_sprites(int first, int last);

// ---- pictures (title_picture.cpp)
void title_load_pictures();
void title_draw_tints();
void title_logo_step();
void title_place_picture();
void title_blink_overlay();
void title_prompt();
// The notice states; false when the pass ends at once (the notice was accepted).
bool title_notice_step();

// ---- menus (title_menu.cpp)
// What the main menu asks of the frame loop.
enum class MenuOutcome { Stay, Restart };
MenuOutcome title_main_menu();
void title_new_game_menu();
void title_suspend_question();
void title_extra_menu();
// The extra-menu title of extra chapter n (0-3), and its notice's first line.
const wchar_t* extra_chapter_title(int n);
const wchar_t* unlock_notice_line(int n);

// The folder of chapter row 0-4 of the main menu and of extra row 0-3, or null
// for a row without one.
const wchar_t* chapter_folder(int row);
const wchar_t* extra_folder(int row);

// ---- chapter start (title_handover.cpp)
void title_hand_over();
