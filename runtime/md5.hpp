#pragma once
// MD5 (RFC 1321) through libmd, as 32 lower-case hexadecimal digits.
#include <span>
#include <string>
#include <string_view>

namespace rt {

std::string md5_hex(std::span<const unsigned char> bytes);
inline std::string md5_hex(std::string_view text) {
    return md5_hex({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

}  // namespace rt
