// Handle registry and the file handles' hooks.
#include "archive/handles.h"

#include "archive/archive_state.h"
#include "archive/file_ops.h"

namespace {

// A handle packs the slot in bits 0-15, the check in bits 16-25 and the kind from bit 26. For
// example, slot 5 with check 3 gives 5 | 3 << 16 | 17 << 26 = 0x44030005.
constexpr int kSlotBits = 16;
constexpr int kCheckBits = 10;
constexpr int kKindShift = 26;
constexpr int kSlotMask = (1 << kSlotBits) - 1;
constexpr int kCheckMask = (1 << kCheckBits) - 1;
constexpr int kKindMask = 0x1F;

HandleReleaseHook file_release_hook = nullptr;

int slot_of(int handle) { return handle & kSlotMask; }
int check_of(int handle) { return (handle >> kSlotBits) & kCheckMask; }
int kind_of(int handle) { return (handle >> kKindShift) & kKindMask; }

}  // namespace

// Capacity may be at most 65536, the 16-bit slot range. Free slots are pushed from high to low, so
// back() yields slot 0 first. Its handle, 17 << 26, is still positive and never 0.
int RegisterHandleType(int kind, int capacity, HandleReleaseHook release) {
  if (kind != kFileHandleKind || file_handles_ready) return -1;
  if (capacity < 1 || capacity > kSlotMask + 1) return -1;
  file_handle_slots.assign(static_cast<std::size_t>(capacity), FileHandleSlot{});
  file_handle_free.clear();
  for (int i = capacity - 1; i >= 0; --i) file_handle_free.push_back(i);
  file_release_hook = release;
  file_handles_ready = true;
  return 0;
}

// Each slot still in use is rebuilt into its handle from its index and current check. It then goes
// through DeleteHandle, so the release hook closes its stream before the tables are emptied.
int UnregisterHandleType(int kind) {
  if (kind != kFileHandleKind || !file_handles_ready) return -1;
  for (std::size_t i = 0; i < file_handle_slots.size(); ++i) {
    const FileHandleSlot& slot = file_handle_slots[i];
    if (!slot.used) continue;
    DeleteHandle(static_cast<int>(i) | (slot.check << kSlotBits) | (kFileHandleKind << kKindShift));
  }
  file_handle_slots.clear();
  file_handle_free.clear();
  file_release_hook = nullptr;
  file_handles_ready = false;
  return 0;
}

bool IsHandleValid(int handle) {
  if (!file_handles_ready || handle < 0 || kind_of(handle) != kFileHandleKind) return false;
  const int slot = slot_of(handle);
  if (slot >= static_cast<int>(file_handle_slots.size())) return false;
  const FileHandleSlot& s = file_handle_slots[static_cast<std::size_t>(slot)];
  // DeleteHandle bumps the check modulo 1024, so a handle kept after its close no longer matches
  // the reused slot; only after 1024 reuses of one slot does an old value match again.
  return s.used && s.check == check_of(handle);
}

int CreateHandle(int kind, int) {
  // The second argument is ignored; the most recently freed slot is handed out first.
  if (kind != kFileHandleKind || !file_handles_ready || file_handle_free.empty()) return -1;
  const int slot = file_handle_free.back();
  file_handle_free.pop_back();
  FileHandleSlot& s = file_handle_slots[static_cast<std::size_t>(slot)];
  s.used = true;
  s.stream = 0;
  s.stream_kind = 0;
  return slot | (s.check << kSlotBits) | (kFileHandleKind << kKindShift);
}

int DeleteHandle(int handle) {
  if (!IsHandleValid(handle)) return -1;
  // The hook runs while the handle is still valid, so it can still read the slot's stream through
  // GetHandleStream.
  if (file_release_hook) file_release_hook(handle);
  FileHandleSlot& s = file_handle_slots[static_cast<std::size_t>(slot_of(handle))];
  s.used = false;
  s.stream = 0;
  s.check = static_cast<std::uint16_t>((s.check + 1) & kCheckMask);
  file_handle_free.push_back(slot_of(handle));
  return 0;
}

std::intptr_t GetHandleStream(int handle) {
  if (!IsHandleValid(handle)) return 0;
  return file_handle_slots[static_cast<std::size_t>(slot_of(handle))].stream;
}

void SetHandleStream(int handle, std::intptr_t stream) {
  if (IsHandleValid(handle))
    file_handle_slots[static_cast<std::size_t>(slot_of(handle))].stream = stream;
}

// A stream of 0 means none was ever stored, as after a failed open.
void file_handle_release(int handle) {
  const std::intptr_t stream = GetHandleStream(handle);
  if (stream != 0) stream_close(stream);
  SetHandleStream(handle, 0);
}

int file_handles_init() {
  if (file_handles_ready) return -1;
  // Capacity 32768 uses half the slot range; the result is not checked because the ready flag was
  // tested above.
  RegisterHandleType(kFileHandleKind, kMaxFileHandles, file_handle_release);
  // Fills the file stream interface with the stream table's operations, in its slot order.
  file_stream_interface = {stream_tell, stream_seek, stream_read, stream_eof, stream_idle, stream_close};
  return 0;
}

// Returns -1 when the registry was never set up.
int file_handles_term() { return UnregisterHandleType(kFileHandleKind); }
