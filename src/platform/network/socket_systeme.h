// Calls on a connected socket's system descriptor that the Qt sockets do not offer: sending without a copy
// into Qt's buffer, sending a file's bytes straight from the file, closing the sending side, and socket
// options. The descriptor belongs to the caller (a Qt socket's socketDescriptor()); nothing here closes it.
//
// EnvoyerSansAttente sends what the system takes at once of Octets; Suite holds the bytes back for a moment,
// as more follow at once (the header of a file that leaves with sendfile). EnvoyerFichierSansAttente sends
// at most Taille bytes of the open file Fichier from Position (the file's own offset is left as it is).
// Neither blocks on a non-blocking socket, and neither lets a peer that is gone end the process with
// SIGPIPE (it is a failure, EPIPE). Both answer a TResultatEnvoi:
//   - Envoyes: the bytes the system took (0 when it took none);
//   - a socket whose send buffer is full, or a call interrupted by a signal, is no failure: Envoyes 0,
//     Erreur 0 (try again when the socket drains);
//   - any other failure: Envoyes 0, Erreur the system's error number, TexteErreur its text.
// A file that ends before Position + Taille sends what there is (0 bytes at or past its end, no failure).
//
// FermerEnvoiSocket shuts the sending side down (the peer reads the end of the stream); its failure (the
// peer already gone) is of no use to the caller and is ignored. FixerAttenteFermeture sets SO_LINGER
// (Active, Secondes); AutoriserDiffusion sets SO_BROADCAST. Both answer whether the system accepted it.
//
// OctetsRecusEnAttente: the bytes that have arrived on the socket and that nobody has read yet (the system's
// receive queue, not Qt's buffer); 0 when there are none or the system cannot tell.
// OctetsNonPris: the bytes this side handed to the system that the peer has not taken yet (the send queue,
// sent or not, not yet acknowledged: it shrinks as the peer reads, even while the system takes nothing more
// from this side); -1 when the system cannot tell.
// OctetsAcquittes: the bytes of this side that the peer's system has acknowledged since the connection opened
// (what it took, read by its reader or held in its receive buffer); -1 when the system cannot tell.
// ConnexionRompue: true once the system has ended the connection for good without this side closing it (the
// peer reset it, or the system gave up on it): what it still held for the peer is lost, and nothing more
// reaches it. False for a connection that lives, or that only the peer's end of input ends.
// DupliquerSocket: a descriptor of the caller's own for the same socket (closed on exec), which stays open
// when the first one is closed (Qt closes its socket's descriptor at the peer's end of input), or -1 when the
// process has no descriptor left; FermerDescripteurSocket closes such a descriptor.
// JeterOctetsRecus reads and drops, without waiting, up to Max of those bytes and answers how many it dropped
// (0 on any failure): a socket closed with bytes unread makes the system reset the connection, and the peer
// may then lose the last answer it was sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plateforme {

struct TResultatEnvoi {
    std::int64_t Envoyes = 0;
    int Erreur = 0;
    std::string TexteErreur;

    bool Echec() const noexcept { return Erreur != 0; }
};

TResultatEnvoi EnvoyerSansAttente(int Socket, const char* Octets, std::size_t Taille, bool Suite);
TResultatEnvoi EnvoyerFichierSansAttente(int Socket, int Fichier, std::int64_t Position, std::size_t Taille);
void FermerEnvoiSocket(int Socket) noexcept;
bool FixerAttenteFermeture(int Socket, bool Active, int Secondes) noexcept;
bool AutoriserDiffusion(int Socket) noexcept;
std::int64_t OctetsRecusEnAttente(int Socket) noexcept;
std::int64_t OctetsNonPris(int Socket) noexcept;
std::int64_t OctetsAcquittes(int Socket) noexcept;
std::int64_t JeterOctetsRecus(int Socket, std::size_t Max) noexcept;
bool ConnexionRompue(int Socket) noexcept;
int DupliquerSocket(int Socket) noexcept;
void FermerDescripteurSocket(int Socket) noexcept;

}  // namespace plateforme
