#include <gtest/gtest.h>

#include <set>

#include "tests/game/data/data_test_support.h"

#include "game/data/i18n_string.h"
#include "game/data/xml_serializer.h"
#include "game/services/achievement.h"

namespace {

// The achievements document the store reads: every group and achievement has an id unique in
// its scope, texts in both cultures, a known type and state, and steps within the total.
TEST(AchievementsDocument, EveryEntryIsCompleteInBothCultures) {
  pugi::xml_document doc;
  game::xml_detail::Parse(doc, data_test::ReadText(data_test::RepoAssets() / "achievements.xml"),
                          "achievements.xml");
  auto root = game::xml_detail::Root(doc, "data", "achievements.xml");
  auto bothCultures = [](const pugi::xml_node& carrier, const std::string& where) {
    game::I18nBaseString s;
    s.ReadXml(carrier);
    EXPECT_TRUE(s.Get("en-US") && !s.Get("en-US")->empty()) << where;
    EXPECT_TRUE(s.Get("es-ES") && !s.Get("es-ES")->empty()) << where;
  };
  std::set<std::string> groupIds, achievementIds;
  int achievements = 0;
  for (auto group : root.child("groups").children("group")) {
    std::string gid = group.attribute("id").value();
    EXPECT_TRUE(groupIds.insert(gid).second) << "duplicate group " << gid;
    bothCultures(group.child("name"), gid + " name");
    bothCultures(group.child("description"), gid + " description");
    for (auto a : group.child("achievements").children("achievement")) {
      ++achievements;
      std::string id = a.attribute("id").value();
      EXPECT_TRUE(achievementIds.insert(id).second) << "duplicate achievement " << id;
      EXPECT_TRUE(
          std::set<std::string>({"Standard", "Incremental"}).count(a.attribute("type").value()))
          << id;
      EXPECT_STREQ(a.attribute("state").value(), "Locked") << id;
      int steps = game::xml::ToInt(a.child("current_steps"), id);
      int total = game::xml::ToInt(a.child("step_count"), id);
      EXPECT_TRUE(steps >= 0 && steps <= total && total > 0) << id;
      game::xml::ToFloat(a.child("value"), id);
      EXPECT_TRUE(a.child("last_updated")) << id;
      EXPECT_STREQ(a.child("last_updated").text().get(), "") << "nothing is achieved yet: " << id;
      bothCultures(a.child("name"), id + " name");
      bothCultures(a.child("description"), id + " description");
    }
  }
  EXPECT_GT(achievements, 0);
}

// The store's records read the document and write it back byte for byte: saving an untouched
// document changes nothing, and the writer keeps the house form the file was authored in.
TEST(AchievementsDocument, TheRecordsWriteItBackUnchanged) {
  std::string text = data_test::ReadText(data_test::RepoAssets() / "achievements.xml");
  using Xml = game::ObjectXMLSerializer<game::AchievementData>;
  game::AchievementData d = Xml::LoadString(text, "achievements.xml");
  ASSERT_FALSE(d.Groups().empty());
  EXPECT_EQ(Xml::SaveString(d), text);
}

}  // namespace
