// Test control of the headless back end: virtual clock, scripted input and window
// events, captured frames, sound and debug output.  Tests include this; game code
// never does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Back to a fresh state: clock at 0, no scripted events, nothing captured, no
// window, all images and sounds freed.  Tests run one per process, so this is
// only needed inside a test that restarts the layer.
void Reset();

// ---- clock (window/life-cycle piece)
std::int32_t Now();                               // virtual milliseconds
void Advance(std::int32_t ms);                    // as if that much time passed in work
void SetUnixTime(std::int64_t seconds);           // CurrentTimeSeconds

// ---- scripted input and window events, applied at the pump points
// (PresentBackBuffer, PumpWindowMessages, WaitMilliseconds, and the input reads)
// once the virtual clock reaches the given time.
void KeyAt(std::int32_t ms, int dik_code, bool down);
void XPadAt(std::int32_t ms, int pad, const XPadState& state);   // pad connected from then on
void XPadRemovedAt(std::int32_t ms, int pad);
void DirectPadAt(std::int32_t ms, int pad, const DirectPadState& state);
void DirectPadRemovedAt(std::int32_t ms, int pad);
// Focus.  While the window is inactive and running while inactive is off, the
// blocking calls (drawing, input, sound start, image load) move the clock on to the
// next scripted activation, close or quit, counting BlockedMs; with none scripted
// they throw std::logic_error, as the test would otherwise hang.
void ActiveAt(std::int32_t ms, bool active);
void CloseRequestAt(std::int32_t ms);             // the user closes the window
void QuitAt(std::int32_t ms);                     // the message pump reports the end
// The same by frame: `action` runs at the first pump point once PresentCount() has
// reached `presents`; events it scripts for the current time or earlier apply at
// once.  E.g. AtPresent(5, [] { KeyAt(Now(), 28, true); }).
void AtPresent(std::size_t presents, std::function<void()> action);
void SetOtherInstanceRunning(bool running);       // single-instance lock already held
void SetDisplayModes(const std::vector<DisplayMode>& modes);
std::int32_t BlockedMs();                         // time spent blocked while inactive

// What the program asked of its window: the set-up calls as recorded, and whether
// InitLibrary ran and opened a window (it opens none when another copy runs).
struct WindowSetup {
  std::wstring main_title;                        // SetMainWindowTitle (the instance key)
  std::wstring title;                             // the shown title (either title call)
  bool windowed, resizable, cursor_visible, run_while_inactive, vsync_wait, log_file_output;
  const AppIcon* icon;
  bool initialised, window_open;
};
WindowSetup Window();

// ---- captured frames (pictures piece)
struct Frame {
  std::uint64_t index;
  std::int32_t time_ms;
  int width, height;
  std::uint64_t hash;                             // of the back buffer pixels
  std::vector<std::uint32_t> pixels;              // 0xAARRGGBB, kept per KeepFramePixels
};
std::size_t PresentCount();
const Frame& LastFrame();
void KeepFramePixels(bool keep);
// Pixels of a graph (or kBackBuffer) as straight 0xAARRGGBB, row by row.  Images
// are kept premultiplied, so a partly transparent pixel reads back to within
// rounding of what was put in, and a fully transparent one reads as 0.
std::vector<std::uint32_t> ReadGraphPixels(GraphHandle graph, int* width, int* height);
// Makes an image from straight 0xAARRGGBB pixels, as if loaded from a file with an
// alpha channel (so the colour key does not touch it).
GraphHandle MakeGraph(int width, int height, const std::vector<std::uint32_t>& pixels);
bool WritePng(const std::vector<std::uint32_t>& pixels, int width, int height,
              const std::string& host_path);

// ---- sound (sound piece)
// What the sound operations did, with virtual timestamps:
//   Load   path, handle = the result (-1 failure)
//   Free   handle
//   Start  handle, a = play type, b = restart flag
//   Halt   handle
//   Volume handle, a = volume as given
//   End    handle: a play ran out (time = the first millisecond it was silent)
// Operations on unknown handles are not recorded.
struct SoundEvent {
  enum Op { Load, Free, Start, Halt, Volume, End } op;
  std::int32_t time_ms;
  SoundHandle handle;
  std::wstring path;
  int a, b;
};
const std::vector<SoundEvent>& SoundLog();

// The mix as the device would hear it: interleaved stereo 16-bit at MixRate(),
// appended while capture is on (off at start; positions move on either way).
void CaptureMix(bool on);
const std::vector<std::int16_t>& MixedPcm();
void ClearMixedPcm();
int MixRate();

// One loaded sound as the mixer holds it.
struct SoundVoice {
  bool playing, loop;
  std::int64_t position;                          // source sample frames
};
struct SoundInfo {
  int channels, rate;
  std::int64_t frames;                            // length in sample frames
  int volume;                                     // last volume applied (255 at load)
  int current_voice;                              // the voice positions are read from
  SoundVoice voices[3];                           // the three playback voices
};
bool InspectSound(SoundHandle sound, SoundInfo* out);       // false: unknown handle
std::vector<std::int16_t> SoundPcm(SoundHandle sound);      // decoded, interleaved; empty if unknown

// ---- debug output (OutputDebugStringW), captured
const std::vector<std::wstring>& DebugLines();
std::wstring DebugText();                         // all pieces joined

}  // namespace headless
