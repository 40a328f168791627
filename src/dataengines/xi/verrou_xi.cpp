#include "dataengines/xi/verrou_xi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dataengines/xi/xi.h"

namespace {

constinit thread_local int ecritures = 0;
// The TLectureXi scopes open on this thread: the outermost one, outside a writer, holds the shared lock.
constinit thread_local int lectures = 0;
// The tables this thread changed inside its outermost TEcritureXi (each once).
thread_local std::vector<void*> changees;

}  // namespace

constinit thread_local int detail::ProfondeurLectureSeuleXi = 0;

void TVerrouXi::lock() {
    std::unique_lock<std::mutex> e(etat_);
    ++ecrivainsEnAttente_;
    libere_.wait(e, [this] { return !ecrivain_ && lecteurs_ == 0; });
    --ecrivainsEnAttente_;
    ecrivain_ = true;
    occupants_.fetch_add(1, std::memory_order_relaxed);
}

bool TVerrouXi::try_lock() {
    std::lock_guard<std::mutex> e(etat_);
    if (ecrivain_ || lecteurs_ > 0) return false;
    ecrivain_ = true;
    occupants_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void TVerrouXi::unlock() {
    {
        std::lock_guard<std::mutex> e(etat_);
        ecrivain_ = false;
        occupants_.fetch_sub(1, std::memory_order_relaxed);
    }
    libere_.notify_all();
}

void TVerrouXi::lock_shared() {
    std::unique_lock<std::mutex> e(etat_);
    libere_.wait(e, [this] { return !ecrivain_ && ecrivainsEnAttente_ == 0; });
    ++lecteurs_;
    occupants_.fetch_add(1, std::memory_order_relaxed);
}

bool TVerrouXi::try_lock_shared() {
    std::lock_guard<std::mutex> e(etat_);
    if (ecrivain_ || ecrivainsEnAttente_ > 0) return false;
    ++lecteurs_;
    occupants_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void TVerrouXi::unlock_shared() {
    bool dernier;
    {
        std::lock_guard<std::mutex> e(etat_);
        dernier = --lecteurs_ == 0;
        occupants_.fetch_sub(1, std::memory_order_relaxed);
    }
    if (dernier) libere_.notify_all();
}

TVerrouXi& XiVerrou() {
    static TVerrouXi verrou;
    return verrou;
}

TLectureXi::TLectureXi() {
    // Only the outermost scope takes the lock: a second shared take would wait behind a waiting writer,
    // itself waiting for the first. A writer's thread already keeps every other thread out.
    if (lectures++ == 0 && ecritures == 0) {
        XiVerrou().lock_shared();
        tient_ = true;
    }
    ++detail::ProfondeurLectureSeuleXi;
}

TLectureXi::~TLectureXi() {
    --detail::ProfondeurLectureSeuleXi;
    --lectures;
    if (tient_) XiVerrou().unlock_shared();
}

TEcritureXi::TEcritureXi() {
    if (ecritures++ > 0) return;
    // The shared lock held by this thread would keep its own exclusive take waiting for ever (and, the
    // writer waiting, every later reader).
    if (lectures > 0) XiSignalerFauteVerrou("TEcritureXi", "by a thread that holds TLectureXi (upgrade)");
    XiVerrou().lock();
}

TEcritureXi::~TEcritureXi() {
    if (--ecritures > 0) return;
    for (void* h : changees)
        XiPreparerLecture(h);
    changees.clear();
    XiVerrou().unlock();
}

TPorteeLectureSeuleXi::TPorteeLectureSeuleXi() {
    ++detail::ProfondeurLectureSeuleXi;
}

TPorteeLectureSeuleXi::~TPorteeLectureSeuleXi() {
    --detail::ProfondeurLectureSeuleXi;
}

void XiSignalerLectureSeule(const char* Appel) {
    XiSignalerFauteVerrou(Appel, "on a shared table by a read-only thread");
}

void XiSignalerFauteVerrou(const char* Appel, const char* Faute) {
#ifdef TV_GARDES_XI
    std::fprintf(stderr, "Xi: %s %s\n", Appel, Faute);
    std::abort();
#else
    (void)Appel;
    (void)Faute;
#endif
}

namespace detail {

bool XiEcritureOuverte() {
    return ecritures > 0;
}

void XiNoterChangement(void* H) {
    if (ecritures == 0) return;
    if (std::find(changees.begin(), changees.end(), H) == changees.end()) changees.push_back(H);
}

void XiOublierTable(void* H) {
    if (ecritures == 0) return;
    changees.erase(std::remove(changees.begin(), changees.end(), H), changees.end());
}

}  // namespace detail
