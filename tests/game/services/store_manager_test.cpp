// The shop's failure paths against the embedded backend: the store's product list failing, a
// cancelled or failed sale, the backend unreachable when a sale is to be granted (nothing
// granted, the failure reported, the sale left pending and granted once when it comes again,
// also after a restart), a crystal purchase without the crystals and a store egg the backend
// refuses.
#include "game/services/store_manager.h"

#include <atomic>
#include <fstream>
#include <memory>

#include "game/screens/overlays/error_handler_object.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/services/currency_manager.h"
#include "game/services/platform_services.h"
#include "platform/backend/embedded_backend.h"
#include "tests/game/services/services_scene.h"
#include "tests/game/services/services_test_support.h"

namespace {

// The embedded backend behind a switch: while `down` every call fails as a refused connection.
class SwitchedTransport final : public backend::protocol::BackendTransport {
 public:
  explicit SwitchedTransport(std::shared_ptr<backend::protocol::BackendTransport> inner)
      : inner_(std::move(inner)) {}
  // Tests flip this in the middle of a run, so that a sale can start at a working shop and then
  // fail when it is to be granted.
  std::atomic<bool> down{false};

  void Send(backend::protocol::TransportRequest request, Completion done) override {
    // The completion runs before Send returns, and the request never reaches the inner transport,
    // so a call made while down leaves nothing behind at the backend. Status 0 with a transport
    // error stands for no answer at all, as opposed to an error answer.
    if (down) {
      backend::protocol::TransportResponse response;
      response.status = 0;
      response.transportError = "connection refused";
      done(std::move(response));
      return;
    }
    inner_->Send(std::move(request), std::move(done));
  }

 private:
  std::shared_ptr<backend::protocol::BackendTransport> inner_;
};

class StoreManagerTest : public services_test::ServicesFixture {
 protected:
  ~StoreManagerTest() override {
    // The engine's session sends through the embedded backend, so the engine must go first. Left
    // to the default order, this class's members, embedded_ among them, would be destroyed before
    // engine_, which belongs to the base class.
    engine_.reset();
    embedded_.reset();
  }

  // A (new) run of the game on the same persistent folder and account. `configure` sets the
  // store stand-in up before the catalogue reaches the shop, `scene` the backend connection.
  // An unreachable backend (with the offline setting) starts from the cached copies and stops
  // after the backend connection's loader.
  bool Start(const std::function<void(store::StoreBilling&)>& configure = {},
             const std::function<void(game::PlayFabManager&)>& scene = {}, bool reachable = true) {
    engine_.reset();
    NewEngine();
    // Made once per test and kept over later calls of Start, so the account, its balances and the
    // sales already granted outlive a restart of the game.
    if (!embedded_) {
      auto session = game::DefaultBackendSessionDef();
      backend::EmbeddedBackendDef def;
      def.dataDir = session.dataDir;
      def.contentDir = session.contentDir;
      embedded_ = std::make_unique<backend::EmbeddedBackend>(def);
    }
    // Every run gets a new switch, so a `down` set in an earlier run does not carry over.
    switch_ = std::make_shared<SwitchedTransport>(embedded_->transport());
    switch_->down = !reachable;
    // An unreachable backend takes both halves: the switch fails the calls, and the health address
    // points to a port where nothing listens. With a working health address the start-up would not
    // go offline.
    game::BackendSession::Current().StartWith(
        switch_, reachable ? embedded_->baseUrl() + "/health" : "http://127.0.0.1:1/health");
    if (configure) configure(Billing());
    auto& shop = game::StoreManager::GetInstance();
    // The handlers are added before the scene exists, because a sale left pending by an earlier
    // run is granted during start-up and would otherwise be missed.
    shop.OnSuccessfulVirtualPurchase.Add(
        [this](const std::string& id, const std::string&) { succeeded_.push_back(id); });
    shop.OnFailedVirtualPurchase.Add([this] { ++failed_; });
    shop.OnCatalogConstructed.Add([this] { ++constructed_; });
    scene_ = services_test::MakeServicesScene(scene);
    if (!reachable) return PumpUntil([&] { return scene_.backend->IsLoaded(); }) && Settle();
    return PumpUntil([&] { return scene_.Loaded(); }) && Settle();
  }
  // Waits for 31 frames in a row without a pending call, about half a second of game time. One
  // idle frame is not enough, since the answer to one call may lead to the next a little later;
  // any new call sets the count back to 0. False means the pump ran into its limits first.
  bool Settle() {
    int quiet = 0;
    return PumpUntil([&] {
      quiet = game::BackendSession::Current().Client().pendingCalls() == 0 ? quiet + 1 : 0;
      return quiet > 30;
    });
  }
  // The balances as the backend has them.
  int Crystals() {
    // Asks the backend again before reading, so that a test sees what was really granted and not a
    // balance the game still holds. The switch must be up for this.
    scene_.backend->UpdateCurrencies();
    Settle();
    return game::CurrencyManager::GetInstance().Crystals();
  }
  int Gold() {
    scene_.backend->UpdateCurrencies();
    Settle();
    return game::CurrencyManager::GetInstance().Gold();
  }
  store::StoreBilling& Billing() { return game::PlatformServices::Current().Store(); }
  game::StoreManager& Shop() { return game::StoreManager::GetInstance(); }
  const game::StoreIteminfo& Pack(const std::string& id) {
    // The returned row lives in the shop's own list, so it is valid only until that list is
    // rebuilt. An unknown id fails the test and falls back to the first row, which needs a list
    // that is not empty.
    for (const auto& row : Shop().energyItems)
      if (row.catalogItem.itemId == id) return row;
    ADD_FAILURE() << "no row " << id;
    return Shop().energyItems.front();
  }
  std::string AnalyticsEvents() {
    // Read anew on each call. A file that does not exist yet reads as an empty string.
    std::ifstream in(persistent_ / "analytics" / "events.jsonl");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Busy() { return game::UIPlayfabLoadScreen::Instance().isActive(); }

  std::unique_ptr<backend::EmbeddedBackend> embedded_;
  std::shared_ptr<SwitchedTransport> switch_;
  services_test::ServicesScene scene_;
  // These three are never reset by Start, so they add up over all runs of one test. That is how a
  // sale granted after a restart can be shown to have succeeded exactly once.
  std::vector<std::string> succeeded_;
  int failed_ = 0;
  int constructed_ = 0;
};

TEST_F(StoreManagerTest, AFailedProductListLeavesTheShopUnbuilt) {
  // Start must still succeed: a store that cannot list its products does not hold up the loaders.
  ASSERT_TRUE(Start([](store::StoreBilling& b) { b.def().failProductRequests = true; }))
      << console_.Dump();
  EXPECT_TRUE(console_.Has("[Store] Item request failed: the store is not available"));
  // The backend's catalogue did arrive. Only the lists the shop builds for display stay empty, the
  // eggs included, and the event for a finished catalogue is not raised.
  EXPECT_FALSE(Shop().catalogItems.empty());
  EXPECT_TRUE(Shop().energyItems.empty());
  EXPECT_TRUE(Shop().goldItems.empty());
  EXPECT_TRUE(Shop().eggItems.empty());
  EXPECT_TRUE(Shop().packItems.empty());
  EXPECT_EQ(constructed_, 0);
}

TEST_F(StoreManagerTest, ACancelledOrFailedSaleGrantsNothing) {
  struct Case {
    const char* what;
    bool cancel;
    std::string error;
    const char* logged;
  };
  for (const Case& c :
       {Case{"cancelled", true, "", "[Store] Purchase canceled by user"},
        Case{"store error", false, "card declined", "[Store] Purchase error: card declined"}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Start()) << console_.Dump();
    const int before = Crystals();
    // Set only after the start-up, so the shop is built normally and just the sale itself goes
    // wrong.
    Billing().def().cancelPurchases = c.cancel;
    Billing().def().purchaseError = c.error;
    // Cleared so that the checks below see only what this sale logged.
    console_.lines.clear();
    Shop().StartRealPurchase(Pack("crystals_small"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(console_.Has(c.logged)) << console_.Dump();
    EXPECT_FALSE(console_.Has("Executing GrantStorePurchase")) << "nothing to grant";
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(succeeded_.empty());
    EXPECT_TRUE(Billing().Pending().empty());
    EXPECT_EQ(Crystals(), before);
  }
  // The analytics file lies in the persistent folder, so the second case's error can still be read
  // after the loop.
  EXPECT_NE(AnalyticsEvents().find("[Store] Purchase error: card declined"), std::string::npos);
}

TEST_F(StoreManagerTest, AnUnreachableBackendLeavesTheSalePendingUntilItIsGrantedOnce) {
  ASSERT_TRUE(Start()) << console_.Dump();
  const int before = Crystals();
  // Taken down only now, because the shop needs the backend and its catalogue to have a row to
  // sell.
  switch_->down = true;
  Shop().StartRealPurchase(Pack("crystals_small"));
  ASSERT_TRUE(PumpUntil([&] { return console_.Has("[Store] Purchase error: "); }))
      << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Busy());
  EXPECT_TRUE(succeeded_.empty());
  EXPECT_NE(AnalyticsEvents().find("[Store] Purchase error: "), std::string::npos);
  ASSERT_EQ(Billing().Pending().size(), 1u) << "paid for, not granted: kept at the store";
  // Noted now, since the pending list is empty once the sale is granted, and the id is needed to
  // find the sale in the store's record.
  const std::string transaction = Billing().Pending().front().transactionId;
  // Back up before the balance is read, or the refresh in Crystals would fail too and prove
  // nothing.
  switch_->down = false;
  EXPECT_EQ(Crystals(), before) << "nothing granted";

  // The game stops and starts again: the store reports the pending sale, the backend grants it.
  ASSERT_TRUE(Start()) << console_.Dump();
  // One small pack is worth 100 crystals, so a grant made twice would show as 200.
  EXPECT_EQ(Crystals(), before + 100);
  EXPECT_TRUE(Billing().Pending().empty());
  EXPECT_EQ(succeeded_, std::vector<std::string>{"crystals_small"});

  // The store reports the same sale once more (pending or not): granted once.
  ASSERT_TRUE(Billing().RedeliverLast());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Crystals(), before + 100);
  EXPECT_EQ(succeeded_.size(), 1u);
  EXPECT_TRUE(console_.Has("[Store] Purchase granted already: crystals_small"));
  std::ifstream purchases(Billing().purchasesFile());
  const std::string record((std::istreambuf_iterator<char>(purchases)),
                           std::istreambuf_iterator<char>());
  // The store's own file must mark this very transaction as finished. An empty pending list alone
  // would not show that the closing of the sale was recorded.
  EXPECT_NE(record.find(R"({"transactionId":")" + transaction + R"(","type":"finished"})"),
            std::string::npos)
      << record;
}

TEST_F(StoreManagerTest, OfflineAPendingSaleWaitsAndNoNewSaleStarts) {
  auto offlineSetting = [](game::PlayFabManager& m) { m.offlineLoad = true; };
  ASSERT_TRUE(Start({}, offlineSetting)) << console_.Dump();  // online: leaves the copies
  const int before = Crystals();
  // The sale is paid while the backend is away, which leaves one pending sale for the offline run
  // to find.
  switch_->down = true;
  Shop().StartRealPurchase(Pack("crystals_small"));
  ASSERT_TRUE(PumpUntil([&] { return console_.Has("[Store] Purchase error: "); }));
  ASSERT_EQ(Billing().Pending().size(), 1u);

  console_.lines.clear();
  ASSERT_TRUE(Start({}, offlineSetting, false)) << console_.Dump();
  ASSERT_TRUE(scene_.backend->IsOffline());
  ASSERT_FALSE(Shop().energyItems.empty()) << "the shop is built from the cached catalogue";
  EXPECT_TRUE(console_.Has("[Store] Purchase not granted yet (offline): ")) << console_.Dump();
  EXPECT_EQ(Billing().Pending().size(), 1u);
  // The purchase is turned away before the store takes any money, so the pending count stays at 1
  // and does not become 2.
  Shop().StartRealPurchase(Pack("crystals_small"));
  EXPECT_TRUE(
      console_.Has("[Store] User didn't have an internet connection. Reseting purchase data."));
  EXPECT_FALSE(Busy());
  EXPECT_EQ(Billing().Pending().size(), 1u) << "no sale offline";
  EXPECT_TRUE(succeeded_.empty());

  ASSERT_TRUE(Start({}, offlineSetting)) << console_.Dump();
  // Just 100 more: the sale paid in the first run is granted, and the attempt made offline has
  // left nothing to grant.
  EXPECT_EQ(Crystals(), before + 100);
  EXPECT_TRUE(Billing().Pending().empty());
  EXPECT_EQ(succeeded_.size(), 1u);
}

TEST_F(StoreManagerTest, ASecondDeliveryWhileOnlineGrantsOnce) {
  ASSERT_TRUE(Start()) << console_.Dump();
  const int before = Crystals();
  Shop().StartRealPurchase(Pack("crystals_large"));
  ASSERT_TRUE(Settle());
  // The same run that granted the sale hears of it again, so the guard against a second grant must
  // also work outside start-up. A large pack is 550 crystals; granted twice it would be 1100.
  ASSERT_TRUE(Billing().RedeliverLast());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Crystals(), before + 550);
  EXPECT_EQ(succeeded_, std::vector<std::string>{"crystals_large"});
  EXPECT_TRUE(Billing().Pending().empty());
}

TEST_F(StoreManagerTest, ACrystalPurchaseWithoutTheCrystalsFailsAndChangesNothing) {
  ASSERT_TRUE(Start()) << console_.Dump();
  const backend::protocol::CatalogItem* rare = nullptr;
  for (const auto& item : Shop().eggItems)
    if (item.itemId == "egg_rare") rare = &item;
  ASSERT_NE(rare, nullptr);
  const int price = static_cast<int>(rare->virtualCurrencyPrices.at("EC"));
  // The balance must cover one egg but not two. This check and the one before the second purchase
  // stop the test if the content's prices or starting balance no longer fit.
  ASSERT_GE(Crystals(), price);
  Shop().StartVirtualPurchase(*rare);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(succeeded_.size(), 1u);
  const int crystals = Crystals();
  // Gold is noted as well, because a failed purchase must leave both currencies alone.
  const int gold = Gold();
  ASSERT_LT(crystals, price) << "the second one cannot be paid";

  Shop().StartVirtualPurchase(*rare);
  // Waits for the failure event itself, so the checks below cannot run before the refusal has
  // arrived.
  ASSERT_TRUE(PumpUntil([&] { return failed_ > 0; })) << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(succeeded_.size(), 1u);
  EXPECT_EQ(Crystals(), crystals);
  EXPECT_EQ(Gold(), gold);
  EXPECT_FALSE(Busy());
  ASSERT_NE(game::ErrorHandlerObject::Instance().text(), nullptr);
  // Compared through the text key and not a fixed sentence, so the check holds whatever the
  // wording or language.
  EXPECT_EQ(game::ErrorHandlerObject::Instance().text()->text(),
            game::ErrorHandlerObject::Instance().LocalisedText("errors_no_crystals"));
  EXPECT_NE(AnalyticsEvents().find("[Store] OnVirtualPurchaseFailed: "), std::string::npos);
}

TEST_F(StoreManagerTest, AStoreEggTheBackendRefusesIsReportedAndRaisesNothing) {
  ASSERT_TRUE(Start()) << console_.Dump();
  ASSERT_FALSE(Shop().eggItems.empty());
  const int crystals = Crystals();
  game::MonsterData* hatched = nullptr;
  Shop().OnSuccessfulEggPurchase.Add([&](game::MonsterData* m) { hatched = m; });
  // No egg container was bought: the backend has no egg of this table to give.
  Shop().StartEggPurchase(Shop().eggItems.front().containerResultTables.front());
  // The refusal comes from the backend in a later frame, so the test waits for its log line before
  // checking that no monster was handed out and no crystals were taken.
  ASSERT_TRUE(PumpUntil([&] { return console_.Has("[BuyEggFromStore] Error: "); }))
      << console_.Dump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(hatched, nullptr);
  EXPECT_EQ(Crystals(), crystals);
  EXPECT_NE(AnalyticsEvents().find("[BuyEggFromStore] Error: "), std::string::npos);
}

}  // namespace
