/*
 * Runs RebuildDownloadAddress over pairs of input and expected address.
 */
#include "engine/net/download_address.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(DownloadAddress, RebuiltFromItsPartsWithSlashesOfTheQueryEscaped) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8420/content/a/b", "http://127.0.0.1:8420/content/a/b"},
      {"http://127.0.0.1:8080/files/media/locale/texts.xml?sig=a/b/c&e=1#frag",
       "http://127.0.0.1:8080/files/media/locale/texts.xml?sig=a%2Fb%2Fc&e=1"},
      {"https://cdn.example/x/y?x=a/b&t=1/2", "https://cdn.example/x/y?x=a%2Fb&t=1%2F2"},
      {"http://h:1/p?q=/#frag/ment", "http://h:1/p?q=%2F"},
      // User information goes; escapes of unreserved characters are decoded, others kept.
      {"https://user:pw@cdn.example/media/locale/texts%2Exml",
       "https://cdn.example/media/locale/texts.xml"},
      {"http://h/a%20b", "http://h/a%20b"},
      {"http://h/a/../b/./c", "http://h/b/c"},
      {"http://h", "http://h/"},
      {"not an address", "not an address"},
  };
  // Fragments are dropped, and a slash is escaped only in the query: "p?q=/#frag/ment" becomes
  // "p?q=%2F". Dot segments are resolved, a bare host gains a "/", and text that is no address
  // comes back unchanged.
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::RebuildDownloadAddress(in), out) << in;
}

}  // namespace
