// The news and alien decks: dealing without repeats and the twenty cards.
#pragma once

#include "core/random.h"
#include "core/records.h"

namespace kelvaro {

struct Game;

void ResetDeck(TCardDeck& deck);
// The card the order deals next from the deck: one not dealt since the deck
// was last cleared, or any once all ten are.
int PickCard(Rng& random, const TCardDeck& deck);
// A dealt card ("CHS "/"CHN "): marks it, shows it and hides the actions that
// would let the turn go on before it is confirmed. Dealing the eleventh card
// clears the deck first.
void ShowCard(Game& g, TCardDeck& deck, int card);
// The deck a landing asked a card from (kCardDueNews, kCardDueAlien), 0 when
// none is due.
TCardDeck* DueDeck(Game& g);

void NewsSquare(Game& g);
void AlienSquare(Game& g);
void ApplyCard(Game& g);  // actCardOK
void ApplyAlienCard(Game& g, int card);
void ApplyNewsCard(Game& g, int card);

}  // namespace kelvaro
