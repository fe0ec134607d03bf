#include "game/battle/match/game_match_services.h"

#include <algorithm>
#include <random>

#include "game/battle/arena/arena_logic.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/content/content_manager.h"
#include "game/battle/content/model_content.h"
#include "game/battle/match/game_contents.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/units/titan.h"
#include "game/foundation/load_stage.h"
#include "game/services/analytics_manager.h"
#include "game/services/monster_manager.h"
#include "game/services/player_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/titan_manager.h"
#include "game/services/title_manager.h"

namespace game {

namespace {

// The load error of a call whose answer holds nothing to load from.
template <class Answer>
std::string AnswerError(const char* call, const Answer& answer) {
  return std::string(call) + ": " + (answer.IsValid() ? std::string("no answer") : answer.Error());
}

// The discard step without its panel: two different monsters of the opponent's slots 1 to 4,
// drawn as the panel draws them when its time runs out.
void DiscardAtRandom(GetGameAssetsResult& assets) {
  if (assets.Assets.size() < 2) return;
  auto& monsters = assets.Assets[1].Monsters;
  std::vector<std::string> candidates;
  for (const auto& m : monsters)
    if (m.SlotIndex != "0") candidates.push_back(m.Code);
  static std::mt19937 random{std::random_device{}()};
  for (int i = 0; i < 2 && !candidates.empty(); ++i) {
    std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
    const std::size_t at = pick(random);
    const std::string code = candidates[at];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    auto it = std::find_if(monsters.begin(), monsters.end(),
                           [&](const auto& m) { return m.Code == code; });
    if (it != monsters.end()) monsters.erase(it);
  }
}

class GameMatchServices final : public MatchServices {
 public:
  ~GameMatchServices() override { *alive_ = false; }

  std::vector<GamePlayer> Players() override {
    std::vector<GamePlayer> out;
    if (PhotonManager* photon = PhotonManager::GetInstance())
      for (const GamePlayer* p : photon->Players()) out.push_back(*p);
    return out;
  }

  const GamePlayer* GetPlayerByActorID(int actorId) override {
    PhotonManager* photon = PhotonManager::GetInstance();
    return photon ? photon->GetPlayerByActorID(actorId) : nullptr;
  }

  const BattleParams* TitleBattleParams() override {
    const TitleData* data = TitleManager::GetInstance().Data();
    return data ? &data->BattleParams : nullptr;
  }

  void PrepareAssets(const std::vector<std::string>& playerIds, Done done) override {
    PlayFabManager* backend = PlayFabManager::GetInstance();
    if (!backend) return done("The match has no backend connection");
    GetGameAssetsQuery query;
    query.players = playerIds;
    backend->CallCloudScript(
        std::move(query), [this, alive = alive_, done](const GetGameAssetsResult& answer) {
          if (!*alive) return;
          if (!answer.HasValidResponse()) return done(AnswerError("GetGameAssets", answer));
          assets_ = answer;
          DiscardAtRandom(assets_);
          SetFinalOpponentMonstersQuery final;
          if (assets_.Assets.size() > 1)
            for (const auto& m : assets_.Assets[1].Monsters) final.monsters.push_back(m.Code);
          // The load goes on to the barrier whatever the answer.
          PlayFabManager::GetInstance()->CallCloudScript(
              std::move(final), [done](const CloudScriptResult&) { done(""); });
        });
  }

  void FinishAssets(const std::vector<std::string>& playerIds, Done done) override {
    PlayFabManager* backend = PlayFabManager::GetInstance();
    if (!backend) return done("The match has no backend connection");
    GetFinalGameAssetsQuery query;
    query.players = playerIds;
    backend->CallCloudScript(std::move(query),
                             [this, alive = alive_, done](const GetfinalGameAssetsResult& answer) {
                               if (!*alive) return;
                               if (!answer.HasValidResponse())
                                 return done(AnswerError("GetFinalGameAssets", answer));
                               std::string error;
                               if (!MergeFinalAssets(assets_, answer, error)) return done(error);
                               ContentManager* catalogue = ContentManager::GetInstance();
                               if (!catalogue) return done("The match has no content catalogue");
                               if (!catalogue->InitGameContents(assets_, Players(), error))
                                 return done(error);
                               done("");
                             });
  }

  void LoadContents(LoadStage& stage, Done failed) override {
    GameContents* contents = Contents();
    if (!contents) return failed("The match has no contents");
    contents->Load(stage, std::move(failed));
  }

  ArenaLogic* CreateArena(GameManager& manager, std::string& error) override {
    GameContents* contents = Contents();
    ArenaScene* arena = contents ? contents->Arena() : nullptr;
    if (!arena || !arena->IsLoaded()) {
      error = "The match's arena is not loaded";
      return nullptr;
    }
    ArenaLogic* logic = ArenaLogic::Create(*arena, manager.gameObject(), &error);
    if (!logic && error.empty()) error = "No arena rules serve the arena " + arena->Name();
    return logic;
  }

  std::vector<MonsterControllerData> MonsterControllers(Team team) override {
    std::vector<MonsterControllerData> out;
    GameContents* contents = Contents();
    PlayerGameContents* player = contents ? contents->GetPlayerContents(team) : nullptr;
    if (!player) return out;
    for (MonsterControllerData data : player->Monsters()) {
      if (data.content) data.model = engine::Ref<engine::GameObject>(data.content->ModelSource());
      data.data = MonsterManager::GetInstance().GetMonster(team, data.code);
      out.push_back(std::move(data));
    }
    return out;
  }

  void CreateTitan(Team team, int syncId) override {
    GameContents* contents = Contents();
    PlayerGameContents* player = contents ? contents->GetPlayerContents(team) : nullptr;
    GameManager* manager = GameManager::GetInstance();
    if (!player || !player->Titan().Model || !manager || !manager->Arena()) return;
    const TitanGameData& titan = player->Titan();
    TitanData* data = TitanManager::GetInstance().GetTitan(team, titan.Model->Name());
    if (!data) return;  // logged by the lookup
    data->Profile.UpdateLevel(titan.Level);
    titan.Model->Instantiate(manager->Arena()->GetLocator<TitanLocator>(team), syncId);
  }

  // One minion at each of the team's spawn points that spawn minions, Left, Center, Right, with
  // the ids in that order.
  void SpawnMinionWave(Team team, const std::vector<int>& syncIds) override {
    GameContents* contents = Contents();
    PlayerGameContents* player = contents ? contents->GetPlayerContents(team) : nullptr;
    GameManager* manager = GameManager::GetInstance();
    if (!player || !player->Minion() || !manager || !manager->Arena()) return;
    std::size_t next = 0;
    for (auto side : {SpawnLocator::SpawnSide::Left, SpawnLocator::SpawnSide::Center,
                      SpawnLocator::SpawnSide::Right}) {
      SpawnLocator* point = manager->Arena()->GetSpawnLocator(side, team);
      if (!point || !point->CanSpawnMinion() || next >= syncIds.size()) continue;
      player->Minion()->Instantiate(point, syncIds[next++]);
    }
  }

  void UnloadContents() override {
    if (ContentManager* catalogue = ContentManager::GetInstance()) catalogue->UnloadContents();
  }

  void SetGameResult(const SetGameResultQuery& query,
                     std::function<void(const CloudScriptResult&)> done) override {
    PlayFabManager* backend = PlayFabManager::GetInstance();
    if (!backend)
      return done(CloudScriptResult::BuildError<CloudScriptResult>("no backend connection"));
    backend->CallCloudScript(SetGameResultQuery(query), std::move(done), true, false);
  }

  void CalculateRewards(std::function<void(const CalculateRewardResult&)> done) override {
    PlayFabManager* backend = PlayFabManager::GetInstance();
    if (!backend)
      return done(CloudScriptResult::BuildError<CalculateRewardResult>("no backend connection"));
    backend->CallCloudScript(CalculateRewardsQuery(), std::move(done), true, true);
  }

  bool IsBot() override {
    PhotonManager* photon = PhotonManager::GetInstance();
    return photon && photon->isBot;
  }

  int LeaguePoints() override {
    return PlayerManager::GetInstance().GetStatistic(PlayerManager::Statistics::LeaguePoints);
  }

  TutorialSteps::STEP TutorialStep() override {
    TutorialManager* tutorial = TutorialManager::GetInstance();
    return tutorial ? tutorial->TutorialStep : TutorialSteps::STEP::END;
  }
  void StartTutorialStep(TutorialSteps::STEP step) override {
    if (TutorialManager* tutorial = TutorialManager::GetInstance())
      tutorial->StartTutorialStep(step);
  }
  void CompleteTutorialStep(TutorialSteps::STEP step) override {
    if (TutorialManager* tutorial = TutorialManager::GetInstance())
      tutorial->CompleteTutorialStep(step);
  }
  void AnalyticsEvent(const std::string& name, float value) override {
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance())
      analytics->Event(name, value);
  }
  void UsedMonsterEvent(const std::string& code) override {
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance())
      analytics->UsedMonsterEvent(code);
  }

 private:
  static GameContents* Contents() {
    ContentManager* catalogue = ContentManager::GetInstance();
    return catalogue ? catalogue->GetGameContents() : nullptr;
  }

  GetGameAssetsResult assets_;
  // Backend answers may arrive after the match controller (and these services) went.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<MatchServices> MakeGameMatchServices() {
  return std::make_unique<GameMatchServices>();
}

}  // namespace game
