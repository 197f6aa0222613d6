/*
 * Checks MyEscapeURL against literal pairs: letters, digits and "-_.~" pass unchanged, while other
 * bytes become uppercase percent codes.
 */
#include <gtest/gtest.h>

#include "framework/ui/settings/MyEscapeURL.h"

namespace {

TEST(MyEscapeURLTest, EncodesForAUrlWithSpacesAsPercentTwenty) {
    struct Case {
        const char* url;
        const char* escaped;
    };
    // Escaping works on bytes, so a two-byte UTF-8 letter gives two codes, and an already escaped
    // "%20" is escaped again.
    for (const Case& c :
         {Case{"a b+c", "a%20b%2Bc"}, Case{"", ""}, Case{"AZaz09-_.~", "AZaz09-_.~"},
          Case{"mailto:x@y.com?subject=Hi there&body=1+1", "mailto%3Ax%40y.com%3Fsubject%3DHi%20there%26body%3D1%2B1"},
          Case{"caf\xC3\xA9 /", "caf%C3%A9%20%2F"}, Case{"%20", "%2520"}}) {
        EXPECT_EQ(PXUserInterface::MyEscapeURL(c.url), c.escaped) << c.url;
    }
}

}  // namespace
