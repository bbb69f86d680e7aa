#include "runtime/md5.hpp"

// libcrypto's one-call MD5. The EVP interface would do the same sum, but it first sets up the
// whole default provider, which costs the running game almost 2 MB of resident memory for one
// 16-byte digest at start-up.
#define OPENSSL_API_COMPAT 0x10100000L
#include <openssl/md5.h>

namespace rt {

std::string md5_hex(std::span<const unsigned char> bytes) {
    unsigned char digest[MD5_DIGEST_LENGTH];
    MD5(bytes.data(), bytes.size(), digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * MD5_DIGEST_LENGTH);
    for (unsigned char b : digest) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

}  // namespace rt
