#include "saves/save_format.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/core/path.h"
#include "platform/core/strings.h"
#include "rules/validate.h"
#include "saves/save_error.h"

namespace tarvel::saves {

namespace {

using nlohmann::json;
using rules::Cell;
using rules::GameState;
using rules::Player;
using rules::Terrain;
using rules::Thing;
using rules::Unit;
using rules::UnitKind;
using rules::UndoStep;

// One letter a cell: the terrain as the state JSON writes it, the things by their initials.
constexpr std::string_view kTerrainLetters = "GDR";
constexpr std::string_view kThingLetters = ".OPBC";
constexpr std::string_view kExploredLetters = "01";
// The kinds by their names in the file: fixed here, whatever the pictures are called.
constexpr std::array<const char*, rules::kUnitKindCount> kKindNames = {"Hero", "Knight", "Elf", "Necromancer", "Druid"};
// The body is at most objects in a list in an object; anything deeper is no saved game.
constexpr int kMaxDepth = 4;
constexpr size_t kMaxNameBytes = 255;

std::string FileText(const std::string& fileName) { return HostSpelling(fileName); }

[[noreturn]] void Damaged(const std::string& fileName, const std::string& what) {
  throw ESaveError("The saved game " + FileText(fileName) + " is damaged: " + what);
}

// 64-bit FNV-1a: cheap, and any cut or changed byte shows.
uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string Hex(uint64_t value) {
  char text[17];
  for (int i = 15; i >= 0; --i) {
    text[i] = "0123456789abcdef"[value & 15];
    value >>= 4;
  }
  text[16] = '\0';
  return text;
}

bool ParseHex(const std::string& text, uint64_t& value) {
  if (text.size() != 16) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

// "YYYY-MM-DDTHH:MM:SS", digits where digits go.
bool IsTimeText(const std::string& text) {
  constexpr std::string_view kShape = "0000-00-00T00:00:00";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kShape[i] == '0' ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i]) return false;
  }
  return true;
}

template <class T>
json Rows(const std::vector<T>& cells, int width, int height, std::string_view letters) {
  json rows = json::array();
  std::string row(static_cast<size_t>(width), ' ');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t value = static_cast<size_t>(cells[static_cast<size_t>(y * width + x)]);
      row[static_cast<size_t>(x)] = value < letters.size() ? letters[value] : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

json CellJson(Cell cell) { return json{{"x", cell.x}, {"y", cell.y}}; }

json UnitJson(const Unit& unit) {
  return json{{"id", unit.id},
              {"kind", kKindNames[static_cast<size_t>(unit.kind)]},
              {"player", unit.player},
              {"x", unit.cell.x},
              {"y", unit.cell.y},
              {"hp", unit.hp},
              {"maxHp", unit.maxHp},
              {"mp", unit.mp},
              {"maxMp", unit.maxMp},
              {"mana", unit.mana},
              {"maxMana", unit.maxMana},
              {"castThisTurn", unit.castThisTurn},
              {"frozen", unit.frozen}};
}

json PlayerJson(const Player& player, const GameState& state) {
  return json{{"name", Win1250ToUtf8(player.name)},
              {"color", player.color},
              {"human", player.human},
              {"defeated", player.defeated},
              {"heroId", player.heroId},
              {"explored", player.explored.empty() ? json::array()
                                                   : Rows(player.explored, state.width, state.height, kExploredLetters)},
              {"remembered", player.remembered.empty()
                                 ? json::array()
                                 : Rows(player.remembered, state.width, state.height, kThingLetters)}};
}

json BodyJson(const SavedGame& game) {
  const GameState& state = game.state;
  json players = json::array();
  for (const Player& player : state.players) players.push_back(PlayerJson(player, state));
  json units = json::array();
  for (const Unit& unit : state.units) units.push_back(UnitJson(unit));
  json undo = json::array();
  for (const UndoStep& step : state.undo) {
    undo.push_back(json{{"unitId", step.unitId}, {"x", step.from.x}, {"y", step.from.y}, {"mpBefore", step.mpBefore}});
  }
  json body = json::object();
  body["seed"] = state.seed;
  body["random"] = state.random.State();
  body["width"] = state.width;
  body["height"] = state.height;
  body["fog"] = state.fog;
  body["day"] = state.day;
  body["turn"] = state.turn;
  body["winner"] = state.winner ? json(*state.winner) : json(nullptr);
  body["nextUnitId"] = state.nextUnitId;
  body["players"] = std::move(players);
  body["units"] = std::move(units);
  body["undo"] = std::move(undo);
  body["terrain"] = Rows(state.terrain, state.width, state.height, kTerrainLetters);
  body["things"] = Rows(state.things, state.width, state.height, kThingLetters);
  body["selectedId"] = game.extras.selectedId ? json(*game.extras.selectedId) : json(nullptr);
  body["view"] = CellJson(game.extras.view);
  return body;
}

// Reads the fields of the body, each checked for its type and range; the first that is wrong
// refuses the file, naming the field.
class BodyReader {
 public:
  explicit BodyReader(const std::string& fileName) : file_(fileName) {}

  [[noreturn]] void Fail(const std::string& what) const { Damaged(file_, what); }

  const json& Field(const json& object, const char* key, const std::string& where) const {
    const auto it = object.find(key);
    if (it == object.end()) Fail(Name(where, key) + " is missing");
    return *it;
  }

  int64_t Integer(const json& object, const char* key, int64_t lo, int64_t hi, const std::string& where) const {
    const json& value = Field(object, key, where);
    int64_t number = 0;
    if (value.is_number_unsigned()) {
      const uint64_t u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail(Name(where, key) + " is out of range");
      number = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
      number = value.get<int64_t>();
    } else {
      Fail(Name(where, key) + " is not a whole number");
    }
    if (number < lo || number > hi) {
      Fail(Name(where, key) + " is " + std::to_string(number) + ", not in " + std::to_string(lo) + " to " +
           std::to_string(hi));
    }
    return number;
  }

  int Int(const json& object, const char* key, int64_t lo, int64_t hi, const std::string& where) const {
    return static_cast<int>(Integer(object, key, lo, hi, where));
  }
  int AnyInt(const json& object, const char* key, const std::string& where) const {
    return Int(object, key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), where);
  }

  uint64_t Unsigned64(const json& object, const char* key, const std::string& where) const {
    const json& value = Field(object, key, where);
    if (!value.is_number_unsigned()) {
      if (value.is_number_integer() && value.get<int64_t>() >= 0) return static_cast<uint64_t>(value.get<int64_t>());
      Fail(Name(where, key) + " is not a whole number of 0 or more");
    }
    return value.get<uint64_t>();
  }

  bool Boolean(const json& object, const char* key, const std::string& where) const {
    const json& value = Field(object, key, where);
    if (!value.is_boolean()) Fail(Name(where, key) + " is not true or false");
    return value.get<bool>();
  }

  std::string String(const json& object, const char* key, const std::string& where) const {
    const json& value = Field(object, key, where);
    if (!value.is_string()) Fail(Name(where, key) + " is not a text");
    return value.get<std::string>();
  }

  const json& Array(const json& object, const char* key, size_t most, const std::string& where) const {
    const json& value = Field(object, key, where);
    if (!value.is_array()) Fail(Name(where, key) + " is not a list");
    if (value.size() > most) Fail(Name(where, key) + " has " + std::to_string(value.size()) + " entries, more than " + std::to_string(most));
    return value;
  }

  const json& Object(const json& value, const std::string& where) const {
    if (!value.is_object()) Fail(where + " is not an object");
    return value;
  }

  // The optional whole number at key (null for none), in lo to hi.
  std::optional<int> OptionalInt(const json& object, const char* key, int64_t lo, int64_t hi, const std::string& where) const {
    if (Field(object, key, where).is_null()) return std::nullopt;
    return Int(object, key, lo, hi, where);
  }

  // A map of one letter a cell: height rows of width letters, each one of letters.
  template <class T>
  std::vector<T> Cells(const json& object, const char* key, int width, int height, std::string_view letters,
                       const std::string& where) const {
    const json& rows = Array(object, key, static_cast<size_t>(height), where);
    const std::string name = Name(where, key);
    if (rows.size() != static_cast<size_t>(height)) {
      Fail(name + " has " + std::to_string(rows.size()) + " rows, not " + std::to_string(height));
    }
    std::vector<T> cells;
    cells.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
      const std::string row = rows[y].is_string() ? rows[y].get<std::string>() : std::string();
      if (!rows[y].is_string() || row.size() != static_cast<size_t>(width)) {
        Fail(name + " row " + std::to_string(y) + " is not " + std::to_string(width) + " letters");
      }
      for (size_t x = 0; x < row.size(); ++x) {
        const size_t value = letters.find(row[x]);
        if (value == std::string_view::npos) {
          Fail(name + " row " + std::to_string(y) + " has an unknown letter at column " + std::to_string(x));
        }
        cells.push_back(static_cast<T>(value));
      }
    }
    return cells;
  }

  static std::string Name(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

 private:
  const std::string& file_;
};

UnitKind KindNamed(const BodyReader& reader, const std::string& name, const std::string& where) {
  for (size_t i = 0; i < kKindNames.size(); ++i) {
    if (name == kKindNames[i]) return static_cast<UnitKind>(i);
  }
  reader.Fail(where + ".kind \"" + Utf8ToWin1250(name.substr(0, 32)) + "\" is no kind of unit");
}

Unit ReadUnit(const BodyReader& r, const json& value, const std::string& where, int seats) {
  const json& o = r.Object(value, where);
  Unit unit;
  unit.id = r.Int(o, "id", 1, std::numeric_limits<int32_t>::max(), where);
  unit.kind = KindNamed(r, r.String(o, "kind", where), where);
  unit.player = r.Int(o, "player", 0, seats - 1, where);
  unit.cell = {r.AnyInt(o, "x", where), r.AnyInt(o, "y", where)};
  unit.hp = r.AnyInt(o, "hp", where);
  unit.maxHp = r.AnyInt(o, "maxHp", where);
  unit.mp = r.AnyInt(o, "mp", where);
  unit.maxMp = r.AnyInt(o, "maxMp", where);
  unit.mana = r.AnyInt(o, "mana", where);
  unit.maxMana = r.AnyInt(o, "maxMana", where);
  unit.castThisTurn = r.Boolean(o, "castThisTurn", where);
  unit.frozen = r.Boolean(o, "frozen", where);
  return unit;
}

Player ReadPlayer(const BodyReader& r, const json& value, const std::string& where, const GameState& state) {
  const json& o = r.Object(value, where);
  Player player;
  const std::string name = r.String(o, "name", where);
  player.name = Utf8ToWin1250(name);
  if (player.name.size() > kMaxNameBytes) r.Fail(where + ".name is longer than " + std::to_string(kMaxNameBytes) + " characters");
  player.color = r.AnyInt(o, "color", where);
  player.human = r.Boolean(o, "human", where);
  player.defeated = r.Boolean(o, "defeated", where);
  player.heroId = r.AnyInt(o, "heroId", where);
  // Under the fog both maps cover the whole map; without it both are empty.
  if (state.fog) {
    player.explored = r.Cells<uint8_t>(o, "explored", state.width, state.height, kExploredLetters, where);
    player.remembered = r.Cells<Thing>(o, "remembered", state.width, state.height, kThingLetters, where);
  } else {
    const size_t any = std::numeric_limits<size_t>::max();
    if (!r.Array(o, "explored", any, where).empty() || !r.Array(o, "remembered", any, where).empty()) {
      r.Fail(where + " remembers cells in a game without fog");
    }
  }
  return player;
}

SavedGame ReadBody(const BodyReader& r, const json& body) {
  r.Object(body, "the game");
  SavedGame game;
  GameState& state = game.state;
  const std::string top;
  state.seed = static_cast<uint32_t>(r.Integer(body, "seed", 0, std::numeric_limits<uint32_t>::max(), top));
  state.random.SetState(r.Unsigned64(body, "random", top));
  state.width = r.Int(body, "width", 1, rules::kMaxMapSize, top);
  state.height = r.Int(body, "height", 1, rules::kMaxMapSize, top);
  state.fog = r.Boolean(body, "fog", top);
  state.day = r.Int(body, "day", 1, std::numeric_limits<int32_t>::max(), top);
  state.terrain = r.Cells<Terrain>(body, "terrain", state.width, state.height, kTerrainLetters, top);
  state.things = r.Cells<Thing>(body, "things", state.width, state.height, kThingLetters, top);

  const json& players = r.Array(body, "players", rules::kMaxPlayers, top);
  if (players.empty()) r.Fail("it has no players");
  const int seats = static_cast<int>(players.size());
  for (size_t i = 0; i < players.size(); ++i) {
    state.players.push_back(ReadPlayer(r, players[i], "players[" + std::to_string(i) + "]", state));
  }
  state.turn = r.Int(body, "turn", 0, seats - 1, top);
  state.winner = r.OptionalInt(body, "winner", 0, seats - 1, top);
  state.nextUnitId = r.Int(body, "nextUnitId", 1, std::numeric_limits<int32_t>::max(), top);

  const size_t cells = static_cast<size_t>(state.width) * static_cast<size_t>(state.height);
  const json& units = r.Array(body, "units", cells, top);
  for (size_t i = 0; i < units.size(); ++i) state.units.push_back(ReadUnit(r, units[i], "units[" + std::to_string(i) + "]", seats));

  const json& undo = r.Array(body, "undo", cells * rules::kUnitKindCount, top);
  for (size_t i = 0; i < undo.size(); ++i) {
    const std::string where = "undo[" + std::to_string(i) + "]";
    const json& o = r.Object(undo[i], where);
    UndoStep step;
    step.unitId = r.AnyInt(o, "unitId", where);
    step.from = {r.AnyInt(o, "x", where), r.AnyInt(o, "y", where)};
    step.mpBefore = r.AnyInt(o, "mpBefore", where);
    state.undo.push_back(step);
  }

  game.extras.selectedId = r.OptionalInt(body, "selectedId", 1, std::numeric_limits<int32_t>::max(), top);
  const json& view = r.Object(r.Field(body, "view", top), "view");
  game.extras.view = {r.Int(view, "x", 0, state.width - 1, "view"), r.Int(view, "y", 0, state.height - 1, "view")};
  return game;
}

// What the rules' invariants leave to the format: the undo list and the selection point at
// units that are there, and an undo step puts its unit back on the map with the MP it may have.
void CheckReferences(const BodyReader& r, const SavedGame& game) {
  const GameState& state = game.state;
  for (size_t i = 0; i < state.undo.size(); ++i) {
    const UndoStep& step = state.undo[i];
    const Unit* unit = state.FindUnit(step.unitId);
    const std::string where = "undo[" + std::to_string(i) + "]";
    if (unit == nullptr) r.Fail(where + " takes back a move of unit " + std::to_string(step.unitId) + ", which is not on the map");
    if (!state.InMap(step.from)) r.Fail(where + " puts unit " + std::to_string(step.unitId) + " outside the map");
    if (step.mpBefore < 0 || step.mpBefore > unit->maxMp) r.Fail(where + " gives unit " + std::to_string(step.unitId) + " MP beyond its maximum");
  }
  if (game.extras.selectedId && state.FindUnit(*game.extras.selectedId) == nullptr) {
    r.Fail("the selected unit " + std::to_string(*game.extras.selectedId) + " is not on the map");
  }
}

// The format line, "TARVEL3 SAVE <version>": the version, or ESaveError.
int ReadFormatLine(std::string_view head, const std::string& fileName) {
  const std::string magic = std::string(kSaveMagic) + " ";
  const size_t end = head.find('\n');
  const std::string_view line = head.substr(0, end);
  if (head.empty()) Damaged(fileName, "the file is empty");
  if (line.size() < magic.size()) {
    // A file cut within its first line still starts as one of ours.
    if (end == std::string_view::npos && magic.compare(0, line.size(), line) == 0) Damaged(fileName, "the file ends early");
    throw ESaveError(FileText(fileName) + " is not a saved game of TARVEL 3");
  }
  if (line.compare(0, magic.size(), magic) != 0) throw ESaveError(FileText(fileName) + " is not a saved game of TARVEL 3");
  const std::string_view digits = line.substr(magic.size());
  int version = 0;
  const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
  if (digits.empty() || digits.size() > 9 || error != std::errc() || ptr != digits.data() + digits.size()) {
    Damaged(fileName, "its first line does not give the format's version");
  }
  if (end == std::string_view::npos) Damaged(fileName, "the file ends early");
  if (version < 1) Damaged(fileName, "its first line gives no version of the format");
  if (version > kSaveVersion) {
    throw ESaveError(FileText(fileName) + " was saved by a newer version of TARVEL 3 (save format " +
                     std::to_string(version) + "; this version reads formats up to " + std::to_string(kSaveVersion) + ")");
  }
  return version;
}

struct Head {
  SaveSummary summary;
  size_t bodyOffset = 0;
  uint64_t bodyBytes = 0;
  uint64_t checksum = 0;
};

// The summary line of the version given (all versions so far share its shape).
SaveSummary ReadSummaryJson(const BodyReader& r, const json& line, int version, uint64_t& bodyBytes, uint64_t& checksum) {
  r.Object(line, "the summary");
  const std::string where = "summary";
  SaveSummary summary;
  summary.version = version;
  summary.when = r.String(line, "saved", where);
  if (!IsTimeText(summary.when)) r.Fail("summary.saved is not a time");
  summary.day = r.Int(line, "day", 1, std::numeric_limits<int32_t>::max(), where);
  const json& players = r.Array(line, "players", rules::kMaxPlayers, where);
  if (players.empty()) r.Fail("summary.players is empty");
  for (const json& name : players) {
    if (!name.is_string()) r.Fail("summary.players holds something other than names");
    summary.players.push_back(Utf8ToWin1250(name.get<std::string>()));
  }
  bodyBytes = r.Unsigned64(line, "bytes", where);
  if (!ParseHex(r.String(line, "checksum", where), checksum)) r.Fail("summary.checksum is not 16 hexadecimal digits");
  return summary;
}

Head ReadHead(std::string_view head, uint64_t fileSize, const std::string& fileName) {
  const int version = ReadFormatLine(head, fileName);
  const size_t start = head.find('\n') + 1;
  const size_t end = head.find('\n', start);
  if (end == std::string_view::npos) {
    if (fileSize <= head.size()) Damaged(fileName, "the file ends early");
    Damaged(fileName, "its summary line is too long");
  }
  const BodyReader r(fileName);
  json line;
  try {
    line = json::parse(head.substr(start, end - start));
  } catch (const json::exception&) {
    Damaged(fileName, "its summary line cannot be read");
  }
  Head result;
  result.summary = ReadSummaryJson(r, line, version, result.bodyBytes, result.checksum);
  result.bodyOffset = end + 1;
  const uint64_t actual = fileSize - result.bodyOffset;
  if (actual < result.bodyBytes) Damaged(fileName, "the file ends early");
  if (actual > result.bodyBytes) Damaged(fileName, "the file goes on beyond its end");
  return result;
}

// Steps that bring the body of an older version to the current one, applied in order; a
// version 2 adds the step from 1 here and reads only its own shape.
json UpgradeBody(json body, int version) {
  (void)version;
  return body;
}

}  // namespace

std::string SealSave(const std::string& body, const SaveSummary& summary) {
  json line = json::object();
  line["saved"] = summary.when;
  line["day"] = summary.day;
  json names = json::array();
  for (const std::string& name : summary.players) names.push_back(Win1250ToUtf8(name));
  line["players"] = std::move(names);
  line["bytes"] = body.size();
  line["checksum"] = Hex(Checksum(body));
  std::string file = std::string(kSaveMagic) + " " + std::to_string(summary.version) + "\n";
  file += line.dump();
  file += "\n";
  file += body;
  return file;
}

std::string EncodeSave(const SavedGame& game, const std::string& when) {
  SaveSummary summary;
  summary.version = kSaveVersion;
  summary.day = game.state.day;
  for (const Player& player : game.state.players) summary.players.push_back(player.name);
  summary.when = when;
  return SealSave(BodyJson(game).dump(1) + "\n", summary);
}

void CheckSize(uint64_t fileSize, const std::string& fileName) {
  if (fileSize > kMaxSaveBytes) {
    throw ESaveError(FileText(fileName) + " is too large to be a saved game (" + std::to_string(fileSize) + " bytes)");
  }
}

SaveSummary DecodeSummary(std::string_view head, uint64_t fileSize, const std::string& fileName) {
  CheckSize(fileSize, fileName);
  return ReadHead(head, fileSize, fileName).summary;
}

SavedGame DecodeBody(std::string_view body, int version, const SaveSummary& summary, const std::string& fileName) {
  const BodyReader r(fileName);
  json parsed;
  try {
    // Every value of the body is at most kMaxDepth deep; a deeper one is refused as it is met.
    const json::parser_callback_t depth = [](int level, json::parse_event_t, json&) {
      if (level > kMaxDepth) throw std::length_error("too deep");
      return true;
    };
    parsed = json::parse(body, depth);
  } catch (const json::parse_error& error) {
    r.Fail("its data cannot be read (at byte " + std::to_string(error.byte) + " of the game)");
  } catch (const std::exception&) {
    r.Fail("its data is not a saved game's");
  }
  SavedGame game = ReadBody(r, UpgradeBody(std::move(parsed), version));
  const std::vector<std::string> problems = rules::Problems(game.state);
  if (!problems.empty()) r.Fail(problems.front());
  CheckReferences(r, game);
  if (game.state.day != summary.day) r.Fail("its summary gives another day than the game");
  if (game.state.players.size() != summary.players.size()) r.Fail("its summary gives other players than the game");
  for (size_t i = 0; i < summary.players.size(); ++i) {
    if (game.state.players[i].name != summary.players[i]) r.Fail("its summary gives other players than the game");
  }
  return game;
}

SavedGame DecodeSave(std::string_view bytes, const std::string& fileName) {
  CheckSize(bytes.size(), fileName);
  const Head head = ReadHead(bytes.substr(0, std::min(bytes.size(), kMaxHeadBytes)), bytes.size(), fileName);
  const std::string_view body = bytes.substr(head.bodyOffset);
  if (Checksum(body) != head.checksum) Damaged(fileName, "its contents do not match their checksum");
  return DecodeBody(body, head.summary.version, head.summary, fileName);
}

}  // namespace tarvel::saves
