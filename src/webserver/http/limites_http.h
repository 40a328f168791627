// The limits and time-outs of the HTTP connections: server settings (THttpServer::Limites) copied into
// each connection when its client connects.
//
// Requests past a limit get a short plain-text answer saying "Connection: close", and the connection
// closes:
//   CorpsMax          a Content-Length above it (or one that does not fit in 32 bits)       413
//   LigneRequeteMax   a request line longer than it (line end not counted)                   414
//   EnteteMax         header lines and the final empty line, line ends counted, above it     431
//   LignesEnteteMax   more header lines than it                                              431
// Deadlines, on the server's clock (THorlogeHttp::Millisecondes):
//   DelaiPremiereRequeteMs  a new connection that has received no byte yet: browsers open connections
//                       before they need them, and a busy browser may use one long after. Such a connection
//                       is never closed to make room at its address's cap; when descriptors run short, it
//                       is closed with the idle kept-alive ones, the longest waiting first
//                       (THttpServer::LibererDescripteurs).
//   DelaiEnteteMs       the whole header of a request, from its first byte on a new connection, or from the
//                       end of the previous answer; bytes that trickle in do not move it. Past it the
//                       connection is dropped.
//   DelaiInactiviteMs   a kept-alive connection that receives nothing after an answer (from the hand-over
//                       of the answer's last byte to the system), a body that stops arriving, and the wait
//                       for the peer to close after the server shut its side down.
//   DelaiEcritureMs     the system holding back bytes of an answer that the peer does not take (a reader
//                       that stops reading), from its last taking: past it the connection is dropped. An
//                       answer that waits for this server's own turn to be handed over is not counted. A
//                       reader's system reopens its window only once the reader has drained much of what
//                       it holds unread (most of its 128 KiB on Linux, the first time): a reader of 2 KB/s
//                       shows no taking for a minute at a time, hence two minutes here. Time in which the
//                       server itself hands nothing over (its event loop held up: the system's queue empty
//                       while the send buffer holds bytes) does not count; a held loop while the system's
//                       queue stays full counts (the peer took nothing of what waited for it): a peer last
//                       seen taking before the hold is dropped at the first check after a hold of the whole
//                       deadline. What readers that take nothing hold meanwhile is bounded by
//                       MemoireReponsesMax and DisqueReponsesMax.
// EnvoiEnAttenteMax: while the send buffer holds more, no further request is read (pipelined requests wait);
// answers are streamed in chunks of TailleTampon bytes, a chunk being written when the buffer holds less.
// ConnexionsParAdresseMax: connections at once from one peer address; idle kept-alive ones of the address are
// closed to make room for a newcomer, never a new one that has sent nothing yet. A newcomer that finds no
// room is held, not counted, until the end of its first request's header (NouveauxAuPlafondMax of them at
// most for each address), when room is sought again: it is then served, or answered the server's busy
// page (503, the connection closing after it); past that budget it gets the busy answer at once
// (http_server.h, "Room"). 0 switches the cap off (load tests over the loopback). AjusterAuxDescripteurs fits
// both to the descriptors of the process. MemoireReponsesMax: the memory that answers waiting for their peers
// may hold across all connections (THttpConnection::MemoireReponse: answers composed in memory and not wholly
// handed over, and the send buffers). Past it, the rest of answers composed in memory is moved to temporary
// files and sent from there (THttpServer, "Memory"), so that nobody is cut or refused for memory; only what
// the disk does not take stays under the former rule: the connections whose peers take nothing of their
// answers are dropped, and when readers hold the memory a new answer of more than EnvoiEnAttenteMax bytes is
// refused with 503 and Retry-After (memoire_reponses.h, THttpServer::PlacePourReponse). 0 switches the bound
// off (nothing is moved either). DisqueReponsesMax: the disk those files may hold together; an answer that
// would pass it stays in memory, with a journal line. 0: nothing goes to disk.
#pragma once

#include <algorithm>
#include <cstdint>

struct TLimitesHttp {
    std::int64_t CorpsMax = 16 * 1024;
    std::int64_t LigneRequeteMax = 4 * 1024;
    std::int64_t EnteteMax = 8 * 1024;
    std::int32_t LignesEnteteMax = 64;
    std::int64_t DelaiPremiereRequeteMs = 60000;
    std::int64_t DelaiEnteteMs = 10000;
    std::int64_t DelaiInactiviteMs = 10000;
    std::int64_t DelaiEcritureMs = 120000;
    std::int64_t EnvoiEnAttenteMax = 256 * 1024;
    std::int64_t TailleTampon = 32 * 1024;
    std::int32_t ConnexionsParAdresseMax = 256;
    std::int32_t NouveauxAuPlafondMax = 256;
    std::int64_t MemoireReponsesMax = 256LL * 1024 * 1024;
    std::int64_t DisqueReponsesMax = 4LL * 1024 * 1024 * 1024;
};

// Fits the per-address cap and the budget of newcomers held past the cap to a process that may open
// Descripteurs descriptors (its soft limit, raised to the hard one at start): each HTTP connection holds two,
// so an eighth of the connections they allow is Descripteurs / 16. One address may hold that many, never
// fewer than Reglage (the setting; 0: no cap), and as many again of its newcomers held past its cap: a silent
// flood from one address takes at most a quarter of the descriptors, the rest staying for the others, and
// takes nothing of another address's budget. Descripteurs 0 (unknown): the setting as it stands, and the
// budget's default.
inline void AjusterAuxDescripteurs(TLimitesHttp& Limites, std::int32_t Reglage, std::uint64_t Descripteurs) {
    constexpr std::uint64_t kDescripteursParPart = 16;
    Limites.ConnexionsParAdresseMax = Reglage;
    if (Descripteurs == 0) return;
    const auto part =
        static_cast<std::int32_t>(std::min<std::uint64_t>(Descripteurs / kDescripteursParPart, 0x7FFFFFFF));
    if (Reglage > 0) Limites.ConnexionsParAdresseMax = std::max(Reglage, part);
    Limites.NouveauxAuPlafondMax = part;
}
