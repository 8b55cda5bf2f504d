// The host's door: listens, takes each new connection through its handshake
// (the version, the keys, the password: handshake.h) and hands a joiner that
// proved itself and said its name to the session. Strangers (connections
// still in their handshake) are few and bounded per address, and wrong
// passwords slow their address down (admission.h). Host's I/O thread only,
// but for the constructor.
#pragma once

#include <asio.hpp>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "net/admission.h"
#include "net/connection.h"
#include "net/handshake.h"

namespace kelvaro::net {

struct DoorOptions {
  std::uint16_t port = kDefaultPort;  // 0: any free port
  std::string bindAddress;            // empty: every interface, IPv4 and IPv6
  std::string version{kNetVersion};
  ConnectionLimits limits;
  // The game's number, told to every joiner that has agreed keys (it finds
  // its seat key by it).
  std::uint64_t game = 0;
};

// A joiner through the door: its connection (sealed both ways, settled), the
// name it asked for, the seat key it holds for this game, if any, and its
// address (AddressKey).
struct Newcomer {
  std::shared_ptr<Connection> conn;
  std::string name;
  std::optional<SeatKey> key;
  std::string address;
};

class Doorkeeper {
 public:
  // Whether the session still takes joiners: nullopt when it does, or why
  // not (the game has begun, it is full).
  using RefusalFn = std::function<std::optional<Refusal>()>;
  using AdmitFn = std::function<void(Newcomer)>;

  // Listens at once; throws NetError when it cannot. `password` empty: none;
  // it is kept only as a key derived from it.
  Doorkeeper(asio::io_context& io, DoorOptions o, std::string password, RefusalFn refusal,
             AdmitFn admit);
  ~Doorkeeper();

  // The port listened on; the addresses, for answering searches beside it.
  std::uint16_t Port() const { return port_; }
  const std::vector<asio::ip::address>& Addresses() const { return addresses_; }
  bool HasPassword() const { return hasPassword_; }
  // Stops listening and closes every stranger.
  void Close();

 private:
  struct Stranger;
  struct Listener;
  void Listen();
  void Accept(Listener& l);
  void Enter(asio::ip::tcp::socket s);
  void OnFrame(Stranger& p, FrameType t, std::span<const std::uint8_t> b);
  void OnHello(Stranger& p, ByteReader& in);
  void SendKeyShare(Stranger& p);
  void OnAuth(Stranger& p, ByteReader& in);
  void OnJoin(Stranger& p, ByteReader& in);
  void Refuse(Stranger& p, Refusal r);
  void Drop(Stranger& p);
  void Forget(Stranger& p);
  Stranger* Find(const Connection* conn);

  asio::io_context& io_;
  DoorOptions o_;
  RefusalFn refusal_;
  AdmitFn admit_;
  bool hasPassword_ = false;
  Salt salt_{};
  Key passwordKey_{};
  std::uint16_t port_ = 0;
  std::vector<asio::ip::address> addresses_;
  std::list<Listener> listeners_;
  std::list<Stranger> strangers_;
  Admission admission_;
  bool closed_ = false;
};

}  // namespace kelvaro::net
