/*
 * Sets up a temporary copy of the repository's content, starts a backend on it, logs a client in
 * and loads the locale service with Spanish forced. The client and the engine are then stepped by
 * hand in one loop until the texts are there. The two lookups at the end cover a joined key and a
 * group with its own text id.
 */
#include <gtest/gtest.h>

#include "tests/game/data/data_test_support.h"

#include "game/data/content_url_service.h"
#include "game/data/locale_manager.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/embedded_backend.h"

namespace {

// The whole path the game takes: the backend hands out the address of the locale document on
// its loopback port, and the service downloads and serves it.
TEST(LocaleBackend, LocaleDocumentComesFromTheEmbeddedBackend) {
  const auto root = data_test::FreshDir();
  const auto content = root / "content", assets = root / "assets";
  std::filesystem::copy(data_test::RepoRoot() / "content/backend", content,
                        std::filesystem::copy_options::recursive);
  // Overwrites what the copied content tree may hold at this path, so the served document is the
  // one from content/locale.
  std::filesystem::copy_file(data_test::RepoRoot() / "content/locale/texts.xml",
                             content / "files/media/locale/texts.xml",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(assets / "xml");
  // The service needs this built-in copy too: without it a load fails before any download.
  std::filesystem::copy_file(data_test::RepoAssets() / "xml/texts.xml", assets / "xml/texts.xml");
  data_test::Console console;

  // Made before the engine, so the engine (and its kept-alive connections) goes first.
  backend::EmbeddedBackendDef def;
  def.dataDir = root / "backend";
  def.contentDir = content;
  backend::EmbeddedBackend embedded(def);
  engine::EngineDef engineDef;
  engineDef.assetsPath = assets.string();
  engineDef.persistentDataPath = (root / "persistent").string();
  engine::Engine engine(engineDef);
  backend::BackendClient client(embedded.transport());
  ASSERT_TRUE(data_test::LogInForContent(client, "locale-test"));

  auto* go = engine::GameObject::Create("Locale");
  go->SetActive(false);
  auto* locale = go->AddComponent<game::LocaleManager>();
  locale->forcedCulture = game::LocaleManager::AVAILABLE_CULTURES::SPANISH;
  go->SetActive(true);
  locale->Load();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Bounded twice, by 5000 frames and by 10 seconds; the short sleep leaves the backend time to
  // answer.
  for (int frame = 0; frame < 5000 && !locale->IsLoaded(); ++frame) {
    client.Poll();
    engine.Step(1.0f / 60.0f);
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(locale->IsLoaded()) << (console.errors.empty() ? "" : console.errors.back());
  EXPECT_EQ(locale->GetText("general_accept")->ToString(), "Aceptar");
  EXPECT_EQ(locale->GetText("monsternames", "01-000")->ToString(), "Lanzapiedras");
  // The current culture is process-wide, and this test has no LocaleFixture to put it back.
  game::CultureInfo::SetCurrentCulture(game::CultureInfo::InvariantCulture());
}

}  // namespace
