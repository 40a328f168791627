// Fuzz target of the binary formatters: arbitrary bytes read as objects (LireObjet) and as sequences of
// values, by both formatters, with exceptions on and off.
//
// Input: byte 0 chooses the formatter (bit 0: with size), DeclencherExceptions (bit 1) and the reading
// (bit 2: objects, else values); the rest is the stream. Reading objects, every object read is written back
// and read again, and its second writing must give the bytes of its first. Reading values, each value is
// preceded by a byte naming its kind, and the count of values read is bounded by the input's size. Stream
// errors (plateforme::EStreamError and below) are the expected answer to bad input; anything else escaping, a
// crash or a sanitizer report is a fault.
//
// Built two ways:
//   - with libFuzzer (scripts/fuzz.sh): clang -fsanitize=fuzzer,address,undefined;
//   - with TV_FUZZ_DRIVER defined: a plain program with its own driver, run by the tests. It feeds a fixed
//     number of inputs, made from a fixed seed (hand-written streams, their mutations and random bytes), and
//     stops early after a few seconds. "--graines DIR" writes the hand-written streams into DIR as a corpus;
//     file arguments are run as inputs (to replay what libFuzzer found).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/serialization/custom_serializable.h"
#include "foundation/serialization/formatter_format.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace {

// A node holding a value of most kinds and child nodes.
class TNoeudFuzz : public TCustomSerializable {
    TV_DECLARER_CLASSE(TNoeudFuzz)

    TNoeudFuzz() = default;
    explicit TNoeudFuzz(TConstructionVierge v) : TCustomSerializable(v) {}

    void Ecrire(IFormatter* f, TClasseFormat c) override {
        f->EcrireEntier(Valeur);
        f->EcrireBooleen(Drapeau);
        f->EcrireDouble(Reel);
        f->EcrireExtended(Etendu);
        f->EcrireChaine(Nom);
        f->EcrireChaineWide(NomLarge);
        f->EcrireBloc(Bloc, sizeof(Bloc));
        f->EcrireEntier(static_cast<int32_t>(Enfants.size()));
        for (const auto& e : Enfants)
            f->EcrireObjet(e.get(), c);
    }

    void Lire(IFormatter* f, TClasseFormat c) override {
        f->LireEntier(Valeur);
        f->LireBooleen(Drapeau);
        f->LireDouble(Reel);
        f->LireExtended(Etendu);
        f->LireChaine(Nom);
        f->LireChaineWide(NomLarge);
        f->LireBloc(Bloc, sizeof(Bloc));
        int32_t n = 0;
        f->LireEntier(n);
        // Each child takes at least the seven bytes of "NIL", or raises.
        for (int32_t i = 0; i < n; ++i)
            Enfants.emplace_back(LireObjetDe<TCustomSerializable>(*f, c));
    }

    int32_t Valeur = 0;
    bool Drapeau = false;
    double Reel = 0;
    long double Etendu = 0;
    std::string Nom;
    std::u16string NomLarge;
    uint8_t Bloc[8] = {};
    std::vector<std::unique_ptr<TCustomSerializable>> Enfants;
};
TV_DEFINIR_CLASSE_VIERGE(TNoeudFuzz, TCustomSerializable)

// A format class: a marker byte, then the object's own form.
class TFormatFuzz : public TCustomFormatSerialisation {
    TV_DECLARER_CLASSE_FORMAT(TFormatFuzz)

    static IFormatter* Formatter(IInterface* i) {
        IFormatter* f = nullptr;
        if (!Supports(i, f)) std::abort();
        return f;
    }
    static void Ecrire(TObject* o, IInterface* i) {
        ISerializable* s = nullptr;
        if (!Supports(o, s)) std::abort();
        Formatter(i)->EcrireOctet(0xF0);
        s->Ecrire(Formatter(i), ClasseFormat());
    }
    static void Lire(TObject* o, IInterface* i) {
        ISerializable* s = nullptr;
        if (!Supports(o, s))
            throw plateforme::EReadError("Erreur de lecture du flux : objet non sérialisable");
        uint8_t marque = 0;
        Formatter(i)->LireOctet(marque);
        s->Lire(Formatter(i), ClasseFormat());
    }
    static TObject* CreerEtLire(TClass c, IInterface* i) {
        if (c->CreerVierge == nullptr)
            throw plateforme::EReadError("Erreur de lecture du flux : classe non créable");
        std::unique_ptr<TObject> o(c->CreerVierge());
        Lire(o.get(), i);
        return o.release();
    }
};
TV_DEFINIR_CLASSE_FORMAT(TFormatFuzz, TCustomFormatSerialisation)

void Enregistrer() {
    EnregistrerClasse(TNoeudFuzz::Classe());
    EnregistrerClasse(TCustomSerializable::Classe());
    EnregistrerClasseFormat(TFormatFuzz::ClasseFormat());
}

std::unique_ptr<TBinaryFormatter> Formatter(bool avecTaille, plateforme::TStream* flux) {
    if (avecTaille) return std::make_unique<TBinaryFormatterWithSize>(flux, nullptr, false);
    return std::make_unique<TBinaryFormatter>(flux, nullptr, false);
}

std::vector<uint8_t> Ecrire(bool avecTaille, TObject* objet, TClasseFormat format) {
    auto f = Formatter(avecTaille, nullptr);
    f->EcrireObjet(objet, format);
    const uint8_t* m = f->GetMemoire();
    return m == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(m, m + f->GetTaille());
}

// An object read is written back, read again and written again: both writings must be the same bytes.
void VerifierAllerRetour(bool avecTaille, TObject* objet) {
    for (TClasseFormat format : {static_cast<TClasseFormat>(nullptr), TFormatFuzz::ClasseFormat()}) {
        const std::vector<uint8_t> premier = Ecrire(avecTaille, objet, format);
        plateforme::TMemoryBlockStream flux(premier.data(), static_cast<int64_t>(premier.size()));
        auto f = Formatter(avecTaille, &flux);
        std::unique_ptr<TObject> relu(f->LireObjet(nullptr));
        if (Ecrire(avecTaille, relu.get(), format) != premier || f->GetPosition() != f->GetTaille())
            std::abort();
    }
}

void LireObjets(TBinaryFormatter& f, bool avecTaille) {
    while (f.GetPosition() < f.GetTaille()) {
        std::unique_ptr<TObject> objet(f.LireObjet(nullptr));
        if (objet != nullptr) VerifierAllerRetour(avecTaille, objet.get());
    }
}

void LireValeurs(TBinaryFormatter& f) {
    uint8_t tampon[256];
    // Bounded: a position value may send the reading back.
    for (int64_t reste = 4 * int64_t{f.GetTaille()} + 16; reste > 0; --reste) {
        uint8_t genre = 0;
        if (f.LireOctet(genre) != 1) return;
        switch (genre % 20) {
            case 0: {
                bool v;
                f.LireBooleen(v);
                break;
            }
            case 1: {
                char v;
                f.LireCaractere(v);
                break;
            }
            case 2: {
                int16_t v;
                f.LireSmallInt(v);
                break;
            }
            case 3: {
                int32_t v;
                f.LireEntier(v);
                break;
            }
            case 4: {
                int64_t v;
                f.LireInt64(v);
                break;
            }
            case 5: {
                uint32_t v;
                f.LireCardinal(v);
                break;
            }
            case 6: {
                double v;
                f.LireDouble(v);
                break;
            }
            case 7: {
                long double v = 0;
                f.LireExtended(v);
                break;
            }
            case 8: {
                std::string v;
                f.LireChaine(v);
                break;
            }
            case 9: {
                std::u16string v;
                f.LireChaineWide(v);
                break;
            }
            case 10:
            case 11: {
                uint8_t taille = 0;
                f.LireOctet(taille);
                if (genre % 20 == 10)
                    f.LireBloc(tampon, taille);
                else
                    f.Lire(tampon, taille);
                break;
            }
            case 12: {
                plateforme::TMemoryStream destination;
                f.LireFlux(destination);
                break;
            }
            case 13:
            case 14: {
                std::unique_ptr<TObject> objet(f.LireObjet(nullptr));
                break;
            }
            case 15: {
                std::unique_ptr<TNoeudFuzz> objet(LireObjetDe<TNoeudFuzz>(f, nullptr));
                break;
            }
            case 16: {
                int32_t position = 0;
                f.LireEntier(position);
                f.SetPosition(position);
                break;
            }
            case 17: {
                uint16_t v;
                f.LireMot(v);
                break;
            }
            case 18: {
                int8_t v;
                f.LireShortInt(v);
                break;
            }
            default: {
                uint8_t v;
                f.LireOctet(v);
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool enregistre = (Enregistrer(), true);
    (void)enregistre;
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const bool avecTaille = (options & 1) != 0;
    plateforme::TMemoryBlockStream flux(data + 1, static_cast<int64_t>(size - 1));
    auto f = Formatter(avecTaille, &flux);
    f->DeclencherExceptions = (options & 2) != 0;
    try {
        if (options & 4)
            LireObjets(*f, avecTaille);
        else
            LireValeurs(*f);
    } catch (const plateforme::EStreamError&) {
        // The expected answer to bad input.
    }
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>

#include "platform/fuzz_pilote.h"

namespace {

// Hand-written inputs: each kind of formatter, objects of both forms, values of every kind.
std::vector<std::vector<uint8_t>> Graines() {
    Enregistrer();
    std::vector<std::vector<uint8_t>> graines;
    for (uint8_t avecTaille = 0; avecTaille < 2; ++avecTaille) {
        TNoeudFuzz racine;
        racine.Valeur = 1000000;
        racine.Drapeau = true;
        racine.Reel = 1.0;
        racine.Etendu = -1.5L;
        racine.Nom = "racine";
        racine.NomLarge = u"\u00E9t\u00E9";
        racine.Bloc[0] = 7;
        auto enfant = std::make_unique<TNoeudFuzz>();
        enfant->Nom = "enfant";
        enfant->Enfants.push_back(std::make_unique<TCustomSerializable>());
        racine.Enfants.push_back(std::move(enfant));
        racine.Enfants.push_back(nullptr);
        for (TClasseFormat format : {static_cast<TClasseFormat>(nullptr), TFormatFuzz::ClasseFormat()}) {
            std::vector<uint8_t> g = {static_cast<uint8_t>(4 | avecTaille)};
            const std::vector<uint8_t> objet = Ecrire(avecTaille, &racine, format);
            g.insert(g.end(), objet.begin(), objet.end());
            graines.push_back(g);
        }
        // One value of each kind, each behind its kind byte.
        auto f = Formatter(avecTaille, nullptr);
        const uint8_t bloc[3] = {1, 2, 3};
        plateforme::TMemoryStream source;
        source.WriteBuffer("flux", 4);
        for (uint8_t genre = 0; genre < 20; ++genre) {
            f->EcrireOctet(genre);
            switch (genre) {
                case 0:
                    f->EcrireBooleen(true);
                    break;
                case 1:
                    f->EcrireCaractere('c');
                    break;
                case 2:
                    f->EcrireSmallInt(-2);
                    break;
                case 3:
                    f->EcrireEntier(-3);
                    break;
                case 4:
                    f->EcrireInt64(-4);
                    break;
                case 5:
                    f->EcrireCardinal(5);
                    break;
                case 6:
                    f->EcrireDouble(6.5);
                    break;
                case 7:
                    f->EcrireExtended(7.25L);
                    break;
                case 8:
                    f->EcrireChaine("huit");
                    break;
                case 9:
                    f->EcrireChaineWide(u"neuf");
                    break;
                case 10:
                case 11:
                    f->EcrireOctet(3);
                    f->EcrireBloc(bloc, 3);
                    break;
                case 12:
                    f->EcrireFlux(source);
                    break;
                case 13:
                case 15:
                    f->EcrireObjet(racine.Enfants[0].get(), nullptr);
                    break;
                case 14:
                    f->EcrireObjet(nullptr, nullptr);
                    break;
                case 16:
                    f->EcrireEntier(0);
                    break;
                default:
                    f->EcrireOctet(genre);
                    break;
            }
        }
        std::vector<uint8_t> g = {static_cast<uint8_t>(avecTaille)};
        g.insert(g.end(), f->GetMemoire(), f->GetMemoire() + f->GetTaille());
        graines.push_back(g);
    }
    return graines;
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Interessants = {0x00, 0x01, 0x03, 0x07, 0x7F, 0x80, 0xFE, 0xFF};
    mutation.Speciale = CopierMorceauFuzz;  // nests objects deeper, repeats values
    mutation.TailleMax = 4096;
    const TPiloteFuzz pilote{"formatter_fuzz", Graines,
                             [mutation](const std::vector<uint8_t>& graine, std::mt19937& aleatoire) {
                                 std::vector<uint8_t> d = MuterFuzz(mutation, graine, aleatoire);
                                 // Half of the time the seed's own reading, exceptions on or off, whatever
                                 // the mutations did.
                                 if (!d.empty() && aleatoire() % 2 == 0)
                                     d[0] = static_cast<uint8_t>(graine[0] ^ (aleatoire() & 2));
                                 return d;
                             },
                             4, 64};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
