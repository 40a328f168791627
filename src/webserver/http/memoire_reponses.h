// The choice of the connections dropped when the answers waiting for their peers hold more memory than the
// server's bound (THttpServer, limites_http.h MemoireReponsesMax) and the disk takes no more of them
// (DisqueReponsesMax reached or off, or the file impossible to make): the answers it takes are moved there
// and nobody is dropped.
//
// A peer that takes bytes of its answer is a reader, and a reader is never dropped here, however long ago it
// last took some: a reader's system shows its progress only in steps, up to a minute apart for a slow one,
// and an answer cut after its "200 OK" is a failure the client takes for a success. What a peer took is
// counted from the start of its answer (Pris). Its system takes the first bytes into its receive buffer
// whether its reader reads or not, so those prove nothing unless there are many: a peer is a reader once it
// took kPrisLecteur bytes or more since its answer started (a browser's system holds about 128 KiB unread:
// such a peer is left to the send deadline, which drops it once it takes nothing for two minutes), or once it
// took bytes again after those first ones (Reprise: seen more than a moment after its answer started,
// THttpConnection::kPremiersOctetsMs). The others whose peers hold back bytes (PairRetient) are non-readers
// and may be dropped.
//
// ReponsesALacher(Tenues, Borne, Entrante): the indexes of Tenues to drop so that the memory they hold, plus
// Entrante (an answer about to start, not in Tenues), comes back to Borne or under, in the order they are
// dropped: non-readers that are not spared (Epargnee: the answer that has just started), the one whose
// answer started first (the smallest Debut; the earlier in Tenues on a tie) first. Readers and answers whose
// peers hold back nothing (they wait for this server, not for a peer) are never dropped. Nothing when the
// total is within the bound or the bound is 0 (none); fewer than needed when the others may not be dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TReponseTenue {
    std::int64_t Octets = 0;  // the memory the answer holds
    std::int64_t Debut = 0;   // when the answer started, on the server's clock
    std::int64_t Pris = 0;    // the bytes its peer took since then
    bool Reprise = false;
    bool PairRetient = false;
    bool Epargnee = false;
};

inline constexpr std::int64_t kPrisLecteur = 64 * 1024;

// The peer reads its answer (see above).
bool Lecteur(const TReponseTenue& Tenue);

std::vector<std::size_t> ReponsesALacher(const std::vector<TReponseTenue>& Tenues, std::int64_t Borne,
                                         std::int64_t Entrante = 0);
