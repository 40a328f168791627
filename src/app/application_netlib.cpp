/*
 * Keeps the network bases in a vector of owned slots indexed from zero and fills each slot only
 * when it is asked for. It also registers the application object as the client/server layer's
 * network application for as long as the object lives.
 */
#include "app/application_netlib.h"

#include <stdexcept>

#include "clientserver/data/net_base.h"

TV_DEFINIR_CLASSE(TApplicationNetlib, TApplicationDBCalvane)

void TApplicationNetlib::AfterConstruction() {
    TApplicationDBCalvane::AfterConstruction();
    DefinirApplicationReseau(this);
}

TApplicationNetlib::~TApplicationNetlib() {
    // Clears the registration only when it still points at this object, so an application
    // registered meanwhile stays registered.
    if (ApplicationReseau() == this) DefinirApplicationReseau(nullptr);
}

void TApplicationNetlib::Finaliser() {
    if (NiveauInitialisation == 1) {
        // In index order.
        for (auto& base : Bases_)
            base.reset();
        Bases_.clear();
    }
    TApplicationDBCalvane::Finaliser();
}

TObject* TApplicationNetlib::Base(std::int32_t Indice) {
    if (Indice < 0) throw std::out_of_range("TApplicationNetlib::Base");
    // Growing to Indice + 1 leaves the lower slots empty: asking for 2 on an empty list makes
    // three slots with only slot 2 filled.
    if (static_cast<std::size_t>(Indice) >= Bases_.size())
        Bases_.resize(static_cast<std::size_t>(Indice) + 1);
    auto& base = Bases_[static_cast<std::size_t>(Indice)];
    if (base == nullptr) base = CreerBase();
    return base.get();
}

TNetBase* TApplicationNetlib::NetBase(std::int32_t Indice) {
    return dynamic_cast<TNetBase*>(Base(Indice));
}

bool TApplicationNetlib::BaseExiste(std::int32_t Indice) const {
    return Indice >= 0 && static_cast<std::size_t>(Indice) < Bases_.size() &&
           Bases_[static_cast<std::size_t>(Indice)] != nullptr;
}

TApplicationNetlib* ApplicationNetlib() {
    return ObtenirApplicationComme<TApplicationNetlib>();
}
