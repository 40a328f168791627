/*
 * Implements thread identities through a thread-local token per thread, created on first use. Each
 * token holds a number drawn from an atomic counter and a shared flag that its destructor sets
 * when the thread exits.
 */
#include "foundation/services/stockage_thread.h"

namespace {

std::atomic<uint64_t> gDernierNumero{0};

struct TJetonThread {
    // Relaxed order is enough because only uniqueness matters. Adding 1 keeps 0 free to mean no
    // thread.
    uint64_t numero = gDernierNumero.fetch_add(1, std::memory_order_relaxed) + 1;
    std::shared_ptr<std::atomic<bool>> termine = std::make_shared<std::atomic<bool>>(false);

    TJetonThread() = default;
    TJetonThread(const TJetonThread&) = delete;
    TJetonThread& operator=(const TJetonThread&) = delete;
    ~TJetonThread() { termine->store(true, std::memory_order_release); }
};

TJetonThread& Jeton() {
    thread_local TJetonThread jeton;
    return jeton;
}

}  // namespace

bool TIdentiteThread::EstCourant() const {
    return Numero != 0 && Numero == NumeroThreadCourant();
}

TIdentiteThread IdentiteThreadCourant() {
    TJetonThread& j = Jeton();
    return TIdentiteThread{j.numero, j.termine};
}

uint64_t NumeroThreadCourant() {
    return Jeton().numero;
}
