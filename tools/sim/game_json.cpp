/*
 * Turns a Game into one JSON object followed by a newline. GameToJson opens the object and hands a
 * FieldWriter to VisitGameFields; the overload matching a field's type writes the key and then the
 * value, through the helpers above it for squares, players, decks and trade sides. They all append
 * to the same JsonWriter, so output order is call order, and each Begin needs its End before the
 * next field starts.
 */
#include "sim/game_json.h"

#include <type_traits>

#include "core/game.h"
#include "core/state_hash.h"
#include "sim/json_writer.h"

namespace kelvaro::sim {
namespace {

// Writes no key of its own, because players are elements of an array; the same holds for
// WriteSquare.
void WritePlayer(JsonWriter& w, const TPlayer& p) {
  w.BeginObject();
  w.Field("Human", p.Human);
  w.Field("Name", p.Name.text());
  w.Field("Position", p.Position);
  w.Field("Money", p.Money);
  w.Field("Token", p.Token);
  w.Field("Bankrupt", p.Bankrupt);
  w.Field("InHospital", p.InHospital);
  w.Field("HasReleaseCard", p.HasReleaseCard);
  w.Field("HospitalTurns", p.HospitalTurns);
  w.EndObject();
}

void WriteSquare(JsonWriter& w, const TLand& s) {
  w.BeginObject();
  w.Field("OwnerName", s.OwnerName.text());
  w.Field("Name", s.Name.text());
  w.Field("Price", s.Price);
  w.Key("Rent");
  w.BeginArray();
  for (std::int32_t r : s.Rent) w.Number(r);
  w.EndArray();
  w.Field("HouseCost", s.HouseCost);
  w.Field("Owner", s.Owner);
  w.Field("Houses", s.Houses);
  w.Field("IsUtility", s.IsUtility);
  w.Field("Sold", s.Sold);
  w.Field("IsSpecial", s.IsSpecial);
  w.Field("IsStation", s.IsStation);
  w.Field("Mortgaged", s.Mortgaged);
  w.EndObject();
}

// Takes the key as well, since a deck is a member of the game's object and not an array element.
void WriteDeck(JsonWriter& w, std::string_view name, const TCardDeck& d) {
  w.Key(name);
  w.BeginObject();
  w.Field("Current", d.Current);
  w.Key("Used");
  w.BeginArray();
  for (std::uint8_t u : d.Used) w.Number(u);
  w.EndArray();
  w.EndObject();
}

void WriteTradeSide(JsonWriter& w, std::string_view name, const TTradeSide& side) {
  w.Key(name);
  w.BeginObject();
  w.Field("Money", side.Money);
  w.Field("Player", side.Player);
  w.Key("Lands");
  w.BeginArray();
  for (std::int32_t s : side.Lands) w.Number(s);
  w.EndArray();
  w.Field("Count", side.Count);
  w.Field("Value", side.Value);
  w.EndObject();
}

// Writes each field of the game's one list (core/state_hash.h).
struct FieldWriter {
  // A reference, so that the temporary FieldWriter, and a copy of it too, appends to the writer
  // GameToJson reads at the end.
  JsonWriter& w;
  void operator()(const char* name, const std::array<TLand, kSquareCount>& squares) {
    w.Key(name);
    w.BeginArray();
    for (const TLand& s : squares) WriteSquare(w, s);
    w.EndArray();
  }
  void operator()(const char* name, const std::array<TPlayer, 4>& players) {
    w.Key(name);
    w.BeginArray();
    for (const TPlayer& p : players) WritePlayer(w, p);
    w.EndArray();
  }
  void operator()(const char* name, const TCardDeck& deck) { WriteDeck(w, name, deck); }
  void operator()(const char* name, const std::array<std::uint8_t, 8>& flags) {
    w.Key(name);
    w.BeginArray();
    for (std::uint8_t c : flags) w.Number(c);
    w.EndArray();
  }
  void operator()(const char* name, const TTradeSide& side) { WriteTradeSide(w, name, side); }
  void operator()(const char* name, const TGameActions& actions) {
    w.Key(name);
    w.BeginObject();
    for (int a = 0; a < kActionCount; ++a) {
      const auto action = static_cast<TGameAction>(a);
      // Keyed by the action's name and not its number, so a reader of the JSON need not know the
      // enum's order.
      w.Key(ActionName(action));
      w.BeginObject();
      // JsonWriter has no booleans; flags are written as 1 or 0.
      w.Field("Enabled", actions[action].Enabled ? 1 : 0);
      w.Field("Visible", actions[action].Visible ? 1 : 0);
      w.EndObject();
    }
    w.EndObject();
  }
  // Takes the plain whole numbers of whatever width. A field that is neither integral nor covered
  // by an overload above does not compile, so a new kind of field cannot silently drop out of the
  // JSON.
  template <typename T>
  requires std::is_integral_v<T>
  void operator()(const char* name, T v) { w.Field(name, static_cast<std::int64_t>(v)); }
};

}  // namespace

std::string GameToJson(const Game& g) {
  JsonWriter w;
  w.BeginObject();
  VisitGameFields(g, FieldWriter{w});
  w.EndObject();
  return w.Text() + "\n";
}

}  // namespace kelvaro::sim
