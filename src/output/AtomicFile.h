#pragma once
// Writes a whole file or nothing: the bytes go to a new file of a unique name in the
// target's folder, which replaces the target by a rename once every byte is written and
// the file closed. A reader sees the old file or the new one, never a part; on failure
// the temporary file is removed and an existing target is left as it was. Not synced to
// disk: a power cut right after the rename may still lose the new bytes.

#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// Writes bytes to path, replacing a file of that name. Returns the reason on failure
// ("cannot write <path>: <system reason>"), nothing on success. The new file gets the
// permissions a newly created file gets (0666 less the umask).
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace korvel
