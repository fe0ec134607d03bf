/*
 * Turns the backend's answers about a match into loadable contents. MergeFinalAssets narrows the
 * armies of the first answer to the final choices, GameContents::Create resolves the names through
 * the catalogue, and Load brings in what is not loaded yet. Load and LoadNext form a chain: the
 * completion event of one content starts the next, with loaded_ as the index. Broken input is
 * reported through an error text, so a caller has to check the result before going on.
 */
#include "game/battle/match/game_contents.h"

#include <algorithm>
#include <set>

#include "game/battle/content/arena_scene.h"
#include "game/battle/content/content_manager.h"
#include "game/battle/content/model_content.h"
#include "game/battle/match/team_utils.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/load_stage.h"

namespace game {

std::string TitanKind(const std::string& titanName) {
  std::string kind = titanName;
  const std::string prefix = GameContents::TITAN_PREFIX;
  // The search starts over after a removal, so repeated prefixes go too, wherever they stand:
  // "titan_titan_forest" also gives "forest".
  for (std::size_t at = kind.find(prefix); at != std::string::npos; at = kind.find(prefix))
    kind.erase(at, prefix.size());
  return kind;
}

bool MergeFinalAssets(GetGameAssetsResult& assets, const GetfinalGameAssetsResult& final,
                      std::string& error) {
  const std::size_t n = assets.Assets.size();
  if (final.Assets.size() != n) {
    error = "The final match assets hold " + std::to_string(final.Assets.size()) + " lists for " +
            std::to_string(n) + " players";
    return false;
  }
  // The new lists are gathered apart and moved in after the last check, which leaves the assets
  // untouched on failure. The lookups also need the old lists while the loop runs.
  std::vector<std::vector<GetGameAssetsResult::PlayerAssets::MonsterInfo>> merged(n);
  for (std::size_t i = 0; i < n; ++i) {
    // With two players, final list 0 belongs to entry 1 and final list 1 to entry 0.
    auto& entry = assets.Assets[n - 1 - i];
    std::set<std::string> seen;
    for (const std::string& code : final.Assets[i].Monsters) {
      auto it = std::find_if(entry.Monsters.begin(), entry.Monsters.end(),
                             [&](const auto& m) { return m.Code == code; });
      if (it == entry.Monsters.end()) {
        error = "The final match assets name the monster \"" + code +
                "\", which the army of player \"" + entry.PlayerID + "\" does not hold";
        return false;
      }
      if (!seen.insert(code).second) {
        error = "The final match assets name the monster \"" + code + "\" twice for player \"" +
                entry.PlayerID + "\"";
        return false;
      }
      merged[n - 1 - i].push_back(*it);
    }
  }
  for (std::size_t i = 0; i < n; ++i) assets.Assets[i].Monsters = std::move(merged[i]);
  return true;
}

std::vector<Content*> PlayerGameContents::Contents() const {
  std::vector<Content*> out;
  for (const MonsterControllerData& m : monsters_) out.push_back(m.content);
  out.push_back(titan_.Model);
  out.push_back(minion_);
  return out;
}

std::unique_ptr<GameContents> GameContents::Create(const GetGameAssetsResult& assets,
                                                   const std::vector<GamePlayer>& players,
                                                   const ContentManager& catalogue,
                                                   std::string& error) {
  std::unique_ptr<GameContents> contents(new GameContents());
  auto missing = [&](const char* kind, const std::string& name) {
    error = "The match assets name the " + std::string(kind) + " \"" + name +
            "\", which is not in the content catalogue";
    return nullptr;
  };
  contents->arena_ = catalogue.GetContent<ArenaScene>(assets.Arena);
  if (!contents->arena_) return missing("arena", assets.Arena);
  for (const auto& entry : assets.Assets) {
    // An entry whose id no match player carries stays Red. Two entries that end up on one team are
    // caught by the count check below, before one could replace the other.
    Team team = Team::Red;
    for (const GamePlayer& p : players)
      if (p.ID() == entry.PlayerID) team = p.Team();
    if (contents->playerContents_.count(team)) {
      error = std::string("The match assets hold two entries for team ") + TeamUtils::Name(team);
      return nullptr;
    }
    if (!entry.Titan) {
      error = "The match assets give player \"" + entry.PlayerID + "\" no titan";
      return nullptr;
    }
    const std::string kind = TitanKind(entry.Titan->Name);
    auto bySlot = entry.Monsters;
    std::stable_sort(bySlot.begin(), bySlot.end(),
                     [](const auto& a, const auto& b) { return a.SlotIndex < b.SlotIndex; });
    // Cutting after the sort keeps the lowest slots: slots 4, 1, 3, 2 are sorted to 1, 2, 3, 4 and
    // the last is dropped.
    if (bySlot.size() > MAX_MONSTERS) bySlot.resize(MAX_MONSTERS);
    std::vector<MonsterControllerData> monsters;
    for (const auto& info : bySlot) {
      auto* model = catalogue.GetContent<MonsterModel>(info.Code);
      if (!model) return missing("monster", info.Code);
      MonsterControllerData data;
      data.team = team;
      data.code = info.Code;
      data.level = info.Level;
      data.content = model;
      monsters.push_back(std::move(data));
    }
    // Titan and minion share the kind as their name and are told apart by the content type asked
    // for.
    auto* titan = catalogue.GetContent<TitanModel>(kind);
    if (!titan) return missing("titan", kind);
    auto* minion = catalogue.GetContent<MinionModel>(kind);
    if (!minion) return missing("minion", kind);
    contents->playerContents_[team] = std::make_unique<PlayerGameContents>(
        TitanGameData(titan, entry.Titan->Level), minion, std::move(monsters));
  }
  return contents;
}

PlayerGameContents* GameContents::GetPlayerContents(Team team) const {
  auto it = playerContents_.find(team);
  if (it != playerContents_.end()) return it->second.get();
  GameDebug::LogWarning(GameDebug::Tag::General, "There are no Game Contents for team {0}",
                        TeamUtils::Name(team));
  return nullptr;
}

std::vector<Content*> GameContents::Contents() const {
  std::vector<Content*> out;
  // Both teams may use the same model; keeping its first occurrence stops Load from queuing it
  // twice.
  auto add = [&](Content* c) {
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  add(arena_);
  for (const auto& [team, player] : playerContents_)
    for (Content* c : player->Contents()) add(c);
  return out;
}

void GameContents::Load(LoadStage& stage, Failed failed) {
  loadStage_ = &stage;
  failed_ = std::move(failed);
  // List and index restart together, so Load can run again with whatever is still not loaded.
  loadContents_.clear();
  loaded_ = 0;
  for (Content* c : Contents())
    if (!c->IsLoaded()) loadContents_.push_back(c);
  if (loadContents_.empty()) return stage.Complete();
  stage.SetItems(static_cast<int>(loadContents_.size()));
  LoadNext();
}

void GameContents::LoadNext() {
  if (loaded_ >= loadContents_.size()) return;
  Content* next = loadContents_[loaded_];
  LoadStage* stage = loadStage_;
  // The completion handler must remove itself, but its token exists only once Add has returned;
  // the shared pair lets the handler read it later.
  auto tokens = std::make_shared<std::pair<engine::EventToken, engine::EventToken>>();
  // Progress stops at 0.99 so that a content counts as done through Advance, after IsLoaded has
  // confirmed it.
  tokens->first = next->OnLoadProgress().Add(
      [stage](ILoader*, float progress) { stage->SetItemProgress(std::min(progress, 0.99f)); });
  tokens->second =
      next->OnLoadCompleted().Add([this, alive = alive_, stage, tokens, next](ILoader*) {
        next->OnLoadProgress().Remove(tokens->first);
        next->OnLoadCompleted().Remove(tokens->second);
        // The content can outlive this object, so its handlers come off first, through captured
        // copies, and members are touched only after this check.
        if (!*alive) return;
        if (!next->IsLoaded()) {
          if (failed_)
            failed_("The match content " + next->AssetKey() + " could not be loaded" +
                    (next->LoadFailure().empty() ? "" : ": " + next->LoadFailure()));
          return;
        }
        ++loaded_;
        stage->Advance();
        LoadNext();
      });
  // Called last, with both handlers in place, so a load that completes inside the call is noticed
  // too.
  next->Load();
}

}  // namespace game
