// Placeholder bodies for the drawing and image operations until they are written.
#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"

int SetScreenResolution(int, int, int, int) { return 0; }
int GetDisplayModeCount() { return 0; }
// The same 640 by 480, 32-bit, 60 entry for any index, even though the count above is 0.
DisplayMode GetDisplayModeEntry(int) { return DisplayMode{640, 480, 32, 60}; }
GraphHandle CreateDrawableGraph(int, int, int) { return -1; }
int SelectDrawTarget(GraphHandle) { return 0; }
int SetClearColor(int, int, int) { return 0; }
int ClearDrawTarget() { return 0; }
int SetBlending(int, int) { return 0; }
int SetSamplingFilter(int) { return 0; }
int GetSamplingFilter() { return 0; }
// Red goes in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so (1, 2, 3) gives 0x010203.
std::uint32_t PackColor(int r, int g, int b) { return (r << 16) | (g << 8) | b; }
int DrawRectangle(int, int, int, int, std::uint32_t, int) { return 0; }
int DrawGraphStretched(int, int, int, int, GraphHandle, int) { return 0; }
int DrawGraphRotatedScaled(int, int, int, int, double, double, double, GraphHandle, int, int) { return 0; }
GraphHandle CreateSubGraph(int, int, int, int, GraphHandle) { return -1; }
int BlendGraphRect(GraphHandle, int, int, GraphHandle, int, int, int, int, int, int) { return 0; }
int PresentBackBuffer() { return 0; }
int SetNewGraphAlphaChannel(int) { return 0; }
int SetColorKey(int, int, int) { return 0; }
GraphHandle LoadImageToGraph(const wchar_t*, int) { return -1; }
int FreeGraph(GraphHandle) { return 0; }
// Both sizes are zeroed before -1 is returned, so the caller never reads values left from before.
int QueryGraphSize(GraphHandle, int* w, int* h) { *w = 0; *h = 0; return -1; }
GraphHandle CreateBlankGraph(int, int, int) { return -1; }
namespace plat_internal {
int graphics_init() { return 0; }
// These match the display mode entry above: 640 by 480 at 32 bits.
int screen_width() { return 640; }
int screen_height() { return 480; }
int screen_color_bits() { return 32; }
}  // namespace plat_internal
namespace headless {
// Value-initialised and never changed, so LastFrame reports index 0, time 0, a size of 0 by 0 and
// no pixels.
static Frame g_frame{};
std::size_t PresentCount() { return 0; }
const Frame& LastFrame() { return g_frame; }
void KeepFramePixels(bool) {}
// Like QueryGraphSize, gives zero sizes and no pixels for every graph.
std::vector<std::uint32_t> ReadGraphPixels(GraphHandle, int* w, int* h) { *w = 0; *h = 0; return {}; }
GraphHandle MakeGraph(int, int, const std::vector<std::uint32_t>&) { return -1; }
bool WritePng(const std::vector<std::uint32_t>&, int, int, const std::string&) { return false; }
}  // namespace headless
