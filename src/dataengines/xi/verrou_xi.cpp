#include "dataengines/xi/verrou_xi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dataengines/xi/xi.h"

namespace {

constinit thread_local int ecritures = 0;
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
}

bool TVerrouXi::try_lock() {
    std::lock_guard<std::mutex> e(etat_);
    if (ecrivain_ || lecteurs_ > 0) return false;
    ecrivain_ = true;
    return true;
}

void TVerrouXi::unlock() {
    {
        std::lock_guard<std::mutex> e(etat_);
        ecrivain_ = false;
    }
    libere_.notify_all();
}

void TVerrouXi::lock_shared() {
    std::unique_lock<std::mutex> e(etat_);
    libere_.wait(e, [this] { return !ecrivain_ && ecrivainsEnAttente_ == 0; });
    ++lecteurs_;
}

bool TVerrouXi::try_lock_shared() {
    std::lock_guard<std::mutex> e(etat_);
    if (ecrivain_ || ecrivainsEnAttente_ > 0) return false;
    ++lecteurs_;
    return true;
}

void TVerrouXi::unlock_shared() {
    bool dernier;
    {
        std::lock_guard<std::mutex> e(etat_);
        dernier = --lecteurs_ == 0;
    }
    if (dernier) libere_.notify_all();
}

TVerrouXi& XiVerrou() {
    static TVerrouXi verrou;
    return verrou;
}

TLectureXi::TLectureXi() : verrou_(XiVerrou()) {
    ++detail::ProfondeurLectureSeuleXi;
}

TLectureXi::~TLectureXi() {
    --detail::ProfondeurLectureSeuleXi;
}

TEcritureXi::TEcritureXi() {
    if (ecritures++ == 0) XiVerrou().lock();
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
#ifndef NDEBUG
    std::fprintf(stderr, "Xi: %s on a shared table by a read-only thread\n", Appel);
    std::abort();
#else
    (void)Appel;
#endif
}

namespace detail {

void XiNoterChangement(void* H) {
    if (ecritures == 0) return;
    if (std::find(changees.begin(), changees.end(), H) == changees.end()) changees.push_back(H);
}

void XiOublierTable(void* H) {
    if (ecritures == 0) return;
    changees.erase(std::remove(changees.begin(), changees.end(), H), changees.end());
}

}  // namespace detail
