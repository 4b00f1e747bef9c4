/*
 * Tests SequenceStem, which keeps an address up to a name ending in digits before its extension,
 * and CPageStems, which notes those stems for each linking page so that Links can tell whether a
 * page linked a picture of the same number.
 */
#include <gtest/gtest.h>

#include <string>

#include "crawl/pagestems.h"
#include "crawl/pictureentry.h"

namespace snap {
namespace {

TEST(SequenceStem, IsTheNumberedTextBeforeTheExtension) {
    EXPECT_EQ(SequenceStem("http://a.test/p/pic09.jpg"), "http://a.test/p/pic09");
    EXPECT_EQ(SequenceStem("http://a.test/p/S0001.PNG"), "http://a.test/p/S0001");
    // No digits before the dot, digits only in the query, or nothing before the dot give an empty
    // stem.
    EXPECT_EQ(SequenceStem("http://a.test/p/pic.jpg"), "");
    EXPECT_EQ(SequenceStem("http://a.test/show.php?n=09.jpg"), "");
    EXPECT_EQ(SequenceStem(".jpg"), "");
}

TEST(PageStems, KnowsANumberItsPageLinksUnderAnyExtensionOrCase) {
    CPageStems stems;
    const std::string page = "http://a.test/gallery.html";
    stems.Note(page, "http://a.test/p/s0001.jpg");
    stems.Note(page, "http://a.test/p/S0002.PNG");
    stems.Note(page, "http://a.test/p/cover.jpg");  // no number: not noted
    stems.Note("http://a.test/other.html", "http://a.test/p/s0003.jpg");
    struct Case {
        const char* address;
        bool linked;
    };
    // Case and extension are ignored, but the digits must match as written, and both the directory
    // and the noting page must be the same.
    const Case cases[] = {
        {"http://a.test/p/s0001.png", true},  {"http://a.test/p/s0001.jpg", true},
        {"http://a.test/p/s0002.jpg", true},  {"http://a.test/p/S0001.GIF", true},
        {"http://a.test/p/s0003.jpg", false},  // linked by another page
        {"http://a.test/p/s001.jpg", false},   // another name for the same number
        {"http://a.test/q/s0001.jpg", false}, {"http://a.test/p/cover.png", false},
    };
    for (const Case& c : cases) EXPECT_EQ(stems.Links(page, c.address), c.linked) << c.address;
    EXPECT_FALSE(stems.Links("http://a.test/none.html", "http://a.test/p/s0001.jpg"));
}

}  // namespace
}  // namespace snap
