#include "runtime/md5.hpp"

// libmd's MD5. A game on X11 has that library loaded anyway (libXdmcp needs libbsd, which is
// built on it), so the one digest the game takes costs some 28 kB resident, where linking
// libcrypto for it cost 1.4 MB.
#include <md5.h>

namespace rt {

std::string md5_hex(std::span<const unsigned char> bytes) {
    char hex[MD5_DIGEST_STRING_LENGTH];
    // Lower-case digits, as the progress file's check has always written them.
    MD5Data(bytes.data(), bytes.size(), hex);
    return std::string(hex, 2 * MD5_DIGEST_LENGTH);
}

}  // namespace rt
