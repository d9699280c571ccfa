/*
 * Checks that encodeLatin1 writes one byte per character up to U+00FF and gives no value for text
 * beyond that.
 */
#include "common/text/Latin1.h"

#include <gtest/gtest.h>

namespace {

TEST(Latin1, EncodesSingleBytesAndRefusesOtherCharacters)
{
    EXPECT_EQ(dolvero::encodeLatin1(u"AÇÃO ÿ"), QByteArray("A\xC7\xC3O \xFF"));
    EXPECT_EQ(dolvero::encodeLatin1(u""), QByteArray());
    EXPECT_FALSE(dolvero::encodeLatin1(u"R€").has_value());
    EXPECT_FALSE(dolvero::encodeLatin1(u"a\u2192b").has_value());
}

} // namespace
