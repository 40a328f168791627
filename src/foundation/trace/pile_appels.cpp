#include "foundation/trace/pile_appels.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "foundation/trace/pile_appels_infos_debug.h"
#include "platform/pile_systeme.h"

TV_DEFINIR_CLASSE(TAppel, TObject)
TV_DEFINIR_CLASSE(TPileDAppel, TObject)

namespace {

constexpr std::int32_t kLargeurMax = 1024;
// Format("%1s Paramètres : ", [""]); its length in characters ("è" is one).
constexpr std::string_view kPrefixeParametres = "  Paramètres : ";
constexpr std::size_t kRetraitParametres = 15;
constexpr std::size_t kLargeurEtiquetteSlot = 14;  // "[ebp-XXXXXXXX]"

std::string Hexa(std::uint64_t v, int chiffres) {
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%.*" PRIX64, chiffres, v);
    return tampon;
}

std::string AGauche(std::string_view texte, std::size_t largeur) {
    std::string s(texte);
    if (s.size() < largeur) s.append(largeur - s.size(), ' ');
    return s;
}

std::string ADroite(std::string_view texte, std::size_t largeur) {
    std::string s;
    if (texte.size() < largeur) s.assign(largeur - texte.size(), ' ');
    s += texte;
    return s;
}

// What the debug information says of an address.
struct Localisation {
    bool dansLeCode = false;  // above the code base
    std::uint64_t decalage = 0;
    const TInfosDebugUnite* unite = nullptr;
    const TInfosDebugRoutine* routine = nullptr;
};

Localisation Localiser(std::uintptr_t adresse) {
    const detail::TTablesDebug& tables = detail::InfosDebugProcessus();
    const std::uintptr_t base = detail::BaseCodeProcessus();
    Localisation l;
    if (adresse <= base) return l;
    l.dansLeCode = true;
    l.decalage = adresse - base;
    l.unite = tables.Unite(l.decalage);
    l.routine = tables.Routine(l.decalage);
    return l;
}

std::string EtiquetteSlot(std::int32_t valeur) {
    const std::int64_t v = valeur;
    return (v < 0 ? "[ebp-" : "[ebp+") + Hexa(static_cast<std::uint64_t>(v < 0 ? -v : v), 8) + "]";
}

}  // namespace

TAppel::TAppel(std::uintptr_t Adresse, std::uintptr_t AdressePile, const std::uint8_t* Octets,
               std::int32_t Taille)
    : Adresse(Adresse), AdressePile(AdressePile), Taille(Taille < 0 ? 0 : Taille) {
    if (this->Taille > 0) {
        Donnees = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(this->Taille));
        std::memcpy(Donnees.get(), Octets, static_cast<std::size_t>(this->Taille));
    }
}

std::string TAppel::Formater(std::int32_t LargeurModule, std::int32_t LargeurLigne,
                             bool AvecParametres) const {
    if (LargeurModule > kLargeurMax || LargeurLigne > kLargeurMax)
        throw std::invalid_argument("TAppel.Formater : largeur au-delà de " + std::to_string(kLargeurMax));
    // Appended piece by piece: a literal added to a temporary trips g++ 12's -Wrestrict.
    std::string s(1, '@');
    s += Hexa(Adresse, 8);
    const Localisation l = Localiser(Adresse);
    if (!l.dansLeCode) return s;

    if (LargeurModule > 0) {
        const auto largeur = static_cast<std::size_t>(LargeurModule);
        if (l.unite != nullptr)
            s.append(" Module ").append(AGauche(l.unite->Nom, largeur));
        else
            s.append(8 + largeur, ' ');
    }
    if (LargeurLigne > 0) {
        const auto largeur = static_cast<std::size_t>(LargeurLigne);
        if (l.unite != nullptr)
            s.append(" (")
                .append(ADroite(detail::TTablesDebug::TexteLigne(*l.unite, l.decalage), largeur))
                .append(")");
        else
            s.append(largeur + 3, ' ');
    }
    std::string routine = l.routine != nullptr ? l.routine->Nom : plateforme::NomSymboleDynamique(Adresse);
    if (routine.empty())
        s += " (pas d'info de debug)";
    else
        s.append(" Routine ").append(routine);

    if (!AvecParametres || l.unite == nullptr || l.routine == nullptr || l.routine->Parametres.empty() ||
        Taille <= 0)
        return s;

    const auto& parametres = l.routine->Parametres;
    std::size_t largeurNom = 0;
    for (const auto& p : parametres)
        largeurNom = std::max(largeurNom, p.Nom.size());
    const std::size_t colonneOctets = kRetraitParametres + kLargeurEtiquetteSlot + 1 + largeurNom + 3;

    s += "\r\n";
    s += kPrefixeParametres;
    const std::int64_t taille = Taille;
    std::int64_t finSlot = taille;  // the dump of a stack parameter ends where the previous one begins
    for (std::size_t k = 0; k < parametres.size(); ++k) {
        const TParametreRoutine& p = parametres[k];
        if (k > 0) s.append("\r\n").append(kRetraitParametres, ' ');
        if (p.Genre != GP_Pile) {
            s.append(kLargeurEtiquetteSlot, ' ')
                .append(" ")
                .append(AGauche(p.Nom, largeurNom))
                .append(" = ??");
            continue;
        }
        s.append(EtiquetteSlot(p.Valeur)).append(" ").append(AGauche(p.Nom, largeurNom)).append(" = ");
        const std::int64_t debut = taille + p.Valeur;
        const std::int64_t fin = std::min(finSlot, taille);
        finSlot = debut;
        if (debut < 0 || debut >= fin) {
            s += "??";
            continue;
        }
        for (std::int64_t i = debut; i < fin; ++i) {
            if ((i - debut) % 16 == 0) {
                if (i != debut) s.append("\r\n").append(colonneOctets, ' ');
                s.append(Hexa(AdressePile + static_cast<std::uint64_t>(i), 8)).append("   ");
            }
            s += ' ';
            s += Hexa(Donnees[static_cast<std::size_t>(i)], 2);
        }
    }
    return s;
}

namespace {

// Stack bytes of live frames, red zones of the address sanitizer included: read one by one, unchecked.
__attribute__((no_sanitize_address)) void CopierPile(std::uint8_t* cible, std::uintptr_t source,
                                                     std::size_t n) {
    const volatile std::uint8_t* octets = reinterpret_cast<const volatile std::uint8_t*>(source);
    for (std::size_t i = 0; i < n; ++i)
        cible[i] = octets[i];
}

}  // namespace

__attribute__((noinline)) TPileDAppel::TPileDAppel(std::int32_t Sauter) {
    Capturer(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)), Sauter);
}

__attribute__((noinline)) void TPileDAppel::Capturer(std::uintptr_t RetourAppelant, std::int32_t Sauter) {
    const std::vector<plateforme::TCadrePile> cadres = plateforme::ReleverPile();

    // The first frame kept is the creator's: the one whose instruction pointer is the constructor's return
    // address. Without it (an unwinder that does not see it), every frame walked is kept.
    std::size_t premier = 0;
    for (std::size_t m = 0; m < cadres.size(); ++m) {
        if (cadres[m].Adresse == RetourAppelant) {
            premier = m;
            break;
        }
    }

    std::uintptr_t bas = 0, haut = 0;
    const bool bornes = plateforme::BornesPileThread(bas, haut);
    std::vector<std::uint8_t> copie;
    std::int64_t i = 0;
    for (std::size_t m = premier; m < cadres.size(); ++m, ++i) {
        const plateforme::TCadrePile& c = cadres[m];
        if (c.Adresse == 0) break;
        // The unwinder gives each frame its stack pointer at the call it made: the frame spans from there to
        // its caller's. The outermost frame has no known end and no copy.
        std::uintptr_t debut = 0, fin = 0;
        if (bornes && m + 1 < cadres.size()) {
            debut = c.Pile;
            fin = cadres[m + 1].Pile;
            if (fin < debut || debut < bas || fin > haut) break;
            debut = fin - std::min<std::uintptr_t>(fin - debut, TAppel::kTailleMaxCopieCadre);
        }
        if (i < Sauter) continue;
        copie.resize(fin - debut);
        if (!copie.empty()) CopierPile(copie.data(), debut, copie.size());
        Appels.push_back(std::make_unique<TAppel>(c.Adresse - 1, debut, copie.data(),
                                                  static_cast<std::int32_t>(copie.size())));
    }
}

std::string TPileDAppel::Formater() const {
    std::size_t largeurModule = 0, largeurLigne = 0;
    for (const auto& a : Appels) {
        const Localisation l = Localiser(a->Adresse);
        if (l.unite == nullptr) continue;
        largeurModule = std::max(largeurModule, l.unite->Nom.size());
        largeurLigne = std::max(largeurLigne, detail::TTablesDebug::TexteLigne(*l.unite, l.decalage).size());
    }
    const auto largeur = [](std::size_t n) {
        return static_cast<std::int32_t>(std::min<std::size_t>(n, kLargeurMax));
    };
    std::string s = "\r\n";
    for (std::size_t j = 0; j < Appels.size(); ++j) {
        char numero[24];
        std::snprintf(numero, sizeof numero, "%2zu", j + 1);
        s += numero;
        s += " : ";
        s += Appels[j]->Formater(largeur(largeurModule), largeur(largeurLigne), true);
        s += "\r\n";
    }
    return s;
}

std::string NomUnite(std::uintptr_t Adresse) {
    const Localisation l = Localiser(Adresse);
    return l.unite != nullptr ? l.unite->Nom : std::string();
}

std::string TexteLigne(std::uintptr_t Adresse) {
    const Localisation l = Localiser(Adresse);
    return l.unite != nullptr ? detail::TTablesDebug::TexteLigne(*l.unite, l.decalage) : std::string();
}

void InitialiserDebug() {}
