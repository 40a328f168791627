// Thread identities for the per-thread storages.
//
// On Linux a thread id is reused as soon as its thread has been joined, so an id cannot tell an ended thread
// from a new one. Each thread is given instead a token the first time it asks for its identity: a sequence
// number drawn from a process-wide counter (1 for the first thread that asks, never reused) and a flag that
// the token's thread-local destructor sets when the thread ends. TIdentiteThread is what a storage keeps of
// a thread: the number, and a shared handle on the flag that stays readable after the thread is gone.
//
// The flag is set with release order and read with acquire order: once a reader sees a thread ended, it sees
// everything that thread wrote before its end (its list of values, in particular).
//
// REQUIRES: a thread asks for its identity no more after its thread-local objects have begun to be destroyed
// (a thread-local destructor that runs after the token's must not register values in a per-thread storage).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

struct TIdentiteThread {
    uint64_t Numero = 0;                               // 0: no thread
    std::shared_ptr<const std::atomic<bool>> Termine;  // set when the thread has ended

    bool EstCourant() const;
    bool EstTermine() const noexcept { return Termine && Termine->load(std::memory_order_acquire); }
};

// The calling thread's identity (its token is created by the first call).
TIdentiteThread IdentiteThreadCourant();

// The calling thread's sequence number; the same value as IdentiteThreadCourant().Numero, without a copy.
uint64_t NumeroThreadCourant();
