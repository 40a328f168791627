// Helpers of the network object model's tests: byte fixtures written by hand, writing and reading objects
// with the binary formatters, and a fixture that runs the module's start-up step once and a collector pass
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "clientserver/network/module_reseau.h"
#include "clientserver/network/objet_reseau.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/services/ramasse_miettes.h"

namespace essai {

using Octets = std::vector<uint8_t>;

inline Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Octets Entier(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

inline Octets Chaine(std::string_view s) {
    return Entier(static_cast<int32_t>(s.size())) + Octets(s.begin(), s.end());
}

inline Octets Booleen(bool b) {
    return {static_cast<uint8_t>(b ? 1 : 0)};
}

inline Octets Identifiant(const TypeIdentifiantReseau& id) {
    return Octets(id.Octets.begin(), id.Octets.end());
}

// A parameter's fields as its value parameter writes them: name, Indice 0, not temporary.
inline Octets ChampsParametre(std::string_view Nom) {
    return Chaine(Nom) + Entier(0) + Booleen(false);
}

inline Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// Objet written with EcrireObjet through Format by the binary formatter.
inline Octets EcrireObjet(TObject* Objet, TClasseFormat Format) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(Objet, Format);
    return Contenu(f);
}

// A formatter over a copy of Donnees, positioned at the start, raising on short reads.
template <class F = TBinaryFormatter>
std::unique_ptr<F> Lecteur(const Octets& Donnees) {
    auto f = std::make_unique<F>(nullptr, nullptr, false);
    if (!Donnees.empty()) f->Ecrire(Donnees.data(), static_cast<int32_t>(Donnees.size()));
    f->SetPosition(0);
    f->DeclencherExceptions = true;
    return f;
}

class EssaiReseau : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { TSingletonRamasseMiettes::SetActif(true); }
    void TearDown() override { TSingletonRamasseMiettes::Executer(); }
};

}  // namespace essai
