/*
 * Checks the two layers that turn text into storable data, Base64 and gzip, in both directions.
 * The decoders return no value for bad input, while empty input is valid and gives an empty
 * result. Gzip output is also read by a test helper and not only by its own decoder, so an error
 * shared by both halves does not go unnoticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "SaveTestSupport.h"
#include "framework/core/save/Base64.h"
#include "framework/core/save/Gzip.h"

namespace {

using PXCore::Utils::DecodeBase64;
using PXCore::Utils::EncodeBase64;
using PXCore::Utils::GzipCompress;
using PXCore::Utils::GzipDecompress;

TEST(Base64, EncodesTheStandardVectorsWithPadding) {
    // Three bytes make four characters; a remainder of one byte gives two padding signs, a
    // remainder of two gives one. The last vector reaches + and / and needs an explicit length for
    // its zero byte.
    const std::pair<std::string, std::string> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"},
                                                           {std::string("\xfb\xff\x00", 3), "+/8A"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(EncodeBase64(bytes), text);
        EXPECT_EQ(DecodeBase64(text), bytes) << text;
    }
}

TEST(Base64, RefusesTextNoEncoderWrites) {
    // "Zh==" would give the same byte as "Zg==" but has leftover bits set, so accepting it would
    // allow two spellings of one byte.
    for (const char* bad : {"Zg=", "Zm9", "Z===", "Zm9v\n", "Zm-v", "Zm9_", "=Zm9", "Zh==", "Zm9vY===", "Zg==Zg=="}) {
        EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
    }
}

TEST(Gzip, WritesARealGzipStreamThatZlibReadsBack) {
    const std::string text = "{\"a\":1, \"b\":2, \"c\":3}";
    const std::string gz = GzipCompress(text);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(gz[1]), 0x8b);
    EXPECT_EQ(save_test::GunzipForTest(gz), text);
    EXPECT_EQ(GzipDecompress(gz), text);
    EXPECT_EQ(GzipDecompress(GzipCompress("")), "");
}

TEST(Gzip, ReusedStreamCarriesNothingOverBetweenCalls) {
    const std::string first = GzipCompress("first payload, first payload");
    const std::string other = GzipCompress(std::string(3000, 'q'));
    // The same input, after a different and longer one, must give identical bytes.
    EXPECT_EQ(GzipCompress("first payload, first payload"), first);
    EXPECT_EQ(save_test::GunzipForTest(other), std::string(3000, 'q'));
}

TEST(Gzip, RefusesDamagedStreams) {
    const std::string gz = GzipCompress(std::string(5000, 'x') + "tail");
    std::string flipped = gz;
    flipped[flipped.size() - 6] ^= 0x55;  // inside the CRC-32
    // Cutting four bytes removes the length field behind the checksum; extra bytes after a
    // complete stream are refused too.
    for (const std::string& bad :
         {std::string(), std::string("garbage that is not gzip"), gz.substr(0, gz.size() - 4), flipped, gz + "extra"}) {
        EXPECT_FALSE(GzipDecompress(bad).has_value()) << bad.size();
    }
}

}  // namespace
