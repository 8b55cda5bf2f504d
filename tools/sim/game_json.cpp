#include "sim/game_json.h"

#include "core/game.h"
#include "sim/json_writer.h"

namespace kelvaro::sim {
namespace {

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

}  // namespace

std::string GameToJson(const Game& g) {
  JsonWriter w;
  w.BeginObject();
  w.Field("CurrentPlayer", g.CurrentPlayer);
  w.Field("PlayerCount", g.PlayerCount);
  w.Field("Die1", g.Die1);
  w.Field("Die2", g.Die2);
  w.Field("DiceSum", g.DiceSum);
  w.Field("TargetSquare", g.TargetSquare);
  w.Field("TokenMoving", g.TokenMoving);
  w.Field("CardMove", g.CardMove);
  w.Field("MovingBack", g.MovingBack);
  w.Field("Pot", g.Pot);
  w.Field("Winner", g.Winner);
  w.Field("TurnScreen", g.TurnScreen);
  w.Field("StartedCount", g.StartedCount);
  w.Field("ChatLine1", g.ChatLine1);
  w.Field("ChatLine2", g.ChatLine2);
  w.Key("GroupComplete");
  w.BeginArray();
  for (std::uint8_t c : g.GroupComplete) w.Number(c);
  w.EndArray();
  w.Key("Players");
  w.BeginArray();
  for (const TPlayer& p : g.Players) WritePlayer(w, p);
  w.EndArray();
  w.Key("Squares");
  w.BeginArray();
  for (const TLand& s : g.Squares) WriteSquare(w, s);
  w.EndArray();
  WriteDeck(w, "NewsDeck", g.NewsDeck);
  WriteDeck(w, "AlienDeck", g.AlienDeck);
  w.Key("Actions");
  w.BeginObject();
  for (int a = 0; a < kActionCount; ++a) {
    const auto action = static_cast<TGameAction>(a);
    w.Key(ActionName(action));
    w.BeginObject();
    w.Field("Enabled", g.Actions[action].Enabled ? 1 : 0);
    w.Field("Visible", g.Actions[action].Visible ? 1 : 0);
    w.EndObject();
  }
  w.EndObject();
  w.Field("SelectedSquare", g.SelectedSquare);
  w.Field("MortgageMode", g.MortgageMode);
  w.Field("ComputerAction", g.ComputerAction);
  w.Field("BuildTarget", g.BuildTarget);
  w.Field("BuildGroup", g.BuildGroup);
  w.Field("ComputerMortgaging", g.ComputerMortgaging);
  w.Field("PartnerIsComputer", g.PartnerIsComputer);
  w.Field("ComputerAccepts", g.ComputerAccepts);
  w.Field("ProposalPending", g.ProposalPending);
  WriteTradeSide(w, "OwnSide", g.OwnSide);
  WriteTradeSide(w, "PartnerSide", g.PartnerSide);
  w.EndObject();
  return w.Text() + "\n";
}

}  // namespace kelvaro::sim
