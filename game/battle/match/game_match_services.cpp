/*
 * Connects a match to the backend, the loaded contents, the player list, the tutorial and
 * analytics. Loading has an order to keep: PrepareAssets fetches the assets, lets the player
 * discard opponent monsters and sends the remaining choice; FinishAssets then merges the final
 * answer into the same stored assets and sets up the contents that the arena, controllers, titans
 * and minions are taken from. Each step reports through a callback, where an empty string means
 * success and other text is the load error. Managers are looked up at every call, so an absent one
 * leads to an error, a null, a default value or no action.
 */
#include "game/battle/match/game_match_services.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/content/content_manager.h"
#include "game/battle/content/model_content.h"
#include "game/battle/match/game_contents.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/match/team_utils.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/titan.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/load_stage.h"
#include "game/screens/match/ui_discard_monsters.h"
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
  // An answer can be valid and still carry no response; it then has no error text of its own, so
  // the result reads for example "GetGameAssets: no answer".
  return std::string(call) + ": " + (answer.IsValid() ? std::string("no answer") : answer.Error());
}

// The opponent's entry of the match assets: the one that is not the local player's, as the
// discard panel finds it; the second entry when the ids do not tell.
const GetGameAssetsResult::PlayerAssets* OpponentEntry(const GetGameAssetsResult& assets,
                                                       const std::string& localId) {
  // With an empty local id every entry that has an id would count as the opponent's, and the first
  // could be the player's own, so the search is skipped. For entries A and B with local id A, the
  // loop returns B.
  if (!localId.empty())
    for (const auto& entry : assets.Assets)
      if (entry.PlayerID != localId) return &entry;
  // Null when the ids do not tell and there are fewer than two entries; callers must check.
  return assets.Assets.size() > 1 ? &assets.Assets[1] : nullptr;
}

class GameMatchServices final : public MatchServices {
 public:
  // Pending callbacks hold their own share of this flag, so they can read it after the object is
  // gone and return before touching any member.
  ~GameMatchServices() override { *alive_ = false; }

  // Returns copies, so the list stays usable whatever the relay's player list does later; empty
  // without a relay manager.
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

  // Points into the title manager's data, which keeps ownership; null while there is no data.
  const BattleParams* TitleBattleParams() override {
    const TitleData* data = TitleManager::GetInstance().Data();
    return data ? &data->BattleParams : nullptr;
  }

  // `done` passes through the whole chain: assets answer, discard panel, final choice, backend
  // reply. It runs once the last reply is in, or at the first step that fails. If the services go
  // before the assets answer or the panel's choice arrives, it is not called.
  void PrepareAssets(const std::vector<std::string>& playerIds, Done done) override {
    PlayFabManager* backend = PlayFabManager::GetInstance();
    if (!backend) return done("The match has no backend connection");
    GetGameAssetsQuery query;
    query.players = playerIds;
    backend->CallCloudScript(std::move(query),
                             [this, alive = alive_, done](const GetGameAssetsResult& answer) {
                               // Must come before any use of `this`, which the lambda holds as a
                               // plain pointer.
                               if (!*alive) return;
                               if (!answer.HasValidResponse())
                                 return done(AnswerError("GetGameAssets", answer));
                               assets_ = answer;
                               ShowDiscardPanel(done);
                             });
  }

  // The player removes two of the opponent's monsters on the discard panel; the monsters left
  // are the final choice sent to the backend.
  void ShowDiscardPanel(const Done& done) {
    // The members hold one panel and one token, so an earlier panel is closed before they are
    // overwritten.
    CloseDiscardPanel();
    engine::GameObject* canvas = engine::GameObject::Find("UI/UI Canvas");
    engine::GameObject* source = engine::Resources::Load(UIDiscardMonsters::TemplateName);
    engine::GameObject* clone =
        canvas && source ? engine::Instantiate(source, canvas->transform(), false) : nullptr;
    UIDiscardMonsters* panel = clone ? clone->GetComponent<UIDiscardMonsters>() : nullptr;
    if (!panel) {
      // A clone lacking the panel component would otherwise stay under the canvas with nothing
      // holding a reference to it.
      if (clone) engine::Object::Destroy(clone);
      return done(std::string("The discard panel ") + UIDiscardMonsters::TemplateName +
                  " cannot be shown under UI/UI Canvas");
    }
    panel_ = engine::Ref<UIDiscardMonsters>(panel);
    clone->SetActive(true);
    panelToken_ =
        panel->OnDiscardReady.Add([this, alive = alive_, done](const GetGameAssetsResult& chosen) {
          if (!*alive) return;
          // Unsubscribing makes the choice count once, so a repeated event from the panel does not
          // send a second final choice.
          if (UIDiscardMonsters* p = panel_.Get()) p->OnDiscardReady.Remove(panelToken_);
          // From here CloseDiscardPanel no longer destroys this panel.
          panel_ = {};
          assets_ = chosen;
          SendFinalChoice(done);
        });
    // Called after the handler is added, so a choice raised during Init would still be received.
    panel->Init(assets_, LocalPlayerId());
  }

  void SendFinalChoice(const Done& done) {
    SetFinalOpponentMonstersQuery final;
    // Without an opponent entry the query still goes out, with an empty monster list.
    if (const auto* opponent = OpponentEntry(assets_, LocalPlayerId()))
      for (const auto& m : opponent->Monsters) final.monsters.push_back(m.Code);
    PlayFabManager* backend = PlayFabManager::GetInstance();
    if (!backend) return done("The match has no backend connection");
    // The load goes on to the barrier whatever the answer.
    backend->CallCloudScript(std::move(final), [done](const CloudScriptResult&) { done(""); });
  }

  // A panel still open when the match goes (a failed load, an unload) goes with it.
  void CloseDiscardPanel() {
    if (UIDiscardMonsters* panel = panel_.Get()) {
      panel->OnDiscardReady.Remove(panelToken_);
      engine::Object::Destroy(panel->gameObject());
    }
    panel_ = {};
  }

  // The relay's local player comes first, then the backend's id. The result may be empty, in which
  // case OpponentEntry falls back to the second entry.
  std::string LocalPlayerId() {
    for (const GamePlayer& p : Players())
      if (p.IsLocal() && !p.ID().empty()) return p.ID();
    PlayFabManager* backend = PlayFabManager::GetInstance();
    return backend ? backend->PlayerID() : std::string();
  }

  // Needs the assets left by PrepareAssets, since the final answer is merged into them and not
  // used alone.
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
                               // The merge comes first because InitGameContents reads the merged
                               // assets; a failure in either step ends the load with the text it
                               // left in `error`.
                               if (!MergeFinalAssets(assets_, answer, error)) return done(error);
                               ContentManager* catalogue = ContentManager::GetInstance();
                               if (!catalogue) return done("The match has no content catalogue");
                               if (!catalogue->InitGameContents(assets_, Players(), error))
                                 return done(error);
                               done("");
                             });
  }

  // Without contents `failed` is called at once and the stage is left untouched; otherwise both
  // are handed on to the contents.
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
    // Keeps the promise that a null result comes with a reason, without overwriting a more exact
    // one from Create.
    if (!logic && error.empty()) error = "No arena rules serve the arena " + arena->Name();
    return logic;
  }

  std::vector<MonsterControllerData> MonsterControllers(Team team) override {
    std::vector<MonsterControllerData> out;
    GameContents* contents = Contents();
    PlayerGameContents* player = contents ? contents->GetPlayerContents(team) : nullptr;
    if (!player) return out;
    // Iterates by value: the model and the monster data are filled into the copy, leaving the
    // contents' own entries unchanged.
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
    // The level from the match contents is written to the team's titan profile before the titan is
    // instantiated.
    data->Profile.UpdateLevel(titan.Level);
    titan.Model->Instantiate(manager->Arena()->GetLocator<TitanLocator>(team), syncId);
  }

  // One minion at each of the team's spawn points that spawn minions, Left, Center, Right, with
  // the ids in that order.
  void SpawnMinionWave(Team team, const std::vector<int>& syncIds) override {
    MinionModel* model = TeamMinionModel(team);
    GameManager* manager = GameManager::GetInstance();
    if (!model || !manager || !manager->Arena()) return;
    std::size_t next = 0;
    for (auto side : {SpawnLocator::SpawnSide::Left, SpawnLocator::SpawnSide::Center,
                      SpawnLocator::SpawnSide::Right}) {
      SpawnLocator* point = manager->Arena()->GetSpawnLocator(side, team);
      // A skipped point uses up no id. With ids 7 and 8 and a Center that spawns no minions, Left
      // gets 7 and Right gets 8. When the ids run out, the remaining points stay empty.
      if (!point || !point->CanSpawnMinion() || next >= syncIds.size()) continue;
      model->Instantiate(point, syncIds[next++]);
    }
  }

  Minion* SpawnMinion(Team team, SpawnLocator* point, int syncId) override {
    MinionModel* model = TeamMinionModel(team);
    if (!model) {
      GameDebug::LogWarning(GameDebug::Tag::Battle,
                            "No minion model for team " + std::string(TeamUtils::Name(team)));
      return nullptr;
    }
    return model->Instantiate(point, syncId);
  }

  void UnloadContents() override {
    CloseDiscardPanel();
    if (ContentManager* catalogue = ContentManager::GetInstance()) catalogue->UnloadContents();
  }

  // Without a backend `done` runs inside this call with an error answer, so callers must be ready
  // for it before they return.
  void SetGameResult(const SetGameResultQuery& query,
                     std::function<void(const CloudScriptResult&)> done) override {
    PlayFabManager* backend = PlayFabManager::GetInstance();
    if (!backend)
      return done(CloudScriptResult::BuildError<CloudScriptResult>("no backend connection"));
    // The caller's query is const, so a copy is made for the call to take over.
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

  // Reports END when there is no tutorial manager.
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
  // Null both without a catalogue and when the catalogue has no match contents; fetched anew each
  // time, so no pointer is kept across an unload.
  static GameContents* Contents() {
    ContentManager* catalogue = ContentManager::GetInstance();
    return catalogue ? catalogue->GetGameContents() : nullptr;
  }
  static MinionModel* TeamMinionModel(Team team) {
    GameContents* contents = Contents();
    PlayerGameContents* player = contents ? contents->GetPlayerContents(team) : nullptr;
    return player ? player->Minion() : nullptr;
  }

  // Written in turn by the assets answer, the panel's choice and the final merge. UnloadContents
  // leaves it as it is; the next assets answer replaces it.
  GetGameAssetsResult assets_;
  engine::Ref<UIDiscardMonsters> panel_;
  // Belongs to the panel in panel_ and means nothing once that reference is cleared.
  engine::EventToken panelToken_ = 0;
  // Backend answers may arrive after the match controller (and these services) went.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<MatchServices> MakeGameMatchServices() {
  return std::make_unique<GameMatchServices>();
}

}  // namespace game
