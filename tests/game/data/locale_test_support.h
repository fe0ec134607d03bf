/*
 * Puts the game's texts in two places for each test, the assets folder and the server, and answers
 * address requests from that server. Tests make a service with MakeLocale and drive it with
 * LoadAndWait, or change the files, server or provider first to force a failure.
 */
#pragma once
// A localisation service wired to a local content server that serves the game's text document.
#include "tests/game/data/data_test_support.h"
#include "tests/game/data/local_content_server.h"

#include "game/data/content_url_service.h"
#include "game/data/locale_manager.h"

namespace data_test {

class LocaleFixture : public DataFixture {
 protected:
  LocaleFixture() {
    std::filesystem::create_directories(assets_ / "xml");
    std::filesystem::copy_file(RepoAssets() / "xml/texts.xml", assets_ / "xml/texts.xml");
    server_.Put("/media/locale/texts.xml", ReadText(RepoAssets() / "xml/texts.xml"));
    game::ContentUrlService::Current().SetProvider(
        [this](const std::string& key, bool thruCdn, auto onResult, auto onError) {
          askedThruCdn_ = thruCdn;
          if (!addressError_.empty())
            onError(addressError_);
          else
            onResult(server_.Url("/" + key));
        });
  }
  ~LocaleFixture() override {
    // Puts back the process-wide culture so that one test cannot influence the next.
    game::CultureInfo::SetCurrentCulture(game::CultureInfo::InvariantCulture());
  }

  game::LocaleManager* MakeLocale(game::LocaleManager::AVAILABLE_CULTURES forced =
                                      game::LocaleManager::AVAILABLE_CULTURES::DEFAULT) {
    return Make<game::LocaleManager>([forced](game::LocaleManager& l) { l.forcedCulture = forced; },
                                     "Locale");
  }
  // Loads and waits (bounded) for the download and the assignment.
  bool LoadAndWait(game::LocaleManager* l) {
    int before = server_.hits();
    l->Load();
    // IsLoaded alone is already true on a reload, and the hit count alone can rise before the
    // document is assigned.
    return PumpUntil(engine_, [&] { return l->IsLoaded() && server_.hits() > before; });
  }

  LocalContentServer server_;
  // When set, the provider reports it instead of an address.
  std::string addressError_;
  // Starts true, so a later false shows that the provider was called.
  bool askedThruCdn_ = true;
};

}  // namespace data_test
