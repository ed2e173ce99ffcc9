// The Big5 table against glibc's own CP950 converter, code by code: the
// table that every system reads must say what iconv says on Linux.
#include <gtest/gtest.h>
#include <iconv.h>

#include "platform/big5.h"

TEST(Big5, EveryPairDecodesAsIconvDecodesIt) {
    iconv_t cd = iconv_open("UTF-8", "CP950");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int characters = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char out[8] = {};
            char* inp = in;
            char* outp = out;
            size_t inLeft = 2, outLeft = sizeof out;
            // Puts the converter back to its initial state, so a refused pair can't affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A pair counts as known only when iconv consumed both bytes.
            bool known =
                iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
            std::string ours = Utf8FromBig5(std::string_view(in, 2));
            if (known) {
                ++characters;
                EXPECT_EQ(ours, std::string(out, outp)) << std::hex << lead << trail;
                // Only the length is checked on the way back, as CP950 has characters with two
                // codes, and the other one may be returned.
                EXPECT_EQ(Big5FromUtf8(ours).size(), 2u);
            } else {
                // Only the first three bytes, U+FFFD, are compared, since the trail byte may
                // follow as a character of its own.
                EXPECT_EQ(ours.substr(0, 3), "\xEF\xBF\xBD") << std::hex << lead << trail;
            }
        }
    }
    EXPECT_EQ(characters, 13911);
    iconv_close(cd);
}
