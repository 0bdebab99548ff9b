// The image table, the back buffer and the draw state.
//
// A handle packs a slot index (low 20 bits, plus one) and a generation (next 10
// bits), so a freed handle is not mistaken for the image that later reuses its
// slot, and no handle is ever 0 or negative.
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/raster.h"

namespace raster {
namespace {

// Index + 1 sits in the low 20 bits, allowing at most 1048575 slots, and the generation in the
// next 10, so every handle is below 2^30.
constexpr int kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = 0x3FF;

struct Slot {
  Graph graph;
  std::uint32_t generation = 0;
  bool used = false;
};

struct Store {
  // Slots are only dropped by clear_graphs; freed indices go on free_list and are reused
  // last-freed first.
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free_list;
  Graph back;
  bool back_made = false;
  DrawState state;
};

Store& store() {
  static Store s;
  return s;
}

}  // namespace

std::shared_ptr<Pixels> make_pixels(int width, int height, std::uint32_t fill) {
  auto p = std::make_shared<Pixels>();
  p->width = width;
  p->height = height;
  p->data.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  return p;
}

// A graph can be a window at (x, y) into a larger pixel buffer, so the stride is the buffer's
// width; a graph without pixels yields a default Surface.
Surface surface_of(const Graph& g) {
  Surface s;
  if (!g.pixels) return s;
  s.stride = g.pixels->width;
  s.px = g.pixels->data.data() + static_cast<std::ptrdiff_t>(g.y) * s.stride + g.x;
  s.width = g.width;
  s.height = g.height;
  return s;
}

GraphHandle add_graph(Graph g) {
  Store& st = store();
  std::uint32_t index;
  if (!st.free_list.empty()) {
    index = st.free_list.back();
    st.free_list.pop_back();
  } else {
    // Past this point index + 1 would no longer fit in the index bits, so -1 is returned.
    if (st.slots.size() >= kIndexMask) return -1;
    index = static_cast<std::uint32_t>(st.slots.size());
    st.slots.emplace_back();
  }
  Slot& slot = st.slots[index];
  slot.graph = std::move(g);
  slot.used = true;
  // Slot 0 in generation 0 gives handle 1; once removed and reused it gives (1 << 20) | 1 =
  // 1048577, and the old handle 1 no longer matches.
  return static_cast<GraphHandle>((slot.generation << kIndexBits) | (index + 1));
}

Graph* find_graph(GraphHandle handle) {
  if (handle <= 0) return nullptr;
  const auto h = static_cast<std::uint32_t>(handle);
  // An index field of 0 makes index wrap to a huge value; the next check rejects it.
  const std::uint32_t index = (h & kIndexMask) - 1;
  Store& st = store();
  if ((h & kIndexMask) == 0 || index >= st.slots.size()) return nullptr;
  Slot& slot = st.slots[index];
  if (!slot.used || slot.generation != ((h >> kIndexBits) & kGenerationMask)) return nullptr;
  return &slot.graph;
}

bool remove_graph(GraphHandle handle) {
  if (!find_graph(handle)) return false;
  Store& st = store();
  const std::uint32_t index = (static_cast<std::uint32_t>(handle) & kIndexMask) - 1;
  Slot& slot = st.slots[index];
  slot.graph = Graph{};
  slot.used = false;
  // The generation wraps to 0 after 1023.
  slot.generation = (slot.generation + 1) & kGenerationMask;
  st.free_list.push_back(index);
  return true;
}

void clear_graphs() {
  Store& st = store();
  st.slots.clear();
  st.free_list.clear();
  st.back = Graph{};
  st.back_made = false;
  st.state = DrawState{};
}

Graph& back_buffer() {
  Store& st = store();
  // Made on first use at the current screen size and filled opaque black; drop_back_buffer makes
  // the next call build it again.
  if (!st.back_made) {
    const int w = plat_internal::screen_width(), h = plat_internal::screen_height();
    st.back.pixels = make_pixels(w, h, 0xFF000000u);
    st.back.width = w;
    st.back.height = h;
    st.back.alpha = false;
    st.back.drawable = true;
    st.back_made = true;
  }
  return st.back;
}

void drop_back_buffer() {
  store().back = Graph{};
  store().back_made = false;
}

DrawState& draw_state() { return store().state; }

}  // namespace raster
