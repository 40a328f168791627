// Fuzz target of the array readers: arbitrary bytes read as the stream form of a Cardinal array
// (array_stream.h), a paged Cardinal array (paged_array.h) or a fixed Cardinal array (fixed_array.h), alone
// or as an object named by its class.
//
// Input: byte 0 chooses the formatter (bit 0: with size), DeclencherExceptions (bit 1), the reading (bit 2:
// an object through LireObjet, else the array body read by a blank array) and the kind of array (bits 3-4: 0
// sparse, 1 paged, 2 fixed, 3 sparse); the rest is the stream. A stream error (plateforme::EStreamError and
// below) is the expected answer to bad input. An array read whole must hold together (count = occupied slots,
// the capacity a whole number of pages except for the fixed array, slots outside the capacity free, each
// page of a paged array no larger than a page), must survive the operations that walk all of its slots, and
// must write back bytes that read again to the same bytes. Anything else escaping, a crash or a sanitizer
// report is a fault.
//
// Built two ways, as the formatter's fuzz target is:
//   - with libFuzzer: clang -fsanitize=fuzzer,address,undefined, linking the foundation and platform
//   libraries;
//   - with TV_FUZZ_DRIVER defined: a plain program with its own driver, run by the tests. It feeds a fixed
//     number of inputs made from a fixed seed (hand-written arrays, their mutations and random bytes) and
//     stops early after a few seconds. "--graines DIR" writes the hand-written inputs into DIR as a corpus;
//     file arguments are run as inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using TArrayCardinal = TTemplateCustomArray<TMethodesCardinal>;

enum class Sorte { Sparse, Pagine, Fixe };

Sorte SorteDe(uint8_t options) {
    switch ((options >> 3) & 3) {
        case 1:
            return Sorte::Pagine;
        case 2:
            return Sorte::Fixe;
        default:
            return Sorte::Sparse;
    }
}

TClass ClasseDe(Sorte sorte) {
    switch (sorte) {
        case Sorte::Pagine:
            return TPagedArrayOfCardinal::Classe();
        case Sorte::Fixe:
            return TFixedArrayOfCardinal::Classe();
        default:
            return TArrayOfCardinal::Classe();
    }
}

std::unique_ptr<TBinaryFormatter> Formatter(bool avecTaille, plateforme::TStream* flux) {
    if (avecTaille) return std::make_unique<TBinaryFormatterWithSize>(flux, nullptr, false);
    return std::make_unique<TBinaryFormatter>(flux, nullptr, false);
}

std::vector<uint8_t> Ecrire(bool avecTaille, TArrayCardinal& a, bool objet) {
    auto f = Formatter(avecTaille, nullptr);
    if (objet)
        f->EcrireObjet(&a, nullptr);
    else
        a.Serialiser(f.get(), nullptr);
    return std::vector<uint8_t>(f->GetMemoire(), f->GetMemoire() + f->GetTaille());
}

std::unique_ptr<TArrayCardinal> Lire(bool avecTaille, const uint8_t* data, size_t size, bool objet,
                                     bool exceptions, Sorte sorte) {
    plateforme::TMemoryBlockStream flux(data, static_cast<int64_t>(size));
    auto f = Formatter(avecTaille, &flux);
    f->DeclencherExceptions = exceptions;
    if (objet) {
        std::unique_ptr<TObject> o(f->LireObjet(nullptr, ClasseDe(sorte)));
        if (o == nullptr) return nullptr;
        if (o->ClassType() != ClasseDe(sorte)) std::abort();
        return std::unique_ptr<TArrayCardinal>(dynamic_cast<TArrayCardinal*>(o.release()));
    }
    std::unique_ptr<TArrayCardinal> a(dynamic_cast<TArrayCardinal*>(ClasseDe(sorte)->CreerVierge()));
    a->Deserialiser(f.get(), nullptr);
    return a;
}

void Verifier(TArrayCardinal& a, Sorte sorte) {
    const int32_t capacite = a.GetNombreTotalElements();
    const int32_t parPage = a.GetElementsParPage();
    if (capacite < 0 || parPage < 1) std::abort();
    if (sorte != Sorte::Fixe && capacite % parPage != 0) std::abort();
    if (auto* p = dynamic_cast<TPagedArrayOfCardinal*>(&a)) {
        if (int64_t{p->GetNombrePages()} * parPage != capacite) std::abort();
        for (int32_t k = 0; k < p->GetNombrePages(); ++k) {
            TArrayOfCardinal* page = p->GetPage(k);
            if (page == nullptr || page->GetNombreTotalElements() > parPage || page->GetLibererElements())
                std::abort();
        }
    }
    int32_t occupees = 0;
    for (int32_t p = 0; p < capacite; ++p)
        occupees += a.EstPlaceLibre(p) ? 0 : 1;
    if (occupees != a.GetNombreElements() || !a.EstPlaceLibre(capacite)) std::abort();
    for (int32_t i = 0; i < occupees; ++i)
        if (a.PlaceVersIndice(a.IndiceVersPlace(i)) != i) std::abort();
}

std::unique_ptr<TArrayCardinal> Nouveau(Sorte sorte) {
    switch (sorte) {
        case Sorte::Pagine:
            return std::make_unique<TPagedArrayOfCardinal>(1, true, false, false);
        case Sorte::Fixe:
            return std::make_unique<TFixedArrayOfCardinal>(0, false, false);
        default:
            return std::make_unique<TArrayOfCardinal>(1, true, false, false);
    }
}

// Operations that walk every slot of the array read, on a copy so that the original is written back as read.
void Exercer(TArrayCardinal& a, Sorte sorte) {
    std::unique_ptr<TArrayCardinal> copie = Nouveau(sorte);
    copie->Assigner(&a, nullptr);
    // A fixed copy marks every slot of its capacity occupied, holes included.
    if (sorte != Sorte::Fixe && copie->Comparer(&a) != 0) std::abort();
    int32_t position = 0;
    copie->Chercher(7, position, -1);
    copie->ContientDoublons();
    copie->Tasser();
    copie->SetToujoursTrie(true);
    copie->Ajouter(7);
    copie->Retirer(7);
    copie->Trier();
    copie->Inserer(9, 0, true);
    copie->Supprimer(0, true);
    Verifier(*copie, sorte);
    copie->Vider();
}

void Enregistrer() {
    InitialiserModuleArrayOfCardinal();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool enregistre = (Enregistrer(), true);
    (void)enregistre;
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const bool avecTaille = (options & 1) != 0;
    const bool exceptions = (options & 2) != 0;
    const bool objet = (options & 4) != 0;
    const Sorte sorte = SorteDe(options);
    std::unique_ptr<TArrayCardinal> a;
    try {
        a = Lire(avecTaille, data + 1, size - 1, objet, exceptions, sorte);
    } catch (const plateforme::EStreamError&) {
        return 0;  // the expected answer to bad input
    }
    if (a == nullptr) return 0;  // "NIL"
    Verifier(*a, sorte);
    Exercer(*a, sorte);
    const std::vector<uint8_t> premier = Ecrire(avecTaille, *a, objet);
    auto relu = Lire(avecTaille, premier.data(), premier.size(), objet, true, sorte);
    if (relu == nullptr || Ecrire(avecTaille, *relu, objet) != premier) std::abort();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>

#include "platform/fuzz_pilote.h"

namespace {

// Hand-written inputs: arrays of several shapes of each kind, as bodies and as objects, through both
// formatters.
std::vector<std::vector<uint8_t>> Graines() {
    Enregistrer();
    std::vector<std::pair<Sorte, std::unique_ptr<TArrayCardinal>>> arrays;
    arrays.emplace_back(Sorte::Sparse, std::make_unique<TArrayOfCardinal>(32, true, false, false));
    auto a = std::make_unique<TArrayOfCardinal>(32, true, false, false);
    a->EcrirePlace(7, 0);
    a->EcrirePlace(9, 5);
    arrays.emplace_back(Sorte::Sparse, std::move(a));
    auto b = std::make_unique<TArrayOfCardinal>(7, false, true, false);
    for (uint32_t v : {5u, 1u, 4294967295u, 3u, 3u})
        b->Ajouter(v);
    b->EcrirePlace(8, 20);
    b->SetMaximum(12);
    arrays.emplace_back(Sorte::Sparse, std::move(b));
    auto c = std::make_unique<TArrayOfCardinal>(1, true, false, false);
    c->SetToujoursTrie(true);
    c->SetAvecDoublons(false);
    for (uint32_t v = 0; v < 10; ++v)
        c->Ajouter(v * 7919u);
    arrays.emplace_back(Sorte::Sparse, std::move(c));
    arrays.emplace_back(Sorte::Pagine, std::make_unique<TPagedArrayOfCardinal>(32, true, false, false));
    auto p = std::make_unique<TPagedArrayOfCardinal>(4, false, false, false);
    for (int32_t s : {1, 2, 9, 14})
        p->EcrirePlace(static_cast<uint32_t>(s) * 3u, s);
    p->Effacer(9, true);  // page 2 shrinks to nothing
    arrays.emplace_back(Sorte::Pagine, std::move(p));
    auto f = std::make_unique<TFixedArrayOfCardinal>(3, false, false);
    for (int32_t s = 0; s < 3; ++s)
        f->EcrirePlace(static_cast<uint32_t>(s) + 1u, s);
    arrays.emplace_back(Sorte::Fixe, std::move(f));
    auto g = std::make_unique<TFixedArrayOfCardinal>(40, true, false);
    g->Effacer(6, true);
    arrays.emplace_back(Sorte::Fixe, std::move(g));

    std::vector<std::vector<uint8_t>> graines;
    for (auto& [sorte, t] : arrays)
        for (uint8_t options = 0; options < 8; ++options) {
            const uint8_t bits = static_cast<uint8_t>(options | (static_cast<uint8_t>(sorte) << 3));
            std::vector<uint8_t> g = {bits};
            const std::vector<uint8_t> corps = Ecrire((options & 1) != 0, *t, (options & 4) != 0);
            g.insert(g.end(), corps.begin(), corps.end());
            graines.push_back(g);
        }
    return graines;
}

// The target's own mutation: an Int32 set to an interesting value (capacities, counts, slots, page sizes).
void EntierInteressant(std::vector<uint8_t>& d, size_t at, std::mt19937& aleatoire) {
    if (at + 4 > d.size()) return;
    static const uint32_t kEntiers[] = {0, 1, 31, 32, 33, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    const uint32_t v = kEntiers[aleatoire() % std::size(kEntiers)];
    for (size_t k = 0; k < 4; ++k)
        d[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Entete = 1;  // the kind and the options
    mutation.Interessants = {0x00, 0x01, 0x07, 0x20, 0x7F, 0x80, 0xFE, 0xFF};
    mutation.Speciale = EntierInteressant;
    mutation.TailleMax = 4096;
    const TPiloteFuzz pilote{"array_fuzz", Graines, MuteurFuzz(std::move(mutation)), 6, 96};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
