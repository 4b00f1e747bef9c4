/*
 * Tests how addresses are classed by the lower-cased extension of their path, and how CLinkRules
 * decides whether a found link is refused, a page or a picture. The fixture loads one crawl entry
 * for task 1 before every test. Use swaps in a whole new entry list, so a test that changes
 * options builds the entry with Entry and calls Use before AcceptLink. AcceptLink takes the link,
 * its referrer, the task id, the link's level and a kind which, in the cases shown, decides the
 * answer over the extension's class. MatchFilter is tested directly for its per-task cache of
 * filter pieces.
 */
#include <gtest/gtest.h>

#include "crawl/extensionclass.h"
#include "crawl/linkrules.h"
#include "crawltestsupport.h"

namespace snap {
namespace {

TEST(ExtensionClass, ClassifiesByTheLowerCasedExtensionOfThePath) {
    // With 56 characters after the dot the address gets the same class as one with no extension,
    // while 55 still make an extension, though not a known one.
    const std::string longTail(56, 'x');
    // The query and fragment never count: a.jpg?x=1#top keeps class 22, a dot only in the query
    // leaves a.php?img=b.jpg with php's class 18, #frag.jpg has no extension at all, and A.JPG
    // matches a.jpg.
    const std::pair<std::string, int> cases[] = {
        {"http://example.test/", 1},
        {"http://example.test/gallery", 1},
        {"http://example.test/a.msnw", 2},
        {"http://example.test/a.htm", 3},
        {"http://example.test/a.php3", 21},
        {"http://example.test/a.jpg", 22},
        {"http://example.test/A.JPG", 22},
        {"http://example.test/a.jpg?x=1#top", 22},
        {"http://example.test/a.php?img=b.jpg", 18},
        {"http://example.test/a.dcx", 36},
        {"http://example.test/a.webp", 37},
        {"http://example.test/cdn/A.AVIF?w=300", 38},
        {"http://example.test/a.zip", 0},
        {"http://example.test/a.css", 0},
        {"http://example.test/a.js", 0},
        {"http://example.test/dir.v2/page", 1},              // the dot is not in the last segment
        {"http://example.test/a." + longTail, 1},            // 56 characters after the dot
        {"http://example.test/a." + longTail.substr(1), 0},  // 55: an unknown extension
        {"http://example.test/#frag.jpg", 1},
    };
    for (const auto& [address, expected] : cases) {
        EXPECT_EQ(ExtensionClass(address), expected) << address;
    }
}

TEST(ExtensionClass, ExtensionKeepsItsDotAndSpelling) {
    // The query is dropped but the dot and the upper case are kept; without an extension the
    // result is empty.
    EXPECT_EQ(AddressExtension("http://example.test/photo.JPG?size=2"), ".JPG");
    EXPECT_EQ(AddressExtension("http://example.test/photo"), "");
}

class LinkRulesTest : public ::testing::Test {
protected:
    void SetUp() override { Use(test::EntryFor(1)); }
    void Use(const CrawlEntry& entry) { rules.SetCrawlEntries({entry}); }
    // Takes a plain function pointer, so only captureless lambdas can be passed.
    CrawlEntry Entry(void (*change)(ProjectOptions&)) {
        CrawlEntry entry = test::EntryFor(1);
        change(entry.options);
        return entry;
    }
    CLinkRules rules;
};

TEST_F(LinkRulesTest, StartAddressesAreAlwaysPages) {
    // Level 0 marks a start address: it is a page whatever its scheme or extension, and even for
    // task 99, which has no entry.
    EXPECT_EQ(rules.AcceptLink("ftp://example.test/a.zip", "", 1, 0, 0), kPage);
    EXPECT_EQ(rules.AcceptLink("x", "", 99, 0, 0), kPage);
}

TEST_F(LinkRulesTest, RefusesShortForeignAndUnknownLinks) {
    const std::string ref = "http://example.test/";
    // A bare scheme is refused both as the link and as the referrer, an ftp link is refused past
    // level 0, and the scheme is compared without regard to case.
    EXPECT_EQ(rules.AcceptLink("http:", ref, 1, 1, 0), kRefused);
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.htm", "http:", 1, 1, 0), kRefused);
    EXPECT_EQ(rules.AcceptLink("ftp://example.test/a.htm", ref, 1, 1, 0), kRefused);
    EXPECT_EQ(rules.AcceptLink("HTTPS://example.test/a.htm", ref, 1, 1, 0), kPage);
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.htm", ref, 2, 1, 0), kRefused);  // no task
    // a.zip has class 0, so it is refused unless the last argument names a kind; a.jpg given kPage
    // stays a page.
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.zip", ref, 1, 1, 0), kRefused);
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.zip", ref, 1, 1, kPicture), kPicture);
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.jpg", ref, 1, 1, kPage), kPage);
}

TEST_F(LinkRulesTest, LevelsLimitPagesButNotPictures) {
    const std::string ref = "http://example.test/";
    // levels counts page steps: 0 refuses every page at level 1, 2 allows level 2 but not 3, and a
    // negative value lifts the limit; pictures are accepted at any level.
    Use(Entry([](ProjectOptions& o) { o.levels = 0; }));
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.htm", ref, 1, 1, 0), kRefused);
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.jpg", ref, 1, 1, 0), kPicture);
    Use(Entry([](ProjectOptions& o) { o.levels = 2; }));
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.htm", ref, 1, 2, 0), kPage);
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.htm", ref, 1, 3, 0), kRefused);
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.jpg", ref, 1, 3, 0), kPicture);
    Use(Entry([](ProjectOptions& o) { o.levels = -7; }));
    EXPECT_EQ(rules.AcceptLink("http://example.test/a.htm", ref, 1, 500, 0), kPage);
}

TEST_F(LinkRulesTest, ScopesCompareHostsDirectoriesAndDomains) {
    struct Case {
        uint8_t scope;
        const char* link;
        const char* referrer;
        int expected;
    };
    const Case cases[] = {
        {0, "http://example.test/a/p.htm", "http://example.test/a/index.htm", kPage},
        {0, "http://example.test/a/b/p.htm", "http://example.test/a/index.htm", kRefused},
        {0, "http://example.test/p.htm", "http://example.test/a/index.htm", kRefused},
        {0, "http://other.test/a/p.htm", "http://example.test/a/index.htm", kRefused},
        {1, "http://example.test/z/p.htm", "http://example.test/a/index.htm", kPage},
        {1, "http://Example.test/z/p.htm", "http://example.test/a/index.htm", kRefused},
        {2, "http://cdn.example.org/p.htm", "http://www.example.org/", kPage},
        {2, "http://img.example.org/p.jpg", "http://www.example.org/", kPicture},
        {2, "http://www.badexample.org/p.htm", "http://www.example.org/", kRefused},
        {2, "http://www.example.org/p.htm", "http://www.badexample.org/", kPage},
        {2, "http://img.example.org/p.jpg", "http://www.badexample.org/", kRefused},
        {2, "http://localhost/p.htm", "http://www.example.org/", kPage},
        {7, "http://anywhere.test/p.htm", "http://www.example.org/", kPage},
    };
    for (const Case& c : cases) {
        CrawlEntry entry = test::EntryFor(1);
        // Both lists get the same scope, so the case holds whether the link is classed as a page
        // or as a picture.
        entry.options.pageScope = c.scope;
        entry.options.pictureScope = c.scope;
        Use(entry);
        EXPECT_EQ(rules.AcceptLink(c.link, c.referrer, 1, 1, 0), c.expected)
            << int(c.scope) << " " << c.link << " from " << c.referrer;
    }
}

TEST_F(LinkRulesTest, FiltersMatchPiecesIgnoringCase) {
    struct Case {
        const char* exclude;
        const char* include;
        const char* link;
        int expected;
    };
    // Pieces are split at ';' and found anywhere in the address without case. A leading ';' makes
    // an empty piece that matches every address while a trailing one adds none, spaces stay part
    // of a piece, and any one include piece is enough.
    const Case cases[] = {
        {";", "", "http://example.test/a.htm", kRefused},  // an empty piece matches all
        {";jpg", "", "http://example.test/a.htm", kRefused},
        {"jpg;", "", "http://example.test/a.htm", kPage},
        {"jpg;", "", "http://example.test/jpg/a.htm", kRefused},
        {"", "Gallery", "http://example.test/gallery/a.htm", kPage},
        {"", " Gallery", "http://example.test/gallery/a.htm", kRefused},
        {"", "cats;dogs", "http://example.test/DOGS/a.htm", kPage},
        {"", "cats;dogs", "http://example.test/birds/a.htm", kRefused},
    };
    for (const Case& c : cases) {
        CrawlEntry entry = test::EntryFor(1);
        SetText(entry.options.pageExclude, c.exclude);
        SetText(entry.options.pageInclude, c.include);
        Use(entry);
        EXPECT_EQ(rules.AcceptLink(c.link, "http://example.test/", 1, 1, 0), c.expected)
            << "exclude '" << c.exclude << "' include '" << c.include << "' " << c.link;
    }
}

TEST_F(LinkRulesTest, FilterListsAreCachedPerTaskAndKeepEveryPiece) {
    // Returns 1 when a piece occurs in the text: x;b matches abc through b.
    EXPECT_EQ(rules.MatchFilter(FilterList::PageInclude, 1, "abc", "x;b"), 1);
    // Same task: the cached pieces are used, whatever text is passed.
    EXPECT_EQ(rules.MatchFilter(FilterList::PageInclude, 1, "abc", "zzz"), 1);
    // A new task parses its own filter; zzz is not in abc, and an empty text matches nothing.
    EXPECT_EQ(rules.MatchFilter(FilterList::PageInclude, 2, "abc", "zzz"), 0);
    EXPECT_EQ(rules.MatchFilter(FilterList::PageInclude, 2, "", "zzz"), 0);
    std::string many;
    for (int i = 0; i < 200; ++i) many += "p" + std::to_string(i) + ";";
    // All 200 pieces are kept, since only the last one, p199, occurs in the text.
    EXPECT_EQ(rules.MatchFilter(FilterList::PageExclude, 3, "x-p199-x", many), 1);
    rules.ResetCaches();
    // After ResetCaches task 1 parses zzz afresh, so abc no longer matches.
    EXPECT_EQ(rules.MatchFilter(FilterList::PageInclude, 1, "abc", "zzz"), 0);
}

}  // namespace
}  // namespace snap
