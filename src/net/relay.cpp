#include "net/relay.h"

namespace kelvaro::net {

// Every ordered command and every state fits a frame every joiner takes.
static_assert(1 + 4 + 1 + 2 + kMaxCommandText + 8 <= kMaxFrame);
static_assert(1 + 4 + 4 + kMaxStateBytes <= kMaxFrame);

void Relay::Add(std::shared_ptr<Connection> conn, int slot, bool awaitsState) {
  auto it = joiners_.insert(
      joiners_.end(), Joiner{.conn = std::move(conn), .slot = slot, .awaitsState = awaitsState});
  Joiner* j = &*it;
  j->conn->Hand([this, j](FrameType t, std::span<const std::uint8_t> b) { OnFrame(*j, t, b); },
                [this, j](CloseReason) { Gone(*j); });
}

void Relay::Renumber(const std::vector<int>& renumbered) {
  for (Joiner& j : joiners_) {
    if (j.slot >= 1 && j.slot <= static_cast<int>(renumbered.size())) {
      j.slot = renumbered[static_cast<std::size_t>(j.slot - 1)];
    }
  }
}

bool Relay::Has(int slot) const {
  for (const Joiner& j : joiners_) {
    if (j.slot == slot && j.conn->Open()) return true;
  }
  return false;
}

void Relay::Ordered(int slot, const std::string& text, std::optional<std::uint64_t> stateHash) {
  ++seq_;
  ByteWriter w;
  w.U32(seq_);
  w.U8(static_cast<std::uint8_t>(slot));
  w.Str(text);
  if (stateHash) w.U64(*stateHash);
  for (Joiner& j : joiners_) {
    if (!j.awaitsState) j.conn->Send(FrameType::Ordered, w.bytes);
  }
}

void Relay::Forget(int slot, std::optional<FrameType> last) {
  for (Joiner& j : joiners_) {
    if (j.slot != slot) continue;
    if (last) {
      j.conn->SendAndClose(*last, {});
    } else {
      j.conn->Close();
    }
  }
  joiners_.remove_if([slot](const Joiner& j) { return j.slot == slot; });
}

void Relay::State(int slot, const std::vector<std::uint8_t>& state) {
  ByteWriter w;
  w.U32(seq_);
  w.Bytes(state);
  for (Joiner& j : joiners_) {
    if (slot != 0 && j.slot != slot) continue;
    j.conn->Send(FrameType::State, w.bytes);
    j.askedState = false;
    j.awaitsState = false;
  }
}

void Relay::Done(int slot) {
  if (slot != 0) To(slot, FrameType::Done, {});
}

void Relay::ToAll(FrameType t, const std::vector<std::uint8_t>& payload, int except) {
  for (Joiner& j : joiners_) {
    if (j.slot != except) j.conn->Send(t, payload);
  }
}

void Relay::To(int slot, FrameType t, const std::vector<std::uint8_t>& payload) {
  for (Joiner& j : joiners_) {
    if (j.slot == slot) j.conn->Send(t, payload);
  }
}

void Relay::OnFrame(Joiner& j, FrameType t, std::span<const std::uint8_t> b) {
  ByteReader in(b);
  // A seated player asks for commands and, in the lobby, starts and chooses
  // ships; anything else breaks the protocol.
  switch (t) {
    case FrameType::Command: {
      // A text longer than any command is not passed on: the others would
      // have to take it.
      std::string text = in.Str(kMaxCommandText);
      if (!in.AtEnd()) return Drop(j);
      return calls_.request(j.slot, std::move(text));
    }
    case FrameType::Start:
      if (!in.AtEnd()) return Drop(j);
      return calls_.start(j.slot);
    case FrameType::StateAsk:
      // One ask at a time reaches the game; more wait for its answer.
      if (!in.AtEnd()) return Drop(j);
      if (j.askedState) return;
      j.askedState = true;
      return calls_.askState(j.slot);
    case FrameType::Bye:
      if (!in.AtEnd()) return Drop(j);
      return calls_.bye(j.slot);
    case FrameType::Ship: {
      const int up = in.U8();
      if (!in.AtEnd() || up > 1) return Drop(j);
      return calls_.ship(j.slot, up == 1 ? 1 : -1);
    }
    default:
      return Drop(j);
  }
}

// The joiner broke the protocol: it has left.
void Relay::Drop(Joiner& j) {
  j.conn->Close();
  Gone(j);
}

void Relay::Gone(Joiner& j) {
  const int slot = j.slot;
  joiners_.remove_if([&j](const Joiner& q) { return &q == &j; });
  calls_.closed(slot);
}

void Relay::Close(bool bye) {
  for (Joiner& j : joiners_) {
    if (bye) {
      j.conn->SendAndClose(FrameType::Bye, {});
    } else {
      j.conn->Close();
    }
  }
  joiners_.clear();
}

}  // namespace kelvaro::net
