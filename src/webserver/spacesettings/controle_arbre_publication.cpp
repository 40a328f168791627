#include "webserver/spacesettings/controle_arbre_publication.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "dataengines/xi/version_xi.h"
#include "foundation/results/puits_erreurs.h"

namespace {

constexpr const char* kOrigine = "Paramètres de publication";

// The depth of each node number met (-1: breaks the tree), for the table at one XiVersion: what the table
// holds, not what one call asked, so it is shared by every reader, under its lock.
struct TProfondeurs {
    std::mutex Verrou;
    std::uint64_t Version = 0;
    std::unordered_map<std::int32_t, std::int32_t> Connues;
};

TProfondeurs& Profondeurs() {
    static TProfondeurs p;
    return p;
}

// The rows already logged (once per table, whichever reader met them first), under their lock.
struct TSignalees {
    std::mutex Verrou;
    std::set<std::tuple<std::int32_t, std::int32_t, std::string>> Lignes;
    bool Debordement = false;
};

TSignalees& Signalees() {
    static TSignalees s;
    return s;
}

// A name from the base as a journal shows it: printable ASCII as it is, any other byte as \xHH.
std::string NomLisible(const std::string& Nom) {
    std::string sortie;
    for (const char c : Nom) {
        const auto o = static_cast<unsigned char>(c);
        if (o >= 0x20 && o < 0x7F && c != '\\' && c != '"') {
            sortie += c;
        } else {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", o);
            sortie += code;
        }
    }
    return sortie;
}

void Signaler(const TNoeudPublication& Noeud) {
    TSignalees& s = Signalees();
    const std::lock_guard<std::mutex> verrou(s.Verrou);
    std::string nom = LireTexteCourtFixe(Noeud.Nom, kTailleNomNoeud);
    auto cle = std::make_tuple(Noeud.NumeroNoeud, Noeud.Parent, std::move(nom));
    if (s.Lignes.count(cle) != 0) return;
    if (s.Lignes.size() >= kLignesHorsArbreSignalees) {
        if (!s.Debordement)
            SignalerErreur(kOrigine, "d'autres nœuds hors de l'arbre sont ignorés sans être signalés");
        s.Debordement = true;
        return;
    }
    SignalerErreur(kOrigine, "nœud " + std::to_string(Noeud.NumeroNoeud) + " (parent " +
                                 std::to_string(Noeud.Parent) + ", nom \"" + NomLisible(std::get<2>(cle)) +
                                 "\") hors de l'arbre, ignoré");
    s.Lignes.insert(std::move(cle));
}

// The parent of node Numero, when a row holds that number; read without moving the table's cursor.
bool ParentDe(std::int32_t Numero, std::int32_t& Parent) {
    const TLigneLue<TNoeudPublication> noeud = NoeudLu(Numero, "", 0);
    if (!noeud) return false;
    Parent = noeud->Parent;
    return true;
}

}  // namespace

std::int32_t ProfondeurNoeudPublication(std::int32_t Numero) {
    if (Numero == 0) return 0;
    if (!TablePublicationExiste()) return -1;
    TProfondeurs& p = Profondeurs();
    const std::lock_guard<std::mutex> verrou(p.Verrou);
    const std::uint64_t version = XiVersion(TableXiPublication());
    if (p.Version != version) {
        p.Connues.clear();
        p.Version = version;
    }
    if (const auto it = p.Connues.find(Numero); it != p.Connues.end()) return it->second;

    // Up from Numero through the parents until the top, a node already known, a number met twice (a loop),
    // a number no row holds or more steps than the bound allows.
    std::vector<std::int32_t> chaine;
    std::int32_t base = -1;
    bool coupee = false;
    for (std::int32_t n = Numero;;) {
        if (n == 0) {
            base = 0;
            break;
        }
        if (const auto it = p.Connues.find(n); it != p.Connues.end()) {
            base = it->second;
            break;
        }
        if (std::find(chaine.begin(), chaine.end(), n) != chaine.end()) break;
        if (static_cast<std::int32_t>(chaine.size()) > kProfondeurMaxPublication) {
            coupee = true;
            break;
        }
        std::int32_t parent = 0;
        if (!ParentDe(n, parent)) break;
        chaine.push_back(n);
        if (parent == n) break;
        n = parent;
    }
    if (coupee) {
        // More levels above Numero than the bound: Numero lies too deep; those above it may not.
        p.Connues[Numero] = -1;
        return -1;
    }
    std::int32_t profondeur = base;
    for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
        profondeur = profondeur < 0 || profondeur >= kProfondeurMaxPublication ? -1 : profondeur + 1;
        p.Connues[*it] = profondeur;
    }
    return profondeur;
}

bool NoeudDansArbre(const TNoeudPublication& Noeud) {
    bool dans = Noeud.NumeroNoeud != 0 && Noeud.NumeroNoeud != Noeud.Parent;
    if (dans) {
        const std::int32_t profondeur = ProfondeurNoeudPublication(Noeud.Parent);
        dans = profondeur >= 0 && profondeur < kProfondeurMaxPublication;
    }
    if (!dans) Signaler(Noeud);
    return dans;
}

std::vector<std::uint32_t> LignesHorsArbre() {
    std::vector<std::uint32_t> hors;
    if (!TablePublicationExiste()) return hors;
    // The check reads other rows through the row readers too, so the walk needs no copy of the rows.
    for (const TLigneLue<TNoeudPublication> ligne : LecteurPublication().Toutes(0))
        if (!NoeudDansArbre(*ligne)) hors.push_back(ligne.Numero);
    return hors;
}

void OublierLignesHorsArbreSignalees() {
    TSignalees& s = Signalees();
    const std::lock_guard<std::mutex> verrou(s.Verrou);
    s.Lignes.clear();
    s.Debordement = false;
}
