// Reading one text file with a size limit.
#pragma once

#include <cstdint>
#include <string>

#include "files/file_error.h"
#include "files/text_decode.h"

namespace trelvik {

inline constexpr uint64_t MAX_TEXT_FILE_BYTES = 5'242'880;  // 5 MiB: this size reads, one byte more does not

// The bytes of a regular file (links followed), reading at most limit + 1 bytes:
// "too_big" when it holds more than `limit`, "cannot_read" for anything but a
// regular file or a failed open or read. Never waits on a FIFO or a device.
FileResult<std::string> read_regular_file(const std::string& path, uint64_t limit);

// Reads `fd` to its end, but never more than limit + 1 bytes: "too_big" past
// the limit. The size hint (what fstat said) only sizes the first buffer.
FileResult<std::string> read_at_most(int fd, uint64_t size_hint, uint64_t limit);

// The decoded text, or "cannot_read", "too_big", "not_text", "other_encoding".
FileResult<DecodedText> read_text_file(const std::string& path);

}  // namespace trelvik
