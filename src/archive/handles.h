// The handle registry of the file operations: handles of kind 17, each holding
// one stream of the stream table.  Bits 0-15 are the slot, 16-25 a reuse check
// count, 26-30 the kind; bit 31 stays clear, so a valid handle is positive.
#pragma once

#include <cstdint>

using HandleReleaseHook = void (*)(int handle);

int RegisterHandleType(int kind, int capacity, HandleReleaseHook release);  // -1 when done already
int UnregisterHandleType(int kind);
int CreateHandle(int kind, int reserved);   // -1 when none is free
int DeleteHandle(int handle);               // runs the release hook; -1 for an invalid handle
bool IsHandleValid(int handle);
// The stream a valid handle holds (0 for an invalid handle).
std::intptr_t GetHandleStream(int handle);
void SetHandleStream(int handle, std::intptr_t stream);

// The release hook of file handles: closes the handle's stream.
void file_handle_release(int handle);
