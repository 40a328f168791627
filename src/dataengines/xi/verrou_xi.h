// The lock of the tables that threads read at once: one process-wide reader-writer lock over every Xi table
// that threads other than the one changing it read.
//
// Readers. A thread that reads shared tables beside others holds a TLectureXi for the whole of its reading.
// It reads without a position only (XiCopierArticle, XiVoirArticle, TIterateurXi, XiNombreArticles,
// XiTailleArticle, XiNombreChampsCle, XiVersion): those write nothing in a table, so any number of readers
// run at once. While a thread is read-only (TLectureXi, TPorteeLectureSeuleXi), a call that positions,
// changes or reads the position of a table that was made outside that scope (the positioning calls,
// XiRangCourant, XiNumeroCourant, XiNumerosEgaux, XiSauverPointeur, XiRestaurerPointeur, XiParcourir...,
// XiAjouter, XiSupprimer, XiModifier, XiDetruireTable) is a fault of the program: a checked build (below)
// stops there, naming the call (XiSignalerLectureSeule). Tables the thread makes inside the scope are its
// own: anything may be done with them.
//
// Writers. Every change of a shared table (the replica's orders, a base load, reload or close, the user
// base, the publication settings) is made while holding a TEcritureXi: the lock taken exclusively, so no
// reader is inside. It is re-entrant on its thread (only the outermost one takes and releases the lock). At
// the outermost release, every table changed by this thread inside it gets XiPreparerLecture, so that the
// readers find ranks by halves and the positioning calls of the changing thread afterwards write nothing
// that the readers read (their cursor state only): the thread that changes tables may keep reading them
// with a position, without the lock, while the readers run.
//
// The lock prefers writers: once a writer waits, no new reader gets in, so the server's orders are applied
// within one answer's time however many readers keep coming (a reader-preferring lock would let a steady
// flow of readers hold them off indefinitely). Hence a second shared take by one thread would wait for a
// writer that waits for the first: TLectureXi is re-entrant on its thread instead (only the outermost one
// takes and releases the shared lock; inside a TEcritureXi of its thread none is taken, the thread already
// keeping the others out). A writer must not wait for a reader while holding the lock.
//
// Guards (a checked build stops, naming the call, XiSignalerFauteVerrou):
//  - TEcritureXi asked by a thread that holds TLectureXi (an upgrade: it would wait for itself);
//  - a change (XiAjouter, XiModifier, XiSupprimer, the changes by number, XiDetruireTable) outside any
//    TEcritureXi of a table that read-only threads read, made while the lock is held (by readers, or by a
//    writer of another thread): the readers would see it half made, and the table would stay unprepared.
//    A table no read-only thread has read (a thread's scratch table) is the changing thread's own.
//
// Checked builds: the read-only check and the guards are compiled where TV_GARDES_XI is defined, in every
// build with assertions on and in the fuzz builds (TV_LIBFUZZER: optimised, without assertions), whose runs
// must stop on a breach as the checked server does. Elsewhere they cost nothing and report nothing.
#pragma once

#if !defined(NDEBUG) && !defined(TV_GARDES_XI)
#define TV_GARDES_XI
#endif

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

// A reader-writer lock that lets a waiting writer in before any reader that comes after it (the members of
// std::shared_mutex, for std::shared_lock and std::unique_lock).
class TVerrouXi {
  public:
    void lock();
    bool try_lock();
    void unlock();
    void lock_shared();
    bool try_lock_shared();
    void unlock_shared();
    // Whether a reader or a writer holds the lock now (a hint for the guards: read without the state's
    // mutex).
    bool Occupe() const { return occupants_.load(std::memory_order_relaxed) > 0; }

  private:
    std::mutex etat_;
    std::condition_variable libere_;
    int lecteurs_ = 0;
    int ecrivainsEnAttente_ = 0;
    bool ecrivain_ = false;
    std::atomic<int> occupants_{0};  // readers and writer inside
};

TVerrouXi& XiVerrou();

class TLectureXi {
  public:
    TLectureXi();
    ~TLectureXi();
    TLectureXi(const TLectureXi&) = delete;
    TLectureXi& operator=(const TLectureXi&) = delete;

  private:
    bool tient_ = false;  // this scope took the shared lock
};

class TEcritureXi {
  public:
    TEcritureXi();
    ~TEcritureXi();
    TEcritureXi(const TEcritureXi&) = delete;
    TEcritureXi& operator=(const TEcritureXi&) = delete;
};

// The read-only mark without the lock (a thread that knows nobody changes the tables meanwhile, tests).
class TPorteeLectureSeuleXi {
  public:
    TPorteeLectureSeuleXi();
    ~TPorteeLectureSeuleXi();
    TPorteeLectureSeuleXi(const TPorteeLectureSeuleXi&) = delete;
    TPorteeLectureSeuleXi& operator=(const TPorteeLectureSeuleXi&) = delete;
};

namespace detail {
extern constinit thread_local int ProfondeurLectureSeuleXi;
}  // namespace detail

// Whether this thread is read-only now.
inline bool XiLectureSeule() {
    return detail::ProfondeurLectureSeuleXi > 0;
}
// Reports a call that a read-only thread may not make: stops the program where the guards are compiled
// (TV_GARDES_XI; names the call on the error output first); does nothing otherwise.
void XiSignalerLectureSeule(const char* Appel);
// Reports a misuse Faute of the lock by the call Appel as XiSignalerLectureSeule does.
void XiSignalerFauteVerrou(const char* Appel, const char* Faute);

namespace detail {
// For xi.cpp: a change of table H by this thread (kept for the outermost TEcritureXi's release), and a table
// that goes (forgotten).
void XiNoterChangement(void* H);
void XiOublierTable(void* H);
// Whether this thread is inside a TEcritureXi.
bool XiEcritureOuverte();
}  // namespace detail
