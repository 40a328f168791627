/*
 * Answers the header's questions from the system's own interfaces. The unwinder walks the calling
 * thread's frames through a callback that appends each one, the thread's pthread attributes give
 * its stack, dladdr names a symbol, and dl_iterate_phdr lists the loaded objects. No state is
 * shared between the routines.
 */
#include "platform/pile_systeme.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <unwind.h>

#include <cstdlib>
#include <memory>

namespace plateforme {

namespace {

// _Unwind_Backtrace calls this once per frame, innermost first; answering _URC_NO_REASON lets the
// walk go on to the next frame.
_Unwind_Reason_Code Relever(_Unwind_Context* contexte, void* cadres) {
    static_cast<std::vector<TCadrePile>*>(cadres)->push_back(
        {static_cast<std::uintptr_t>(_Unwind_GetIP(contexte)),
         static_cast<std::uintptr_t>(_Unwind_GetCFA(contexte))});
    return _URC_NO_REASON;
}

}  // namespace

std::vector<TCadrePile> ReleverPile() {
    std::vector<TCadrePile> cadres;
    _Unwind_Backtrace(&Relever, &cadres);
    return cadres;
}

bool BornesPileThread(std::uintptr_t& Bas, std::uintptr_t& Haut) {
    pthread_attr_t attributs;
    if (pthread_getattr_np(pthread_self(), &attributs) != 0) return false;
    void* adresse = nullptr;
    std::size_t taille = 0;
    const bool ok = pthread_attr_getstack(&attributs, &adresse, &taille) == 0;
    pthread_attr_destroy(&attributs);
    if (!ok) return false;
    Bas = reinterpret_cast<std::uintptr_t>(adresse);
    Haut = Bas + taille;
    return true;
}

std::string NomSymboleDynamique(std::uintptr_t Adresse) {
    Dl_info info{};
    // dladdr answers 0 when no loaded object covers Adresse; a covered address may still have no
    // symbol name.
    if (dladdr(reinterpret_cast<void*>(Adresse), &info) == 0 || info.dli_sname == nullptr) return {};
    int etat = 0;
    std::unique_ptr<char, decltype(&std::free)> clair(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &etat), &std::free);
    // A status other than 0 means the name is not a mangled C++ name (a C function such as abort),
    // so the raw name is kept.
    return etat == 0 && clair ? std::string(clair.get()) : std::string(info.dli_sname);
}

std::uintptr_t BaseCodeProgramme() {
    std::uintptr_t base = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* resultat) -> int {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& ph = info->dlpi_phdr[i];
                if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X) != 0) {
                    *static_cast<std::uintptr_t*>(resultat) = info->dlpi_addr + ph.p_vaddr;
                    break;
                }
            }
            return 1;  // the first object listed is the main executable
        },
        &base);
    return base;
}

}  // namespace plateforme
