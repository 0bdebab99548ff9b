// The file operations the image and sound loaders read through: the game's
// archive-aware stream table once installed, plain disk files until then.
#include "platform/platform.h"

namespace {

std::intptr_t disk_open(const wchar_t* path) { return OpenDiskFile(path, 0, 1, 0); }

const LoaderFileAccess kDiskAccess{disk_open, TellDiskFile, SeekDiskFile, ReadDiskFile,
                                   IsDiskFileAtEnd, CloseDiskFile};
LoaderFileAccess g_access = kDiskAccess;

}  // namespace

void SetLoaderFileAccess(const LoaderFileAccess* access) {
  g_access = access ? *access : kDiskAccess;
}

const LoaderFileAccess& GetLoaderFileAccess() { return g_access; }
