// Placeholder bodies for the Windows-style services, disk files, runtime helpers
// and the store until they are written.  Replaced file by file.
#include <cstdarg>

#include "platform/headless.h"
#include "platform/platform.h"

// Value-initialised; GetLoaderFileAccess always returns it, since SetLoaderFileAccess ignores its
// argument.
static const LoaderFileAccess g_no_access{};
void SetLoaderFileAccess(const LoaderFileAccess*) {}
const LoaderFileAccess& GetLoaderFileAccess() { return g_no_access; }
bool SteamAPI_Init() { return false; }
void SteamAPI_RunCallbacks() {}
namespace {
class NoStats : public StoreUserStats {
 public:
  bool FetchCurrentStats() override { return false; }
  bool ReadIntStat(const char*, std::int32_t*) override { return false; }
  bool WriteIntStat(const char*, std::int32_t) override { return false; }
  bool ReadAchievementState(const char*, bool*) override { return false; }
  bool GrantAchievement(const char*) override { return false; }
  bool CommitStats() override { return false; }
};
}  // namespace
// A function-local static, so every call returns the same object, and each of its calls returns
// false.
StoreUserStats* SteamUserStats() { static NoStats s; return &s; }
// Always returns the default d, as if the key were missing.
int GetPrivateProfileIntW(const wchar_t*, const wchar_t*, int d, const wchar_t*) { return d; }
bool WritePrivateProfileStringW(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) { return false; }
std::wstring MultiByteToWideChar(int, const char* b, std::size_t n) {
  // Widens each byte on its own and ignores the code page: n bytes give n characters, and byte
  // 0x82 becomes U+0082.
  std::wstring w; for (std::size_t i = 0; i < n; ++i) w += static_cast<wchar_t>(static_cast<unsigned char>(b[i])); return w;
}
std::string WideCharToMultiByte(int, std::wstring_view t) {
  std::string s; for (wchar_t c : t) s += c < 0x80 ? static_cast<char>(c) : '?'; return s;
}
int GetCharCodePage() { return 932; }
int GetCharCodeKind() { return 1; }
static std::vector<std::wstring> g_debug;
// A null text is stored as an empty line, so DebugLines gets exactly one entry per call.
void OutputDebugStringW(const wchar_t* t) { g_debug.push_back(t ? t : L""); }
void AppendLogText(const wchar_t*) {}
std::intptr_t FindFirstFileW(const wchar_t*, DiskFindData*) { return -1; }
int FindNextFileW(std::intptr_t, DiskFindData*) { return -1; }
int FindClose(std::intptr_t) { return 0; }
std::intptr_t OpenDiskFile(const wchar_t*, int, int, int) { return 0; }
int CloseDiskFile(std::intptr_t) { return -1; }
// All bits set, since no file is ever open.
std::uint64_t TellDiskFile(std::intptr_t) { return ~0ull; }
int SeekDiskFile(std::intptr_t, std::int64_t, int) { return -1; }
std::size_t ReadDiskFile(void*, std::size_t, std::size_t, std::intptr_t) { return 0; }
int IsDiskFileAtEnd(std::intptr_t) { return -1; }
int IsDiskFileIdle(std::intptr_t) { return 1; }
int ChangeCurrentDirectory(const wchar_t*) { return 0; }
// Writes an empty string, so b must have room for at least one character.
int QueryCurrentDirectory(wchar_t* b) { b[0] = 0; return 0; }
std::wstring GetCurrentDirectoryW() { return L"C:\\"; }
bool SetCurrentDirectoryW(const wchar_t*) { return false; }
std::intptr_t FindFirstDiskFile(const wchar_t*, DiskFindData*) { return -1; }
int FindNextDiskFile(std::intptr_t, DiskFindData*) { return -1; }
int CloseDiskFind(std::intptr_t) { return 0; }
// Goes through the conversion above, so any non-ASCII character in the path becomes '?'.
std::string ResolveHostPath(std::wstring_view p) { return WideCharToMultiByte(0, p); }
std::FILE* _wfopen(const wchar_t*, const wchar_t*) { return nullptr; }
int _wstat(const wchar_t*, WStat*) { return -1; }
int _wremove(const wchar_t*) { return -1; }
int _wmkdir(const wchar_t*) { return -1; }
static std::uint32_t g_seed = 1;
void crt_srand(std::uint32_t s) { g_seed = s; }
// A linear congruential step that returns bits 16 to 30, so results run from 0 to 32767; from the
// seed 1 the first call gives 2745024 >> 16 = 41.
int crt_rand() { g_seed = g_seed * 214013u + 2531011u; return (g_seed >> 16) & 0x7fff; }
// Returns the format text unchanged and reads none of the arguments.
std::wstring wformat(const wchar_t* fmt, ...) { return fmt ? fmt : L""; }
namespace headless {
const std::vector<std::wstring>& DebugLines() { return g_debug; }
// Joins the lines with no separator between them.
std::wstring DebugText() { std::wstring s; for (auto& l : g_debug) s += l; return s; }
}  // namespace headless
