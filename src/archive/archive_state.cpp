// Definitions of the archive file layer's shared globals.
#include "archive/archive_state.h"

// ---- file operations and stream table

// ---- path-to-archive routing

// ---- archive reader

// ---- key and scrambling

// ---- folder listing
