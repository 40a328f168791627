// The socket under an HTTP connection, as the connection sees it.
//
// The server gives each connection a socket over a Qt TCP socket (socket_http_qt.h); the tests and the
// fuzz targets give it one in memory (socket_http_memoire.h). The connection reads what has arrived, writes
// into the send buffer and asks for the buffer to be handed to the system; the socket in turn calls the
// connection's entries (THttpConnection::ConnectionDataAvailable when bytes arrive, SocketDataSent when
// the system takes bytes it had left), always from the event loop, never from inside a call of the
// connection.
//
// The send buffer holds two kinds of bytes: those written and not yet offered to the system (their
// hand-over is this side's own work, due at the next Vider), and those the system was offered and left (a
// peer that reads slowly or not at all). EnAttente counts both; EnAttentePair the second only: the send
// deadline measures the peer, never the time an answer waits for this server's turn. Past the send buffer,
// the system holds bytes it took and the peer has not (NonPrisParPair): the system takes more from this side
// only once a large part of them has drained, so a peer that reads slowly but steadily may leave the send
// buffer untouched for long while that count shrinks all along.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ISocketHttp {
  public:
    virtual ~ISocketHttp() = default;

    // Moves up to Taille bytes that have arrived into Tampon; answers the count (0 when none are there).
    virtual std::int64_t Lire(char* Tampon, std::int64_t Taille) = 0;
    // Appends the bytes to the send buffer.
    virtual void Ecrire(const char* Octets, std::int64_t Taille) = 0;
    // Bytes written and not yet taken by the system.
    virtual std::int64_t EnAttente() const = 0;
    // Of those, the bytes the system was offered and left (0 while the peer takes everything).
    virtual std::int64_t EnAttentePair() const = 0;
    // Of the bytes handed to the system, those the peer has not taken yet (the system's send queue, the end
    // of the stream left out); -1 when the system cannot tell.
    virtual std::int64_t NonPrisParPair() const { return -1; }
    // The bytes handed to the system that the peer has taken since the connection opened (acknowledged: read
    // by its reader or held in its receive buffer); -1 when the system cannot tell.
    virtual std::int64_t PrisParPair() const { return -1; }
    // Hands what the system takes of the send buffer over now, without waiting; what it leaves goes out as
    // the peer reads, and the drain is signalled (SocketDataSent).
    virtual void Vider() = 0;
    // Once the send buffer has drained, shuts the sending side down (the peer reads the end of the stream);
    // the socket closes when the peer closes its side.
    virtual void FermerEnvoi() = 0;
    // Drops the connection at once, unsent bytes included.
    virtual void Abandonner() = 0;
    // Drops the connection at once and resets it: the bytes the system still holds for the peer are dropped
    // too, so that nothing the peer has not acknowledged reaches it afterwards.
    virtual void Rompre() { Abandonner(); }
    // False once the connection is closed or dropped.
    virtual bool Connecte() const = 0;
    // Runs Appel from the event loop after the current message; never once the socket is destroyed.
    virtual void Differer(std::function<void()> Appel) = 0;
    // True when bytes have arrived that have not been read yet (their notification is still to come).
    virtual bool OctetsArrives() const { return false; }
    // True once the peer has ended its input (shut its sending side down): nothing arrives after what has
    // arrived; the sending side stays open.
    virtual bool FinEntree() const { return false; }
    // The peer's address as text ("127.0.0.1").
    virtual std::string AdressePair() const = 0;
    // Sends up to Taille bytes of the open file Descripteur from Position straight from the system to the
    // peer, after what the send buffer holds; answers the count sent, 0 when the system takes nothing now,
    // -1 when the socket cannot (the caller then reads and writes the bytes itself), the peer gone included
    // (the caller's write then meets its departure, as any send does). The file's own position does not
    // move. Any other transfer the system fails (the file unreadable) raises std::system_error with the
    // system's reason: nothing is "not sent now" about it, and the connection drops itself as on any other
    // error of its send.
    virtual std::int64_t EnvoyerFichier(int Descripteur, std::int64_t Position, std::int64_t Taille) {
        (void)Descripteur;
        (void)Position;
        (void)Taille;
        return -1;
    }
};
