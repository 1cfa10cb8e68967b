#include "state_json.h"

#include <string>

#include "controller/controller.h"
#include "controls/ctrl_list.h"
#include "controls/vcheckbox.h"
#include "controls/vcustom_textbox.h"
#include "controls/vscrollbar.h"
#include "controls/vdesktop.h"
#include "controls/vedit.h"
#include "controls/vpanel.h"
#include "controls/vspin_edit.h"
#include "engine/character.h"
#include "engine/tarvel_engine.h"
#include "engine/terrain.h"
#include "game/custom_game.h"
#include "game/tarvel3.h"
#include "lists/text_list.h"
#include "music/midplay.h"
#include "music/playlist.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/game_folders.h"
#include "platform/core/heap_usage.h"
#include "platform/core/strings.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "platform/system/form.h"
#include "rules/reach.h"
#include "rules/sight.h"
#include "saves/save_slots.h"

namespace tarvel {

namespace {

using json = nlohmann::ordered_json;

// The JSON library by default throws when it dumps a string that is not valid UTF-8, so text held
// in Windows-1250 has to pass through here before it is stored.
std::string Utf8(const std::string& s) { return Win1250ToUtf8(s); }

// The array holds four edges, not a size: a rectangle from (10, 20) to (110, 50) gives [10, 20,
// 110, 50], not a width of 100 and a height of 30.
json RectJson(const TRect& r) { return json::array({r.Left, r.Top, r.Right, r.Bottom}); }

// "WINDOW/CONTROL", "WINDOW", "Desktop" or null.
json ControlPath(const TController& controller, const TVControl* control) {
  if (control == nullptr) return nullptr;
  if (control == controller.Desktop()) return "Desktop";
  const TVWinControl* window = control->Window();
  // Keeps the desktop out of the path: a control whose window is the desktop, or that has none, is
  // given by its bare name.
  if (window == nullptr || window == controller.Desktop()) return Utf8(control->Name());
  return Utf8(window->Name() + "/" + control->Name());
}

void PutBounds(json& j, const TVControl& control) {
  j["visible"] = control.Visible();
  j["enabled"] = control.Enabled();
  j["left"] = control.Left();
  j["top"] = control.Top();
  j["width"] = control.Width();
  j["height"] = control.Height();
  j["screenRect"] = RectJson(control.GetScreenRect());
}

// The casts are separate tests, not an else chain, so a control that matches several of the types
// gets the key of each. A pointer cast that does not match yields null and its key is left out, so
// readers must not expect these keys on every control.
json ControlJson(const TVControl& control) {
  json j;
  j["name"] = Utf8(control.Name());
  j["class"] = control.ClassName();
  PutBounds(j, control);
  if (const auto* panel = dynamic_cast<const TVPanel*>(&control)) j["caption"] = Utf8(panel->Caption());
  if (const auto* box = dynamic_cast<const TVCheckBox*>(&control)) j["checked"] = box->Checked();
  if (const auto* edit = dynamic_cast<const TVEdit*>(&control)) j["text"] = Utf8(edit->Text());
  if (const auto* spin = dynamic_cast<const TVSpinEdit*>(&control)) j["value"] = spin->Value();
  if (const auto* graph = dynamic_cast<const TVGraphControl*>(&control)) j["color"] = graph->Color();
  if (const auto* box = dynamic_cast<const TVCustomTextBox*>(&control)) {
    // Horizontal position first, then vertical.
    j["scroll"] = json::array({box->HorzScrollBar()->Position(), box->VertScrollBar()->Position()});
  }
  if (const auto* bar = dynamic_cast<const TVScrollBar*>(&control)) j["position"] = bar->Position();
  return j;
}

// A window is described like any control and then gets its client rectangle and its controls. The
// listing goes one level deep: a control that holds others is listed without them.
json WindowsJson(const TController& controller) {
  json windows = json::array();
  const TWinList* list = controller.WindowList();
  for (int i = 0; i < list->Count(); ++i) {
    const TVWinControl* window = list->Items(i);
    json w = ControlJson(*window);
    w["clientScreenRect"] = RectJson(window->ClientScreenRect());
    json controls = json::array();
    const TCtrlList* items = window->Controls();
    for (int c = 0; c < items->Count(); ++c) controls.push_back(ControlJson(*items->Items(c)));
    w["controls"] = std::move(controls);
    windows.push_back(std::move(w));
  }
  return windows;
}

// The save files present in the saves folder, by slot.
json SavesJson() {
  json saves = json::array();
  for (const saves::SlotListing& listing : saves::ListSaves(SavesFolder())) {
    json names = json::array();
    for (const std::string& name : listing.summary.players) names.push_back(Utf8(name));
    saves.push_back({{"slot", listing.slot},
                     {"day", listing.damaged ? json(nullptr) : json(listing.summary.day)},
                     {"players", std::move(names)},
                     {"when", listing.damaged ? json(nullptr) : json(listing.summary.when)},
                     {"damaged", listing.damaged}});
  }
  return saves;
}

json GameJson(const TTarvel3& game) {
  json players = json::array();
  for (const TPlayerInfo& p : game.Players) {
    players.push_back({{"name", Utf8(p.Name)}, {"color", p.Color}, {"human", p.Human}, {"random", p.Random}});
  }
  return {{"playerCount", game.PlayerCount},
          {"campaign", game.Campaign},
          {"editPlayer", game.EditPlayer},
          {"players", std::move(players)},
          {"saves", SavesJson()}};
}

json NameOf(const TGraphObj* object) {
  if (object == nullptr) return nullptr;
  return Utf8(object->Name);
}

// One letter a cell: G grass, D dirt, R rocky sand; one string a row.
json TerrainJson(const TTarvelEngine& engine) {
  json rows = json::array();
  for (int y = 0; y < engine.MapHeight; ++y) {
    std::string row;
    for (int x = 0; x < engine.MapWidth; ++x) {
      const TTerrain* terrain = engine.TerrainAt(x, y);
      const std::string name = terrain != nullptr ? terrain->Name : std::string();
      row += SameText(name, "DIRT") ? 'D' : SameText(name, "ROCKYSAND") ? 'R' : 'G';
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

json ObjectsJson(const TTarvelEngine& engine) {
  json objects = json::array();
  for (int i = 0; i < engine.MapObjects.Count(); ++i) {
    if (const auto* object = engine.MapObjects.ItemAs<TGraphObj>(i)) {
      objects.push_back({{"name", Utf8(object->Name)}, {"x", object->X}, {"y", object->Y}});
    }
  }
  return objects;
}

// The custom game's own fields: the rules' state is the truth, the shown objects follow it.
void PutCustomGame(json& j, TCustomGame& custom) {
  const rules::GameState& state = custom.State();
  j["rules"] = "custom";
  j["seed"] = state.seed;
  j["mapWidth"] = state.width;
  j["mapHeight"] = state.height;
  j["day"] = state.day;
  j["turn"] = state.turn;
  j["winner"] = state.winner ? json(*state.winner) : json(nullptr);
  const std::optional<int> selected = custom.SelectedId();
  j["selectedId"] = selected ? json(*selected) : json(nullptr);
  j["animating"] = custom.Animating();
  j["notice"] = custom.Notice().empty() ? json(nullptr) : json(Utf8(custom.Notice()));
  json players = json::array();
  for (size_t seat = 0; seat < state.players.size(); ++seat) {
    const rules::Player& p = state.players[seat];
    players.push_back({{"index", seat}, {"name", Utf8(p.name)}, {"hero", rules::kHeroPictures[seat]}, {"color", p.color},
                       {"human", p.human}, {"defeated", p.defeated}});
  }
  j["players"] = std::move(players);
  json units = json::array();
  for (const rules::Unit& u : state.units) {
    const std::string picture = rules::UnitPicture(u);
    json unit = {{"id", u.id}, {"name", picture}, {"x", u.cell.x}, {"y", u.cell.y},
                 {"owner", rules::kHeroPictures[static_cast<size_t>(u.player)]}, {"player", u.player},
                 {"hp", u.hp}, {"maxHp", u.maxHp}, {"mana", u.mana}, {"maxMana", u.maxMana},
                 {"mp", u.mp}, {"maxMp", u.maxMp}, {"frozen", u.frozen}};
    if (u.kind == rules::UnitKind::Hero) unit["castThisTurn"] = u.castThisTurn;
    units.push_back(std::move(unit));
  }
  j["units"] = std::move(units);
  json reach = json::array();
  for (const rules::ReachCell& cell : custom.SelectedReach().Cells()) {
    reach.push_back(json::array({cell.cell.x, cell.cell.y, cell.cost}));
  }
  j["reach"] = std::move(reach);
  j["targets"] = custom.SelectedTargets();
  j["spellTargets"] = custom.SpellTargets();
  j["spell"] = custom.ChosenSpell() ? json(rules::Numbers(*custom.ChosenSpell()).picture) : json(nullptr);
  json effects = json::array();
  for (const TCustomGame::TEffect& effect : custom.Effects()) {
    effects.push_back({{"name", Utf8(effect.shown->Name)}, {"x", effect.shown->X}, {"y", effect.shown->Y}});
  }
  j["effects"] = std::move(effects);
  if (state.fog && static_cast<size_t>(state.turn) < state.players.size()) {
    const std::vector<uint8_t> sight = rules::SightOf(state, state.turn);
    json rows = json::array();
    for (int y = 0; y < state.height; ++y) {
      std::string row;
      for (int x = 0; x < state.width; ++x) row += static_cast<char>('0' + sight[static_cast<size_t>(y * state.width + x)]);
      rows.push_back(std::move(row));
    }
    j["sight"] = std::move(rows);
  }
}

json EngineJson(TTarvel3& game) {
  const TTarvelEngine* engine = game.Engine;
  json j = {{"loaded", false}, {"viewLeft", 0}, {"viewTop", 0}, {"selected", nullptr},
            {"currentPlayer", nullptr}, {"units", json::array()}};
  if (engine == nullptr) return j;
  j["loaded"] = engine->Loaded;
  j["viewLeft"] = engine->ViewLeft;
  j["viewTop"] = engine->ViewTop;
  j["selected"] = NameOf(engine->Selected);
  j["currentPlayer"] = NameOf(engine->CurrentPlayer);
  json units = json::array();
  for (int i = 0; i < engine->Chars.Count(); ++i) {
    const TChar* unit = engine->Chars.ItemAs<TChar>(i);
    if (unit == nullptr) continue;
    units.push_back({{"name", Utf8(unit->Name)}, {"x", unit->X}, {"y", unit->Y}, {"owner", NameOf(unit->Owner)}});
  }
  j["units"] = std::move(units);
  if (!engine->Loaded) return j;
  if (game.PlayingCustom()) {
    PutCustomGame(j, *game.Custom);
  } else {
    // The demonstration: its two lords are the players; it has no days, turns or winner.
    j["rules"] = "demonstration";
    j["mapWidth"] = engine->MapWidth;
    j["mapHeight"] = engine->MapHeight;
    json players = json::array();
    for (int i = 0; i < engine->PlayerList.Count(); ++i) {
      const TPlayer* player = engine->PlayerList.ItemAs<TPlayer>(i);
      if (player == nullptr) continue;
      players.push_back({{"index", i}, {"name", Utf8(player->Name)}, {"hero", Utf8(player->Name)},
                         {"color", player->Color}, {"human", true}, {"defeated", false}});
    }
    j["players"] = std::move(players);
    j["animating"] = false;
  }
  j["objects"] = ObjectsJson(*engine);
  j["terrain"] = TerrainJson(*engine);
  return j;
}

json MusicJson(const TVGame& game) {
  json j = {{"playList", json::array()}, {"current", nullptr}, {"playing", false}, {"volume", game.MusicVolume}};
  // The volume belongs to the game rather than the player, so it is reported even without one.
  if (game.MIDIPlay == nullptr) return j;
  const TMIDPlayList* list = game.MIDIPlay->PlayList();
  for (int i = 0; i < list->Count(); ++i) j["playList"].push_back(Utf8(list->Items(i)->Name));
  if (list->CurrentItem() != nullptr) j["current"] = Utf8(list->CurrentItem()->Name);
  j["playing"] = game.MIDIPlay->IsPlaying();
  return j;
}

}  // namespace

json GameStateJson(TTarvel3* game, const THeadlessBackend& backend, const TReplayCounters& counters) {
  json state;
  state["state"] = game != nullptr ? game->State : -1;
  state["frame"] = counters.Frames;
  state["presented"] = backend.PresentCount();
  state["quit"] = Application.Terminated();
  if (counters.ReportHeap) state["heapBytes"] = HeapBytesInUse();
  // The notice over the frame ("Screenshot saved", "Game saved"), while it is shown.
  state["notice"] = game != nullptr && game->Notice().Shown() ? json(Utf8(game->Notice().Text())) : json(nullptr);
  if (game != nullptr) {
    state["settings"] = {{"fullScreen", game->FullScreen}, {"systemMem", game->SystemMem},
                         {"vBlank", game->VBlank},         {"showFPS", game->ShowFPS},
                         {"playMIDI", game->PlayMIDI},     {"width", game->GetScreenWidth()},
                         {"height", game->GetScreenHeight()}, {"bits", game->GetScreenBits()},
                         {"warnMovesLeft", game->WarnMovesLeft},
                         {"computerMoves", game->Computer && !game->Computer->Shown ? "instant" : "shown"}};
  }
  json display = {{"initialized", false}, {"surfaceWidth", 0}, {"surfaceHeight", 0}, {"bitCount", 0}};
  if (game != nullptr && game->Draw != nullptr) {
    TCustomDXDraw* draw = game->Draw;
    display = {{"initialized", draw->Initialized()}, {"surfaceWidth", draw->SurfaceWidth()},
               {"surfaceHeight", draw->SurfaceHeight()}, {"bitCount", draw->BitCount()}};
  }
  const TSize client = backend.ClientSize();
  display["clientWidth"] = client.cx;
  display["clientHeight"] = client.cy;
  display["fullScreen"] = backend.Mode().FullScreen;
  display["borderless"] = backend.Borderless();
  display["vsync"] = backend.Mode().VSync;
  display["software"] = backend.Mode().Software;
  display["desktopBits"] = backend.DesktopBitCount();
  state["display"] = std::move(display);

  const TController* controller = game != nullptr ? game->Controller : nullptr;
  state["focused"] = controller != nullptr ? ControlPath(*controller, controller->FocusedControl()) : json(nullptr);
  state["hovered"] = controller != nullptr ? ControlPath(*controller, controller->HoveredControl()) : json(nullptr);
  state["focusMark"] = controller != nullptr && controller->FocusMarkShown();
  state["windows"] = controller != nullptr ? WindowsJson(*controller) : json::array();
  if (game != nullptr) {
    state["game"] = GameJson(*game);
    state["engine"] = EngineJson(*game);
    state["music"] = MusicJson(*game);
  }
  json boxes = json::array();
  for (const std::string& box : backend.MessageBoxes()) boxes.push_back(Utf8(box));
  state["messageBoxes"] = std::move(boxes);
  return state;
}

}  // namespace tarvel
