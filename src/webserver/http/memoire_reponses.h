// The choice of the connections dropped when the answers waiting for their peers hold more memory than the
// server's bound (THttpServer, limites_http.h MemoireReponsesMax).
//
// ReponsesALacher(Tenues, Borne): the indexes of Tenues to drop so that the memory they hold comes back to
// Borne or under, in the order they are dropped: among the answers whose peer holds back bytes (PairRetient)
// and that are not spared (Epargnee: the answer that has just started), the one whose peer has taken nothing
// for longest (the smallest DernierePrise; the earlier in Tenues on a tie) first. Answers whose peers hold
// back nothing wait for this server, not for a peer: never dropped. Nothing when the total is within the
// bound or the bound is 0 (none); fewer than needed when the others may not be dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TReponseTenue {
    std::int64_t Octets = 0;
    std::int64_t DernierePrise = 0;
    bool PairRetient = false;
    bool Epargnee = false;
};

std::vector<std::size_t> ReponsesALacher(const std::vector<TReponseTenue>& Tenues, std::int64_t Borne);
