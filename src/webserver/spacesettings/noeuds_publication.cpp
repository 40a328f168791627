/*
 * Reads and changes the nodes of the publication settings tree held in the replica's publication
 * table. Every read goes through Noeud, which finds a row by parent, name and index with the help
 * of a shared cache of record numbers, falls back to the search on key 3, and drops rows that
 * NoeudDansArbre rejects; the typed readers then parse the fixed-size value text. Each write
 * builds a TChangementLigne with a request builder and a local fill, and passes it to
 * ExecuterChangementLigne. The Definir functions create or refresh a node, leave values marked as
 * modified alone, and mark the node number as seen; SupprimerNoeudsNonVus then deletes every row
 * left unmarked, so the marks cleared by EffacerMarquesVues decide what survives a pass.
 */
#include "webserver/spacesettings/noeuds_publication.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "clientserver/codec/protocole.h"
#include "clientserver/data/custom_net_donnee.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/tables_replique.h"
#include "webserver/spacesettings/controle_arbre_publication.h"
#include "webserver/xml/velhttp_chaine.h"

namespace {

// All four codes are in the publication settings family; the two modification codes differ only in
// their last part, so a value change and a flag change go out as distinct requests.
constexpr TypeCodeTraitement kCodeCreer = CodeTraitement(kFamilleReglagesPublication, 0x01, 0x00);
constexpr TypeCodeTraitement kCodeModifierValeur = CodeTraitement(kFamilleReglagesPublication, 0x02, 0x01);
constexpr TypeCodeTraitement kCodeModifierDrapeaux = CodeTraitement(kFamilleReglagesPublication, 0x02, 0x03);
constexpr TypeCodeTraitement kCodeSupprimer = CodeTraitement(kFamilleReglagesPublication, 0x03, 0x00);

// One mark per node number from 1 to kNumeroNoeudMax, with slot 0 unused; the marks are shared by
// all callers and persist until EffacerMarquesVues.
std::vector<bool>& MarquesVues() {
    static std::vector<bool> marques(kNumeroNoeudMax + 1, false);
    return marques;
}

void Marquer(std::int32_t Numero) {
    // Numbers out of range are ignored rather than growing the vector.
    if (Numero >= 1 && Numero <= kNumeroNoeudMax) MarquesVues()[static_cast<std::size_t>(Numero)] = true;
}

// Where the nodes named by parent, name and index were last found: a record number per name as it was
// asked, which spares the search on key 3 when the same node is read again. It is only a hint: the row at
// that record is used when it still carries that parent, name and index (key 3 keeps them unique, so it is
// then the node), else the node is searched again. Values always come from the row as it is now.
struct THachageTexte {
    using is_transparent = void;
    // The transparent hash, together with std::equal_to<>, lets find take a string_view without
    // building a std::string.
    std::size_t operator()(std::string_view Texte) const { return std::hash<std::string_view>{}(Texte); }
};
// The hints belong to the table, not to a call: every reader shares them, under their lock.
struct TIndicesNoeuds {
    std::mutex Verrou;
    std::unordered_map<std::string, std::uint32_t, THachageTexte, std::equal_to<>> Numeros;
};

TIndicesNoeuds& IndicesNoeuds() {
    // A function-local static, built on its first use.
    static TIndicesNoeuds indices;
    return indices;
}

// Hints kept at most (the tree's nodes by the names they are asked under); past it they start again.
constexpr std::size_t kIndicesMax = 4096;

std::optional<std::uint32_t> LireIndice(std::string_view Cle) {
    TIndicesNoeuds& i = IndicesNoeuds();
    const std::lock_guard<std::mutex> verrou(i.Verrou);
    const auto it = i.Numeros.find(Cle);
    // Only a hint: the caller checks the row before using it.
    if (it == i.Numeros.end()) return std::nullopt;
    return it->second;
}

void NoterIndice(std::string_view Cle, std::uint32_t Numero) {
    TIndicesNoeuds& i = IndicesNoeuds();
    const std::lock_guard<std::mutex> verrou(i.Verrou);
    // A full map is emptied as a whole: the 4097th distinct key clears the 4096 held and becomes
    // the only entry.
    if (i.Numeros.size() >= kIndicesMax) i.Numeros.clear();
    i.Numeros.insert_or_assign(std::string(Cle), Numero);
}

// Longer names are searched every time.
constexpr std::size_t kNomIndiceMax = 64;

// The node's row copied out, when it exists, whether or not it belongs to the tree.
std::optional<TNoeudPublication> LigneNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    if (!TablePublicationExiste()) return std::nullopt;
    // An empty name with index 0 skips the cache and goes straight to the search.
    if (Nom.empty() && Index == 0) {
        const TLigneLue<TNoeudPublication> noeud = NoeudLu(Parent, Nom, Index);
        if (!noeud) return std::nullopt;
        return *noeud;
    }
    // Key layout: 4 bytes of Parent, 4 of Index, then the name bytes, so "Divers" gives a 14-byte
    // key; the bytes are in host order and mean nothing outside this process.
    char cle[8 + kNomIndiceMax];
    // Names over 64 bytes are neither looked up nor noted.
    const bool indice = Nom.size() <= kNomIndiceMax;
    std::string_view vue;
    if (indice) {
        std::memcpy(cle, &Parent, 4);
        std::memcpy(cle + 4, &Index, 4);
        std::memcpy(cle + 8, Nom.data(), Nom.size());
        vue = std::string_view(cle, 8 + Nom.size());
        const std::optional<std::uint32_t> numero = LireIndice(vue);
        if (numero) {
            const TNoeudPublication* l = LecteurPublication().Ligne(*numero);
            // A deleted or reused record fails this check and falls through to the search, so a
            // stale hint costs only the search.
            if (l != nullptr && l->Parent == Parent && l->Index == Index && MemeNom(*l, Nom)) return *l;
        }
    }
    const TLigneLue<TNoeudPublication> noeud = NoeudLu(Parent, Nom, Index);
    if (!noeud) return std::nullopt;
    // vue still points into cle, which is in scope here.
    if (indice) NoterIndice(vue, noeud.Numero);
    return *noeud;
}

// The node's row copied out, when it exists and belongs to the tree (controle_arbre_publication.h).
std::optional<TNoeudPublication> Noeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    auto n = LigneNoeud(Parent, Nom, Index);
    // A row that exists but breaks the tree counts as absent for every reader and writer built on
    // Noeud.
    if (n && !NoeudDansArbre(*n)) return std::nullopt;
    return n;
}

// The fields shared by every change; the callers add ConstruireRequete and Remplir.
TChangementLigne Changement(TypeCodeTraitement Code, TypeChangementLigne Genre) {
    TChangementLigne c;
    c.Code = Code;
    c.Genre = Genre;
    c.Table = TableXiPublication();
    c.TailleArticle = static_cast<std::int32_t>(sizeof(TNoeudPublication));
    c.NumeroTable = NumerosTables()[kNumeroTablePublication];
    c.TrouverParNumero = &TrouverNoeudParNumero;
    return c;
}

// Every '#' anywhere is dropped, then exactly six hex digits are needed; the pairs are swapped
// into BGR, so "#FF0000" becomes "0000FF", which is 0x0000FF with red in the low byte.
std::optional<std::uint32_t> CouleurDeTexte(std::string_view Texte) {
    std::string chiffres;
    for (char c : Texte)
        if (c != '#') chiffres += c;
    if (chiffres.size() != 6) return std::nullopt;
    for (char c : chiffres)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const std::string bgr = chiffres.substr(4, 2) + chiffres.substr(2, 2) + chiffres.substr(0, 2);
    return static_cast<std::uint32_t>(std::stoul(bgr, nullptr, 16));
}

}  // namespace

std::string TexteBooleen(bool Valeur) {
    return Valeur ? "vrai" : "faux";
}

bool BooleenDeTexte(std::string_view Texte) {
    std::string t(Texte);
    // Accepts the same three words as ValeurPublicationVraie, upper-cased through std::toupper.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
    return t == "1" || t == "TRUE" || t == "VRAI";
}

std::string TexteDomaine(const TypeDomaineHebdomadaire& Semaines) {
    return ValeurTypeeEnTexte(kTypeXmlEnsemble, TValeurXml{Semaines});
}

std::int32_t ChercherNoeudPublication(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    const auto n = Noeud(Parent, Nom, Index);
    // Only folders count: a leaf of that name gives 0, just as an absent node does.
    return n && n->Genre == gnDossier ? n->NumeroNoeud : 0;
}

std::optional<TNoeudPublication> LireNoeudPublication(std::int32_t Parent, std::string_view Nom,
                                                      std::int32_t Index) {
    return Noeud(Parent, Nom, Index);
}

std::vector<TNoeudPublication> EnfantsNoeud(std::int32_t Parent) {
    std::vector<TNoeudPublication> enfants;
    if (!TablePublicationExiste()) return enfants;
    const std::int32_t profondeur = ProfondeurNoeudPublication(Parent);
    // A parent outside the tree, or already at the depth limit, gets no children listed.
    if (profondeur < 0 || profondeur >= kProfondeurMaxPublication) return enfants;
    TNoeudPublication image{};
    image.Parent = Parent;
    // The image carries the lowest index, and the walk ends at the first row of another parent.
    image.Index = INT32_MIN;
    for (const TLigneLue<TNoeudPublication> l : LecteurPublication().Depuis(3, image)) {
        if (l->Parent != Parent) break;
        enfants.push_back(*l);
    }
    // Checked once the walk of the key is over: the check reads other rows.
    std::erase_if(enfants, [](const TNoeudPublication& n) { return !NoeudDansArbre(n); });
    return enfants;
}

bool MemeNom(const TNoeudPublication& Noeud, std::string_view Nom) {
    std::uint8_t cherche[1 + kTailleNomNoeud];
    // The name is encoded the way stored names are before comparing, so the comparison is made on
    // the fixed form, not on the raw text.
    EcrireTexteCourtFixe(cherche, kTailleNomNoeud, Nom);
    return ComparerChaineCourte(Noeud.Nom, cherche, sizeof cherche) == 0;
}

std::int32_t ChercherNoeudPublicationParPosition(std::int32_t Parent, std::string_view Nom,
                                                 std::uint32_t Position) {
    for (const TNoeudPublication& enfant : EnfantsNoeud(Parent)) {
        // Among the folder children named Nom, the first whose "Position" cardinal equals Position
        // wins; 0 when none does.
        if (enfant.Genre != gnDossier || !MemeNom(enfant, Nom)) continue;
        const auto position = Noeud(enfant.NumeroNoeud, "Position", 0);
        if (position && position->Genre == gnCardinal &&
            TexteEnCardinal(LireTexteCourtFixe(position->Valeur, kTailleValeurNoeud)) == Position)
            return enfant.NumeroNoeud;
    }
    return 0;
}

bool LireParametrePublicationActif(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    const auto n = Noeud(Parent, Nom, Index);
    // Absent nodes and nodes outside the tree read as inactive.
    return n && n->Actif != 0;
}

std::string LireValeurPublication(TypeGenreNoeud Genre, std::int32_t Parent, std::string_view Nom,
                                  std::int32_t Index) {
    const auto n = Noeud(Parent, Nom, Index);
    // A node of another kind reads empty: a cardinal asked for as a string gives "".
    if (!n || n->Genre != Genre) return {};
    return LireTexteCourtFixe(n->Valeur, kTailleValeurNoeud);
}

bool LireParametrePublicationBooleen(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    return BooleenDeTexte(LireValeurPublication(gnBooleen, Parent, Nom, Index));
}

std::uint32_t LireParametrePublicationCardinal(std::int32_t Parent, std::string_view Nom,
                                               std::int32_t Index) {
    return TexteEnCardinal(LireValeurPublication(gnCardinal, Parent, Nom, Index));
}

std::string LireParametrePublicationChaine(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    return LireValeurPublication(gnChaine, Parent, Nom, Index);
}

std::uint32_t LireParametrePublicationCouleur(std::int32_t Parent, std::string_view Nom, std::int32_t Index,
                                              std::uint32_t Defaut) {
    const auto n = Noeud(Parent, Nom, Index);
    // An absent node, a node of another kind or an unparsable text all give Defaut.
    if (!n || n->Genre != gnCouleur) return Defaut;
    return CouleurDeTexte(LireTexteCourtFixe(n->Valeur, kTailleValeurNoeud)).value_or(Defaut);
}

bool CreerNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index, TypeGenreNoeud Genre,
                bool Actif, std::string_view Valeur) {
    // An existing node with the same parent, name and index makes creation fail, whatever its
    // kind.
    if (!TablePublicationExiste() || Noeud(Parent, Nom, Index)) return false;
    // A node goes under the top or a folder of the tree, never where it would break the tree.
    const std::int32_t profondeur = ProfondeurNoeudPublication(Parent);
    if (profondeur < 0 || profondeur >= kProfondeurMaxPublication) return false;
    TGardePositionPublication garde;
    TNoeudPublication modele{};
    modele.Parent = Parent;
    modele.Index = Index;
    EcrireTexteCourtFixe(modele.Nom, kTailleNomNoeud, Nom);
    EcrireTexteCourtFixe(modele.Valeur, kTailleValeurNoeud, Valeur);
    // The default value starts out equal to the value.
    EcrireTexteCourtFixe(modele.ValeurDefaut, kTailleValeurNoeud, Valeur);
    modele.Genre = Genre;
    modele.Actif = Actif ? 1 : 0;
    // When changes are made locally, creation is refused once the highest node number reaches
    // kNumeroNoeudMax; with changes by requests no number is checked here.
    if (!ModificationsParRequetes() && NumeroNoeudLePlusHaut() >= kNumeroNoeudMax) return false;
    TChangementLigne c = Changement(kCodeCreer, TypeChangementLigne::Creation);
    // The request carries the row in its network form minus its first 4 bytes; the model is
    // captured by copy.
    c.ConstruireRequete = [modele] {
        TRequeteTraitement r;
        std::vector<std::uint8_t> reseau(kTailleReseauPublication);
        NoeudVersReseau(&modele, reseau.data(), 0, GM_Creation);
        r.Donnees.assign(reseau.begin() + 4, reseau.end());
        return r;
    };
    std::int32_t numero = 0;
    // Runs only when the change is applied to the local table: it takes the number after the
    // highest node number, copies the model and keeps the row's own record number; otherwise
    // numero stays 0 and nothing is noted or marked.
    c.Remplir = [&modele, &numero] {
        numero = NumeroNoeudLePlusHaut() + 1;
        TNoeudPublication* l = TablePublication();
        const std::int32_t enregistrement = l->Numero;
        *l = modele;
        l->Numero = enregistrement;
        l->NumeroNoeud = numero;
    };
    if (!ExecuterChangementLigne(c)) return false;
    if (numero != 0) {
        NoterNumeroNoeud(numero);
        Marquer(numero);
    }
    return true;
}

bool ModifierValeur(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::string_view Valeur,
                    bool Modifie) {
    const auto n = Noeud(Parent, Nom, Index);
    if (!n) return false;
    // The value is cut to kTailleValeurNoeud before comparing, so a longer text that agrees on
    // those bytes counts as unchanged.
    const std::string valeur(Valeur.substr(0, kTailleValeurNoeud));
    // Returns false when neither the value nor the Modifie flag would change; DefinirNoeud ignores
    // this result.
    if (LireTexteCourtFixe(n->Valeur, kTailleValeurNoeud) == valeur && (n->Modifie != 0) == Modifie)
        return false;
    TGardePositionPublication garde;
    // PositionnerNoeud moves the table to the node's row, where the change is applied.
    PositionnerNoeud(Parent, Nom, Index);
    TChangementLigne c = Changement(kCodeModifierValeur, TypeChangementLigne::Modification);
    const std::int32_t numero = n->NumeroNoeud;
    c.ConstruireRequete = [numero, valeur] {
        TRequeteTraitement r;
        r.Parametre = numero;
        r.Donnees.assign(1 + kTailleValeurNoeud, 0);
        EcrireTexteCourtFixe(r.Donnees.data(), kTailleValeurNoeud, valeur);
        return r;
    };
    c.Remplir = [valeur, Modifie] {
        TNoeudPublication* l = TablePublication();
        EcrireTexteCourtFixe(l->Valeur, kTailleValeurNoeud, valeur);
        // A value not marked as modified moves the default value along with it.
        if (!Modifie) EcrireTexteCourtFixe(l->ValeurDefaut, kTailleValeurNoeud, valeur);
        l->Modifie = Modifie ? 1 : 0;
    };
    return ExecuterChangementLigne(c);
}

bool ModifierDrapeaux(std::int32_t Parent, std::string_view Nom, std::int32_t Index, bool Actif,
                      bool Modifie) {
    const auto n = Noeud(Parent, Nom, Index);
    if (!n) return false;
    if ((n->Actif != 0) == Actif && (n->Modifie != 0) == Modifie) return false;
    TGardePositionPublication garde;
    PositionnerNoeud(Parent, Nom, Index);
    TChangementLigne c = Changement(kCodeModifierDrapeaux, TypeChangementLigne::Modification);
    const std::int32_t numero = n->NumeroNoeud;
    c.ConstruireRequete = [numero, Actif] {
        TRequeteTraitement r;
        r.Parametre = numero;
        // Only Actif goes into the request; Modifie is set only by the local fill.
        r.Donnees.push_back(Actif ? 1 : 0);
        return r;
    };
    c.Remplir = [Actif, Modifie] {
        TNoeudPublication* l = TablePublication();
        l->Actif = Actif ? 1 : 0;
        l->Modifie = Modifie ? 1 : 0;
    };
    return ExecuterChangementLigne(c);
}

namespace {

// Deletes the row stored at Position of the table's store (node number Numero), whether or not it belongs to
// the tree. The store's position names one row whatever the row holds (two rows may carry one record
// number, or one node number, in a damaged base).
bool SupprimerLigne(std::uint32_t Position, std::int32_t Numero) {
    TGardePositionPublication garde;
    // XiLireNumero loads the row at that place in the store and fails when no row is there.
    if (!XiLireNumero(TableXiPublication(), Position)) return false;
    TChangementLigne c = Changement(kCodeSupprimer, TypeChangementLigne::Suppression);
    c.ConstruireRequete = [Numero] {
        TRequeteTraitement r;
        r.Parametre = Numero;
        return r;
    };
    return ExecuterChangementLigne(c);
}

}  // namespace

bool SupprimerNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index) {
    const auto n = Noeud(Parent, Nom, Index);
    if (!n) return false;
    std::uint32_t position = 0;
    {
        TGardePositionPublication garde;
        // The place in the store is taken here, and SupprimerLigne reads the row again by that
        // place.
        if (!PositionnerNoeud(Parent, Nom, Index)) return false;
        position = XiNumeroCourant(TableXiPublication());
    }
    return SupprimerLigne(position, n->NumeroNoeud);
}

void DefinirNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index, bool Actif,
                  TypeGenreNoeud Genre, std::string_view Valeur) {
    const auto n = Noeud(Parent, Nom, Index);
    // An existing node of the same kind gets its flags and value reset unless it is marked as
    // modified, and it is marked as seen either way.
    if (n && n->Genre == Genre) {
        if (n->Modifie == 0) {
            ModifierDrapeaux(Parent, Nom, Index, Actif, false);
            ModifierValeur(Parent, Nom, Index, Valeur, false);
        }
        Marquer(n->NumeroNoeud);
    }
    // Always tried: a node that exists makes it fail, so only absent ones are created. A node of
    // another kind is neither changed nor marked, so SupprimerNoeudsNonVus deletes it.
    CreerNoeud(Parent, Nom, Index, Genre, Actif, Valeur);
}

std::int32_t DefinirDossier(std::int32_t Parent, std::string_view Nom, std::int32_t Index, bool Actif) {
    DefinirNoeud(Parent, Nom, Index, Actif, gnDossier, "");
    // 0 when the folder could not be made, or when a node of another kind holds the name.
    return ChercherNoeudPublication(Parent, Nom, Index);
}

void DefinirBooleen(std::int32_t Parent, std::string_view Nom, std::int32_t Index, bool Valeur, bool Actif) {
    DefinirNoeud(Parent, Nom, Index, Actif, gnBooleen, TexteBooleen(Valeur));
}

void DefinirCardinal(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::uint32_t Valeur,
                     bool Actif) {
    DefinirNoeud(Parent, Nom, Index, Actif, gnCardinal, std::to_string(Valeur));
}

void DefinirChaine(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::string_view Valeur,
                   bool Actif) {
    DefinirNoeud(Parent, Nom, Index, Actif, gnChaine, Valeur);
}

void DefinirCouleur(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::uint32_t Couleur,
                    bool Actif) {
    DefinirNoeud(Parent, Nom, Index, Actif, gnCouleur, CouleurEnTexteRGB(Couleur));
}

void DefinirDomaine(std::int32_t Parent, std::string_view Nom, std::int32_t Index,
                    const TypeDomaineHebdomadaire& Semaines, bool Actif) {
    DefinirNoeud(Parent, Nom, Index, Actif, gnDomaine, TexteDomaine(Semaines));
}

void DefinirTexte(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::string_view Cle,
                  bool Actif) {
    DefinirNoeud(Parent, Nom, Index, Actif, gnTexteTraduit, Cle);
}

void EffacerMarquesVues() {
    MarquesVues().assign(kNumeroNoeudMax + 1, false);
}

bool NoeudVu(std::int32_t NumeroNoeud) {
    return NumeroNoeud >= 1 && NumeroNoeud <= kNumeroNoeudMax &&
           MarquesVues()[static_cast<std::size_t>(NumeroNoeud)];
}

void SupprimerNoeudsNonVus() {
    if (!TablePublicationExiste()) return;
    // Every row once, in the order of the node numbers, deleted by its place in the store: a row that breaks
    // the tree (never seen) goes too, which a search by node number could not reach.
    std::vector<std::pair<std::uint32_t, std::int32_t>> aSupprimer;
    {
        TGardePositionPublication garde;
        const TypeTableXi t = TableXiPublication();
        // The places are gathered first and deleted only after the walk, so the deletions do not
        // move the walk's position.
        for (bool ok = XiPremier(t, 2); ok; ok = XiSuivant(t, 2))
            if (!NoeudVu(TablePublication()->NumeroNoeud))
                aSupprimer.emplace_back(XiNumeroCourant(t), TablePublication()->NumeroNoeud);
    }
    for (const auto& [position, numero] : aSupprimer)
        SupprimerLigne(position, numero);
}

void SupprimerNoeudsHorsArbre() {
    std::vector<std::pair<std::uint32_t, std::int32_t>> aSupprimer;
    {
        TGardePositionPublication garde;
        // LignesHorsArbre yields places in the store; each row is read again to get the node
        // number its deletion request carries.
        for (const std::uint32_t position : LignesHorsArbre())
            if (XiLireNumero(TableXiPublication(), position))
                aSupprimer.emplace_back(position, TablePublication()->NumeroNoeud);
    }
    for (const auto& [position, numero] : aSupprimer)
        SupprimerLigne(position, numero);
}
