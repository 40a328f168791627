// Fuzz target of the object reader over every class of the libraries that a blank instance can be made of
// (foundation, data engines, localisation): the list is generated at build time from their sources
// (cmake/ClassesVierges.cmake), each class registered by name, so that a stream may name any of them.
//
// Input: byte 0 chooses the formatter (bit 0: with size) and DeclencherExceptions (bit 1); byte 1 the class
// asked (ClasseAttendue of LireObjet): its rank in the list modulo the list's length plus one, the last
// value asking for no class. The rest is the stream, read as objects until its end. Each object read must be
// of the class asked (or derive from it); it is written back, the writing read again (exceptions on) up to
// its last byte, and written again: both writings must be the same bytes. Stream errors
// (plateforme::EStreamError and below) are the expected answer to bad input; anything else escaping, a
// crash, a leak or a sanitizer report is a fault. Each object read is freed as its reader must
// (LibererObjetLu: the elements of the object arrays that do not own them go with it), then a collector pass
// frees the temporaries.
//
// Built two ways, like the formatter's target (foundation/serialization/formatter_fuzz.cpp): with libFuzzer
// (scripts/fuzz.sh lecteur_objets), or with TV_FUZZ_DRIVER as a plain program running a short fixed-seed
// run in the tests (platform/fuzz_pilote.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/serialization/formatter_format.h"
#include "foundation/services/ramasse_miettes.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

// Generated (see above).
std::vector<TClass> ClassesViergesDesBibliotheques();
std::vector<TClasseFormat> ClassesFormatDesBibliotheques();

namespace {

const std::vector<TClass>& Classes() {
    static const std::vector<TClass> classes = [] {
        InitialiserParametres();
        std::vector<TClass> liste = ClassesViergesDesBibliotheques();
        for (TClass c : liste)
            EnregistrerClasse(c);
        for (TClasseFormat f : ClassesFormatDesBibliotheques())
            EnregistrerClasseFormat(f);
        TSingletonRamasseMiettes::SetActif(true);
        return liste;
    }();
    return classes;
}

bool DeriveDe(TClass Classe, TClass Ancetre) {
    for (TClass c = Classe; c != nullptr; c = c->Parent)
        if (c == Ancetre) return true;
    return false;
}

std::unique_ptr<TBinaryFormatter> Formatter(bool avecTaille, plateforme::TStream* flux) {
    if (avecTaille) return std::make_unique<TBinaryFormatterWithSize>(flux, nullptr, false);
    return std::make_unique<TBinaryFormatter>(flux, nullptr, false);
}

std::vector<uint8_t> Ecrire(bool avecTaille, TObject* objet) {
    auto f = Formatter(avecTaille, nullptr);
    f->EcrireObjet(objet, nullptr);
    const uint8_t* m = f->GetMemoire();
    return m == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(m, m + f->GetTaille());
}

// The object freed as its reader must free it.
struct TLiberateur {
    void operator()(TObject* o) const { LibererObjetLu(o); }
};
using TObjetLu = std::unique_ptr<TObject, TLiberateur>;

void VerifierAllerRetour(bool avecTaille, TObject* objet, TClass demandee) {
    const std::vector<uint8_t> premier = Ecrire(avecTaille, objet);
    plateforme::TMemoryBlockStream flux(premier.data(), static_cast<int64_t>(premier.size()));
    auto f = Formatter(avecTaille, &flux);
    f->DeclencherExceptions = true;
    TObjetLu relu(f->LireObjet(nullptr, demandee));
    if (relu == nullptr || relu->ClassType() != objet->ClassType()) std::abort();
    if (f->GetPosition() != f->GetTaille()) std::abort();
    if (Ecrire(avecTaille, relu.get()) != premier) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<TClass>& classes = Classes();
    if (size < 2) return 0;
    const bool avecTaille = (data[0] & 1) != 0;
    const size_t rang = data[1] % (classes.size() + 1);
    const TClass demandee = rang < classes.size() ? classes[rang] : nullptr;
    {
        plateforme::TMemoryBlockStream flux(data + 2, static_cast<int64_t>(size - 2));
        auto f = Formatter(avecTaille, &flux);
        f->DeclencherExceptions = (data[0] & 2) != 0;
        try {
            while (f->GetPosition() < f->GetTaille()) {
                TObjetLu objet(f->LireObjet(nullptr, demandee));
                if (objet == nullptr) continue;
                if (demandee != nullptr && !DeriveDe(objet->ClassType(), demandee)) std::abort();
                VerifierAllerRetour(avecTaille, objet.get(), demandee);
            }
        } catch (const plateforme::EStreamError&) {
            // The expected answer to bad input.
        }
    }
    TSingletonRamasseMiettes::Executer();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>
#include <string>

#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/results/erreur.h"
#include "platform/fuzz_pilote.h"
#include "foundation/trees/arbre.h"

namespace {

size_t RangDe(TClass Classe) {
    const std::vector<TClass>& classes = Classes();
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i] == Classe) return i;
    return classes.size();
}

// A seed: the options, the class asked, the object's writing.
std::vector<uint8_t> Graine(bool avecTaille, TObject* objet, TClass demandee) {
    std::vector<uint8_t> g = {static_cast<uint8_t>(avecTaille ? 3 : 2),
                              static_cast<uint8_t>(RangDe(demandee))};
    const std::vector<uint8_t> octets = Ecrire(avecTaille, objet);
    g.insert(g.end(), octets.begin(), octets.end());
    return g;
}

// Every class's blank instance that writes and reads back, then a few objects with contents: an error with
// a child, a tree, arrays of texts (sparse and paged), a string parameter, an object array holding them.
std::vector<std::vector<uint8_t>> Graines() {
    std::vector<std::vector<uint8_t>> graines;
    for (TClass c : Classes()) {
        if (c->CreerVierge == nullptr) continue;
        TObjetLu vierge(c->CreerVierge());
        try {
            for (bool avecTaille : {false, true}) {
                std::vector<uint8_t> g = Graine(avecTaille, vierge.get(), c);
                plateforme::TMemoryBlockStream flux(g.data() + 2, static_cast<int64_t>(g.size() - 2));
                auto f = Formatter(avecTaille, &flux);
                f->DeclencherExceptions = true;
                TObjetLu relu(f->LireObjet(nullptr, c));
                graines.push_back(std::move(g));
            }
        } catch (...) {
            // A blank instance that cannot be written or read back is no seed.
        }
    }

    TErreur* erreur = TErreur::Creer("parent");
    erreur->Ajouter(TErreur::Creer("enfant"));
    TArbre arbre;
    auto* fils = new TArbre();
    arbre.AjouterFils(fils);
    fils->AjouterFils(new TArbre());
    TArrayOfString textes(4, true, false, false);
    textes.EcrirePlace("un", 0);
    textes.EcrirePlace("trois", 2);
    TPagedArrayOfString pagine(2, true, false, false);
    pagine.EcrirePlace("a", 0);
    pagine.EcrirePlace("e", 4);
    TParametreString parametre("Nom", false);
    parametre.SetValeur("valeur");
    TArrayOfTObject objets(4, true, false, false);
    objets.EcrirePlace(erreur, 0);
    objets.EcrirePlace(&textes, 1);
    objets.EcrirePlace(&parametre, 3);
    for (bool avecTaille : {false, true}) {
        graines.push_back(Graine(avecTaille, erreur, TResultat::Classe()));
        graines.push_back(Graine(avecTaille, &arbre, TArbre::Classe()));
        graines.push_back(Graine(avecTaille, &textes, TArrayOfString::Classe()));
        graines.push_back(Graine(avecTaille, &pagine, TCustomArray::Classe()));
        graines.push_back(Graine(avecTaille, &parametre, nullptr));
        graines.push_back(Graine(avecTaille, &objets, TArrayOfTObject::Classe()));
    }
    TSingletonRamasseMiettes::Executer();
    return graines;
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Entete = 2;  // the options and the class asked
    mutation.Interessants = {0x00, 0x01, 0x02, 0x03, 0xFF};
    mutation.Speciale = [](std::vector<uint8_t>& d, size_t, std::mt19937& aleatoire) {
        // Another class asked.
        if (d.size() >= 2) d[1] = static_cast<uint8_t>(aleatoire());
    };
    mutation.TailleMax = 4096;
    const TPiloteFuzz pilote{"lecteur_objets_fuzz", Graines, MuteurFuzz(std::move(mutation)), 17, 64};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
