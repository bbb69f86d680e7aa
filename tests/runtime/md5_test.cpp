// MD5 as the progress file's check uses it: the RFC 1321 test suite, and bytes that are not text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/md5.hpp"

namespace {

// The digest is compared as text, so md5_hex has to give lower-case digits with leading zeros
// kept.
struct digest_case {
    const char* text;
    const char* hex;
};

class md5_suite : public ::testing::TestWithParam<digest_case> {};

TEST_P(md5_suite, gives_the_rfc_1321_digest) { EXPECT_EQ(rt::md5_hex(GetParam().text), GetParam().hex); }

INSTANTIATE_TEST_SUITE_P(
    rfc1321, md5_suite,
    ::testing::Values(digest_case{"", "d41d8cd98f00b204e9800998ecf8427e"},
                      digest_case{"a", "0cc175b9c0f1b6a831c399e269772661"},
                      digest_case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                      digest_case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      digest_case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      digest_case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                                  "d174ab98d277d9f5a5611c2c9f419d9f"},
                      digest_case{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                                  "57edf4a22be3c955ac49da2e2107b67a"}));

// A long input is described by its length, which keeps the table readable even for the
// million-byte case.
struct length_case {
    std::size_t length;  // of a run of 'a'
    const char* hex;
};

class md5_padding : public ::testing::TestWithParam<length_case> {};

// MD5 pads its input to 64-byte blocks with 8 bytes of length: the lengths either side of 56 and
// 64 are where a padding slip would show.
TEST_P(md5_padding, is_right_at_every_block_boundary) {
    EXPECT_EQ(rt::md5_hex(std::string(GetParam().length, 'a')), GetParam().hex);
}

// Padding adds one marker byte and the 8 length bytes. So 55 bytes fill one block exactly (55 + 1
// + 8 = 64) and 56 spill into a second; likewise 119 fill two blocks and 120 need a third. The
// last case runs through many blocks.
INSTANTIATE_TEST_SUITE_P(lengths, md5_padding,
                         ::testing::Values(length_case{55, "ef1772b6dff9a122358552954ad0df65"},
                                           length_case{56, "3b0c8ac703f828b04c6c197006d17218"},
                                           length_case{57, "652b906d60af96844ebd21b674f35e93"},
                                           length_case{63, "b06521f39153d618550606be297466d5"},
                                           length_case{64, "014842d480b571495a4a0363793f7367"},
                                           length_case{65, "c743a45e0d2e6a95cb859adae0248435"},
                                           length_case{119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
                                           length_case{120, "5f61c0ccad4cac44c75ff505e1f1e537"},
                                           length_case{128, "e510683b3f5ffe4093d021808bc6ff70"},
                                           length_case{1000000, "7707d6ae4e027c70eea2a935c2296f21"}));

TEST(md5_bytes, counts_every_byte_zeros_included) {
    // The same zero byte goes in as a span of bytes and as text, and both must give one digest.
    const unsigned char zero[] = {0};
    EXPECT_EQ(rt::md5_hex(std::span<const unsigned char>(zero, 1)), "93b885adfe0da089cdf634904fd59f71");
    // The length is given explicitly because a string_view made from the literal alone would stop
    // at the zero and be empty.
    EXPECT_EQ(rt::md5_hex(std::string_view("\0", 1)), "93b885adfe0da089cdf634904fd59f71");
    // Holds every byte value once. Those from 128 up would show a mistake in which a byte is
    // widened as a signed char.
    std::vector<unsigned char> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(rt::md5_hex(all), "e2c865db4162bed963bfaa9ef6ac18f0");
}

}  // namespace
