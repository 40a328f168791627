// ISocketClientTcp: the non-blocking client socket under the TCP communication, with its notices on the main
// thread; CreerSocketClientTcp gives the program's one, over QTcpSocket.
//
// Ouvrir starts a connection attempt to a dotted IPv4 address or a host name (resolved by the socket) and
// returns at once; the notices follow from the event loop:
//   SurConnexion    the connection is established
//   SurLecture      bytes wait to be read (delivered from the event queue, never from inside the socket's
//                   own notice, so a handler may run a nested loop in which further bytes are announced)
//   SurEcriture     the socket can take more bytes after a short send
//   SurDeconnexion  the connection attempt or the connection ended (peer close, network error, Fermer while
//                   connecting or connected)
//   SurErreur       a socket error, with its event kind and a code that the handler may change
// EnvoyerOctets takes what the socket can hold now (short sends happen when its own output buffer is full)
// and answers -1 when the socket is not connected or the send fails.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "clientserver/codec/buffer_dynamique.h"
#include "platform/network/adresse_socket.h"

// The kinds of socket error notice.
enum class TErrorEvent { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

class ISocketClientTcp : public ISocketOctets {
  public:
    virtual void Ouvrir(const std::string& Hote, std::uint16_t Port) = 0;
    virtual void Fermer() = 0;
    virtual bool EstConnecte() const = 0;
    // The peer's address (zero when not connected) and host name (empty when not connected).
    virtual sockaddr_in AdressePair() const = 0;
    virtual std::string NomHotePair() const = 0;

    std::function<void()> SurConnexion;
    std::function<void()> SurLecture;
    std::function<void()> SurEcriture;
    std::function<void()> SurDeconnexion;
    std::function<void(TErrorEvent, int& CodeErreur)> SurErreur;
};

// The output the Qt socket holds at most before a send comes back short.
inline constexpr std::size_t kTailleMaxSortieSocket = 65536;

std::unique_ptr<ISocketClientTcp> CreerSocketClientTcp();
