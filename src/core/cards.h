// The news and alien decks: dealing without repeats and the twenty cards.
#pragma once

#include "core/records.h"

namespace kelvaro {

struct Game;

void ResetDeck(TCardDeck& deck);
// Deals one card into Current, clearing the deck first once all ten are dealt.
void DrawCard(Game& g, TCardDeck& deck);
// The card the next DrawCard would deal, without dealing it (the network
// drawer sends it; every instance deals it on receipt with ShowCard).
int PickCard(Game& g, const TCardDeck& deck);
// Receipt of a dealt card ("CHS "/"CHN "): marks it, shows it and hides the
// actions that would let the turn go on before it is confirmed.
void ShowCard(Game& g, TCardDeck& deck, int card);

void NewsSquare(Game& g);
void AlienSquare(Game& g);
void ApplyCard(Game& g);  // actCardOK
void ApplyAlienCard(Game& g, int card);
void ApplyNewsCard(Game& g, int card);

}  // namespace kelvaro
