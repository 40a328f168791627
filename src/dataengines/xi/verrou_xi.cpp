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

std::shared_mutex& XiVerrou() {
    static std::shared_mutex verrou;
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
