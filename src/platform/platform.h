// The platform layer: window, drawing, images, sound, input, clock, Windows-style
// services, the C runtime pieces the game relies on, and the store platform.
//
// Every operation is a free function named after the operation the game calls.
// The game's own code includes only this header (and never SDL).  Two back ends
// exist: SDL2 for the real program and a headless one for tests (see headless.h);
// SelectBackend picks one before anything else runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// ---------------------------------------------------------------- handles
using GraphHandle = std::int32_t;   // > 0 valid, -1 failure, 0 never valid
using SoundHandle = std::int32_t;   // > 0 valid, -1 failure
inline constexpr GraphHandle kBackBuffer = -2;

// ---------------------------------------------------------------- back end selection
enum class BackendKind { Sdl, Headless };
// Once, before the game's start-up.  Headless is the default so that tests that
// forget to call it never open a window.
void SelectBackend(BackendKind kind);
BackendKind CurrentBackend();

// Thrown by ExitProcess in the headless back end, or in any back end once
// SetExitThrows(true), so that a test can watch the program end.  Game code never
// catches it (no catch (...) in the game).
struct ProcessExit {
  int code;
};
// Immediate end of the process: no exit handlers, no static destructors
// (_exit in the SDL back end; throws ProcessExit headless or when set to throw).
[[noreturn]] void ExitProcess(int code);
// Off in the program.  The test runner turns it on, so that no test that picked
// the SDL back end can end the whole run (with its status) through ExitProcess.
void SetExitThrows(bool on);

// ---------------------------------------------------------------- loader file access
// The image and sound loaders read files only through these operations, which the
// game installs at start-up (its stream_open and file_stream_interface), so that
// they see archive contents exactly as the game does.  Until something is
// installed, plain disk files are read (through OpenDiskFile and friends).
struct LoaderFileAccess {
  std::intptr_t (*open)(const wchar_t* path);       // 0 on failure
  std::uint64_t (*tell)(std::intptr_t stream);
  int (*seek)(std::intptr_t stream, std::int64_t offset, int origin);  // 0 ok, -1 failure
  std::size_t (*read)(void* buffer, std::size_t element_size, std::size_t count,
                      std::intptr_t stream);
  int (*eof)(std::intptr_t stream);                 // -1 once a read found the end
  int (*close)(std::intptr_t stream);
};
void SetLoaderFileAccess(const LoaderFileAccess* access);  // null: plain disk again
const LoaderFileAccess& GetLoaderFileAccess();

// ---------------------------------------------------------------- window and life cycle
int ChangeWindowMode(int windowed);               // 1 window, 0 full screen
int SetMainWindowTitle(const wchar_t* title);     // also the single-instance key
int SetWindowTitle(const wchar_t* title);
struct AppIcon;                                   // opaque; the icon the project ships
const AppIcon* LoadAppIcon();                     // stands in for LoadIconW(GetModuleHandleW(0), 101); may be null
int SetWindowClassIcon(const AppIcon* icon);
int SetWindowResizable(int resizable, int reserved);
int SetCursorVisible(int visible);
int SetRunWhileInactive(int run);
int SetFlipVSyncWait(int wait);
int SetLogFileOutput(int enabled);
// 0 ok; kInitOtherCopyRuns when another copy of the program holds the window (no
// window opens and the first close check ends this copy); -1 failed.
inline constexpr int kInitOtherCopyRuns = -2;
int InitLibrary();
int PumpWindowMessages();                         // 0 go on, non-zero: the program must end
int IsWindowActive();                             // 1 active
int WasCloseRequested(int reserved);              // > 0 after a close request
int WasClosedByLibrary();                         // > 0 when the layer gave up the window

// ---------------------------------------------------------------- screen and drawing
struct DisplayMode {
  std::int32_t width, height, color_bits, refresh_hz;
};
int SetScreenResolution(int width, int height, int color_bits, int refresh_hz);  // 0 ok
int GetDisplayModeCount();                        // usable before InitLibrary
DisplayMode GetDisplayModeEntry(int index);

GraphHandle CreateDrawableGraph(int width, int height, int alpha_channel);
int SelectDrawTarget(GraphHandle target);         // kBackBuffer or a drawable graph
int SetClearColor(int r, int g, int b);
int ClearDrawTarget();

enum BlendMode : int { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2, kBlendSub = 3 };
int SetBlending(int mode, int param);             // param clamped to 0..255 when drawing
enum SamplingFilter : int { kFilterNearest = 0, kFilterBilinear = 1, kFilterAnisotropic = 2 };
int SetSamplingFilter(int filter);
int GetSamplingFilter();

std::uint32_t PackColor(int r, int g, int b);
int DrawRectangle(int x1, int y1, int x2, int y2, std::uint32_t colour, int filled);
int DrawGraphStretched(int left, int top, int right, int bottom, GraphHandle image,
                       int transparent);
int DrawGraphRotatedScaled(int x, int y, int pivot_x, int pivot_y, double scale_x,
                           double scale_y, double angle, GraphHandle image, int transparent,
                           int mirror);
GraphHandle CreateSubGraph(int src_x, int src_y, int width, int height, GraphHandle parent);
int BlendGraphRect(GraphHandle dst, int dst_x, int dst_y, GraphHandle src, int src_x1,
                   int src_y1, int src_x2, int src_y2, int ratio, int type);
int PresentBackBuffer();

// ---------------------------------------------------------------- images
int SetNewGraphAlphaChannel(int on);
int SetColorKey(int r, int g, int b);             // images loaded afterwards
GraphHandle LoadImageToGraph(const wchar_t* path, int flags);
int FreeGraph(GraphHandle image);                 // 0 and -1 are harmless
int QueryGraphSize(GraphHandle image, int* width, int* height);
GraphHandle CreateBlankGraph(int width, int height, int alpha_channel);

// ---------------------------------------------------------------- sound
enum PlayType : int { kPlayOnce = 1, kPlayLoop = 3 };
SoundHandle LoadSoundFile(const wchar_t* path, int buffers, int reserved);  // game: (path, 3, -1)
int FreeSound(SoundHandle sound);
int StartSound(SoundHandle sound, int play_type, int restart);
int HaltSound(SoundHandle sound);                 // keeps the position
int IsSoundPlaying(SoundHandle sound);            // 1 playing, 0 not, -1 invalid
int ApplySoundVolume(SoundHandle sound, int volume);  // 0..255; 0 and below silent
int SelectVolumeCurve(int curve);
std::int64_t QuerySoundPosition(SoundHandle sound);   // in the sound's sample frames; -1 invalid

// ---------------------------------------------------------------- input
int IsKeyDown(int dik_code);                      // DirectInput key codes; non-zero while held

struct XPadState {
  std::uint8_t buttons[16];                       // XInput button order (see input.h of the layer)
  std::uint8_t left_trigger, right_trigger;       // 0..255
  std::int16_t thumb_lx, thumb_ly, thumb_rx, thumb_ry;  // y grows upward
};
// XPadState.buttons indices
enum XPadButton : int {
  kXDpadUp = 0, kXDpadDown = 1, kXDpadLeft = 2, kXDpadRight = 3,
  kXStart = 4, kXBack = 5, kXLeftThumb = 6, kXRightThumb = 7,
  kXLeftShoulder = 8, kXRightShoulder = 9, kXA = 12, kXB = 13, kXX = 14, kXY = 15,
};
struct DirectPadState {
  std::int32_t x, y, z, rx, ry, rz;               // -1000..1000; y grows downward
  std::int32_t slider[2];
  std::uint32_t pov[4];                           // hundredths of a degree, 0xFFFFFFFF centred
  std::uint8_t buttons[32];                       // 0x80 when pressed
};
int ReadPadXInput(int pad, XPadState* out);       // pad >= 1; a missing pad reads released; 0 ok, -1 missing
int ReadPadDirectInput(int pad, DirectPadState* out);

// ---------------------------------------------------------------- clock
std::int32_t ReadMillisecondClock();
int WaitMilliseconds(std::int32_t ms);            // processes window events while waiting
std::int64_t CurrentTimeSeconds();                // wall clock, for seeding

// ---------------------------------------------------------------- store platform
bool SteamAPI_Init();
void SteamAPI_RunCallbacks();
class StoreUserStats {
 public:
  virtual ~StoreUserStats() = default;
  virtual bool FetchCurrentStats() = 0;
  virtual bool ReadIntStat(const char* name, std::int32_t* value) = 0;   // value untouched on failure
  virtual bool WriteIntStat(const char* name, std::int32_t value) = 0;
  virtual bool ReadAchievementState(const char* name, bool* achieved) = 0;  // untouched on failure
  virtual bool GrantAchievement(const char* name) = 0;
  virtual bool CommitStats() = 0;
};
StoreUserStats* SteamUserStats();                 // never null

// ---------------------------------------------------------------- Windows services
int GetPrivateProfileIntW(const wchar_t* section, const wchar_t* key, int default_value,
                          const wchar_t* path);
bool WritePrivateProfileStringW(const wchar_t* section, const wchar_t* key,
                                const wchar_t* value, const wchar_t* path);

// Code pages: 932 (Shift-JIS) for the game; 936, 949, 950 for archive names;
// 0 = the platform's code page (GetCharCodePage).
std::wstring MultiByteToWideChar(int code_page, const char* bytes, std::size_t length);
std::string WideCharToMultiByte(int code_page, std::wstring_view text);  // '?' for unmappable
int GetCharCodePage();                            // 932 once InitLibrary ran, 0 before
int GetCharCodeKind();                            // 1: Shift-JIS lead bytes 0x81-0x9F, 0xE0-0xFC

void OutputDebugStringW(const wchar_t* text);      // stderr only with NIGHTMOTH_DEBUG set
void AppendLogText(const wchar_t* text);          // nothing while SetLogFileOutput(0)

// Folder searches on disk ("\" or "/" separators, names matched without regard to
// case, entries in a stable case-insensitive order).
struct FileDate {
  std::int32_t year, month, day, hour, minute, second;
};
struct DiskFindData {
  std::wstring name;
  bool is_directory;
  std::uint64_t size;
  FileDate created, last_written;
};
std::intptr_t FindFirstFileW(const wchar_t* pattern_path, DiskFindData* out);  // -1 nothing
int FindNextFileW(std::intptr_t find, DiskFindData* out);                       // 0 / -1
int FindClose(std::intptr_t find);

// Plain disk files (the disk set of the stream table).
std::intptr_t OpenDiskFile(const wchar_t* path, int use_cache, int reserved, int async);  // 0 failure
int CloseDiskFile(std::intptr_t file);
std::uint64_t TellDiskFile(std::intptr_t file);
int SeekDiskFile(std::intptr_t file, std::int64_t offset, int origin);
std::size_t ReadDiskFile(void* buffer, std::size_t element_size, std::size_t count,
                         std::intptr_t file);
int IsDiskFileAtEnd(std::intptr_t file);
int IsDiskFileIdle(std::intptr_t file);
int ChangeCurrentDirectory(const wchar_t* path);
int QueryCurrentDirectory(wchar_t* buffer);       // 256 characters, drive form ("C:\...")
std::wstring GetCurrentDirectoryW();              // drive form, e.g. L"C:\\WORK\\GAME"
bool SetCurrentDirectoryW(const wchar_t* path);
std::intptr_t FindFirstDiskFile(const wchar_t* pattern_path, DiskFindData* out);
int FindNextDiskFile(std::intptr_t find, DiskFindData* out);
int CloseDiskFind(std::intptr_t find);
// Turns a game path (relative or drive form, "\" or "/") into a host path,
// resolving each component without regard to case.  For the layer and tests.
std::string ResolveHostPath(std::wstring_view path);

// ---------------------------------------------------------------- C runtime
std::FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
struct WStat {
  std::uint32_t st_mode;                          // 0x4000 directory, 0x8000 regular file
  std::uint64_t st_size;
};
int _wstat(const wchar_t* path, WStat* out);      // 0 ok, -1 missing
int _wremove(const wchar_t* path);
int _wmkdir(const wchar_t* path);

void crt_srand(std::uint32_t seed);
int crt_rand();                                   // seed*214013+2531011, (seed>>16)&0x7fff

// The project's formatter, with the original's wide-printf rules:
// %s wide string (const wchar_t*), %S narrow CP932 string (const char*), %c, %d, %i, %u,
// %x, %X, %f with flags/width/precision, %%.  "l" keeps integers at 32 bits (as the
// original runtime's long); "ll" and "I64" read 64-bit values.
std::wstring wformat(const wchar_t* fmt, ...);

// ---------------------------------------------------------------- whole-file replace
// Puts size bytes in place as the whole content of the file at path (a game path)
// in one step: they go to a temporary file beside it, which is written, read back
// and compared, flushed to disk and then renamed over the file.  A process ended
// at any point leaves either the old file or the new one.  False (the old file
// untouched) when any step fails.
bool WriteFileAtomically(const wchar_t* path, const void* data, std::size_t size);
