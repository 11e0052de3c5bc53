/*
 * Checks text operations on web addresses: adding and reading query parameters, joining a base
 * with a path, and turning link tags into other markup. Each test runs a table of inputs and
 * expected outputs through one function, and a failing row prints its input. The functions work on
 * plain text and accept strings that are no complete address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/URLHelper.h"

namespace
{
TEST(URLHelperTest, AppendParameter)
{
    struct Case
    {
        std::string url, key, value, expected;
    };
    // The separator is & as soon as the address contains a ?, even one at its end, hence x?&k=v.
    // Key and value are encoded byte by byte in UTF-8, so one umlaut gives %C3%A4; letters, digits
    // and - . _ ~ stay as they are.
    const std::vector<Case> cases = {
        {"http://a.com/x", "k", "v", "http://a.com/x?k=v"},
        {"http://a.com/x?a=1", "k", "v", "http://a.com/x?a=1&k=v"},
        {"http://a.com/x?", "k", "v", "http://a.com/x?&k=v"},
        {"http://a.com/x", "k", "a b", "http://a.com/x?k=a%20b"},
        {"http://a.com/x", "a&b=", "1/2?", "http://a.com/x?a%26b%3D=1%2F2%3F"},
        {"http://a.com/x", "k", "-._~AZaz09", "http://a.com/x?k=-._~AZaz09"},
        {"http://a.com/x", "k", "\xC3\xA4+%", "http://a.com/x?k=%C3%A4%2B%25"},
        {"", "k", "", "?k="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLHelper::AppendParameter(c.url, c.key, c.value), c.expected) << c.url << " " << c.value;

    // The first parameter brings the ?, so the second is joined with &.
    EXPECT_EQ(URLHelper::AppendParameters("http://a.com", {{"a", "1"}, {"b", "2 3"}}),
              "http://a.com?a=1&b=2%203");
}

TEST(URLHelperTest, GetParameter)
{
    struct Case
    {
        std::string url, name, expected;
    };
    // The text is decoded before it is split: a%20b%26c becomes a b&c, and the & then ends the
    // value at a b. A second = ends it too, so 1=2 gives 1. Names are case-sensitive, the first
    // match wins, a broken escape such as %zz stays, and a missing name gives an empty string.
    const std::vector<Case> cases = {
        {"http://a.com/x?id=5&name=bob", "name", "bob"},
        {"http://a.com/x?id=5&id=6", "id", "5"},
        {"http://a.com/x?ID=5", "id", ""},
        {"http://a.com/x?text=a%20b%26c", "text", "a b"},
        {"http://a.com/x?c=a%20b%26c", "c", "a b"},
        {"http://a.com/x?v=1=2", "v", "1"},
        {"http://a.com/x?flag&v=1", "flag", ""},
        {"http://a.com/x?v=%zz", "v", "%zz"},
        {"http://a.com/x?v=", "v", ""},
        {"http://a.com/x", "v", ""},
        {"a=1?b=2", "a", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLHelper::GetParameter(c.url, c.name), c.expected) << c.url << " " << c.name;
}

TEST(URLHelperTest, ConcatenateUrl)
{
    struct Case
    {
        std::string base, path, expected;
    };
    // At most one slash is removed at the seam, and one is added if there is none. Two slashes on
    // each side make four, of which three remain.
    const std::vector<Case> cases = {
        {"http://a.com/", "/x", "http://a.com/x"},     {"http://a.com", "x", "http://a.com/x"},
        {"http://a.com/", "x", "http://a.com/x"},      {"http://a.com", "/x", "http://a.com/x"},
        {"http://a.com/", "", "http://a.com/"},        {"http://a.com", "", "http://a.com"},
        {"http://a.com//", "//x", "http://a.com///x"}, {"", "x", "/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLHelper::ConcatenateUrl(c.base, c.path), c.expected) << c.base << " + " << c.path;
}

TEST(URLHelperTest, FormatUrlString)
{
    struct Case
    {
        std::string text, before, after, expected;
    };
    // An address ends at the first ], so [url=a[url=b] has the address a[url=b. In the opening
    // text $1 and ${1} give the address, $0 the whole tag and $$ a dollar sign, while $x stays.
    // Closing tags are replaced even without an opening one.
    const std::vector<Case> cases = {
        {"see [url=http://a.com]here[/url].", "<a href='$1'>", "</a>",
         "see <a href='http://a.com'>here</a>."},
        {"[url=x]1[/url] [url=y]2[/url]", "<$1>", "</>", "<x>1</> <y>2</>"},
        {"[url=]empty[/url]", "($1)", "", "()empty"},
        {"[url=a[url=b]c", "<$1>", "", "<a[url=b>c"},
        {"[url=never closed", "<$1>", "", "[url=never closed"},
        {"[URL=x]", "<$1>", "", "[URL=x]"},
        {"[url=x]", "$$1 $0 ${1} $x", "", "$1 [url=x] x $x"},
        {"no links [/url]", "<$1>", "!", "no links !"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLHelper::FormatUrlString(c.text, c.before, c.after), c.expected) << c.text;
}
}  // namespace
