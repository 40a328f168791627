// The process-wide default tracer, used by every dump that is given no tracer.
//
// TraceurParDefaut creates it on first use: a tracer writing to memory, bounded to
// kLimiteMemoireTraceurParDefaut bytes (it keeps the most recent lines; nothing in the system reads them),
// and registers TTraceurParDefaut for finalisation; its Finaliser frees the tracer, and the next call creates
// a new one. Creation takes no lock: the first call comes from the main thread.
#pragma once

#include <cstdint>

#include "foundation/object/classe_finalisable.h"
#include "foundation/trace/traceur.h"

inline constexpr int64_t kLimiteMemoireTraceurParDefaut = 1 << 20;

class TTraceurParDefaut : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TTraceurParDefaut)

    static void Finaliser();
};

TCustomTraceur* TraceurParDefaut();
