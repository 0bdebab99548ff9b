// The archive file layer's shared globals, one block per topic.
#pragma once

#include <cstdint>

// ---- file operations and stream table

// ---- path-to-archive routing

// ---- archive reader

// ---- key and scrambling

// ---- folder listing
