/*
 * Keeps links between resources as table rows (Valeur, A, B), storing each link once in each
 * direction so that a lookup from either end finds it. Creating, changing and deleting a link
 * first check the user's rights. Each then either sends a 12-byte request (both network resource
 * numbers and a value) to the server when ModificationsParRequetes holds, or changes the local
 * table, noting each row change for the replica and signalling it. NetVersLigne and LigneVersNet
 * carry the same three 4-byte fields. CompatibiliteLienPartie grades whether two resources may be
 * linked; 0 means they may.
 */
#include "timetable/partitions/vel_liens_partie.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "clientserver/dataclient/ordre_modification.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/partitions/gardes_partitions.h"
#include "timetable/partitions/liaisons_partitions_cours.h"
#include "timetable/partitions/outils_partitions.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/resources/unite_ligne.h"

namespace {

using RLien = TRoutinesUnite<ULienPartie, TypeArticleLienPartie, kIndiceTableLiensPartie>;

TypeArticleLienPartie* L() {
    return ULienPartie::Ligne();
}

// Makes (A, B) current; False (no current row) when absent.
bool ChercherLien(std::uint32_t A, std::uint32_t B) {
    if (ULienPartie::Table == nullptr) return false;
    // The key fields are written into the table's row buffer, which overwrites what it held;
    // callers wrap these searches in TGardeLien.
    L()->RessourceA = A;
    L()->RessourceB = B;
    XiChercherParCle(ULienPartie::Table, 1);
    // XiStatut 1 after the key-1 search is the found case; the read of record 0 is what leaves no
    // row current.
    if (XiStatut == 1) return true;
    XiLireNumero(ULienPartie::Table, 0);
    return false;
}

// The rights test of creating and deleting a link, and the refusals that need no table change.
bool LienPermis(std::uint32_t A, std::uint32_t B) {
    // Same or absent resources are refused. A diploma on either side needs right 20, and a part or
    // option needs right 23; a link from a diploma to a part needs both.
    if (A == B || !RessourceExiste(A) || !RessourceExiste(B)) return false;
    const TypeGenreRessource ga = GenreDeRessource(A), gb = GenreDeRessource(B);
    if ((ga == GR_Diplome || gb == GR_Diplome) && !AutorisationRessources(kDroitLierDiplomes)) return false;
    if ((partitions::EstPartieOuOption(ga) || partitions::EstPartieOuOption(gb)) &&
        !AutorisationRessources(kDroitLierParties))
        return false;
    return true;
}

std::vector<std::uint8_t> Requete(std::uint32_t A, std::uint32_t B, std::int32_t Valeur) {
    // Layout: A's network number at offset 0, B's at 4 and Valeur at 8, each 4 bytes, matching
    // TailleNet and NetVersLigne.
    std::vector<std::uint8_t> d(12, 0);
    EncoderFixe32(d.data(), static_cast<std::uint32_t>(NumeroReseauRessource(A)));
    EncoderFixe32(d.data() + 4, static_cast<std::uint32_t>(NumeroReseauRessource(B)));
    EncoderFixe32(d.data() + 8, static_cast<std::uint32_t>(Valeur));
    return d;
}

bool Envoyer(TypeCodeTraitement Code, std::uint32_t A, std::uint32_t B, std::int32_t Valeur) {
    const std::vector<std::uint8_t> d = Requete(A, B, Valeur);
    return EnvoyerRequeteAuServeur(Code, 0, static_cast<std::int32_t>(d.size()), d.data(), 0) != 0;
}

// Inserts the row (Valeur, A, B), noted and signalled.
bool InsererLien(std::uint32_t A, std::uint32_t B, std::int32_t Valeur) {
    TypeArticleLienPartie* l = L();
    // The whole row, unused bytes included, is zeroed, and Valeur keeps only its low 8 bits. The
    // replica note and the signal follow only a successful add.
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->Valeur = static_cast<std::uint8_t>(Valeur);
    l->RessourceA = A;
    l->RessourceB = B;
    if (!XiAjouter(ULienPartie::Table)) return false;
    NoterChangementReplique(GM_Creation, kIndiceTableLiensPartie);
    SignalerModification();
    return true;
}

}  // namespace

void ULienPartie::Creer() {
    RLien::Creer();
    TypeArticleLienPartie* l = Ligne();
    // Key 1 orders by A then B and serves ChercherLien and every reader here; key 2 orders by B
    // then A, and key 3 by row number.
    XiDefinirCle(Table, 1, 2, true);
    XiDefinirChampCle(Table, 1, 1, &l->RessourceA, 4, ComparerCardinal);
    XiDefinirChampCle(Table, 1, 2, &l->RessourceB, 4, ComparerCardinal);
    XiDefinirCle(Table, 2, 2, false);
    XiDefinirChampCle(Table, 2, 1, &l->RessourceB, 4, ComparerCardinal);
    XiDefinirChampCle(Table, 2, 2, &l->RessourceA, 4, ComparerCardinal);
    XiDefinirCle(Table, 3, 1, false);
    XiDefinirChampCle(Table, 3, 1, &l->Numero, 4, ComparerLongInt);
}

void ULienPartie::Declarer() {
    TailleNet = 12;
    RLien::Declarer();
}

bool ULienPartie::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t, TypeGenreModif Genre) {
    // A deletion carries no fields to decode.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleLienPartie*>(Ligne_);
    // Network references become local record numbers; a resource unknown here (0) rejects the
    // whole row.
    const std::uint32_t a = EnregistrementDeReference(kIndiceTableRessources, DecoderFixe32(n));
    const std::uint32_t b = EnregistrementDeReference(kIndiceTableRessources, DecoderFixe32(n + 4));
    if (a == 0 || b == 0) return false;
    l->RessourceA = a;
    l->RessourceB = b;
    l->Valeur = static_cast<std::uint8_t>(DecoderFixe32(n + 8));
    std::memset(l->Inutilise, 0, sizeof l->Inutilise);
    return true;
}

bool ULienPartie::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    const auto* l = static_cast<const TypeArticleLienPartie*>(Ligne_);
    EncoderFixe32(n, ReferenceDEnregistrement(kIndiceTableRessources, l->RessourceA));
    EncoderFixe32(n + 4, ReferenceDEnregistrement(kIndiceTableRessources, l->RessourceB));
    EncoderFixe32(n + 8, l->Valeur);
    return true;
}

void SauverLienPartieCourant() {
    if (ULienPartie::Table != nullptr) XiSauverPointeur(ULienPartie::Table);
}

void RestaurerLienPartieCourant() {
    if (ULienPartie::Table != nullptr) XiRestaurerPointeur(ULienPartie::Table);
}

void ReinitialiserLiensPartie() {
    ExecuterReinitialisation(kReinitialiserLiensPartie, {});
}

std::vector<std::uint32_t> LiensDeRessource(std::uint32_t Ressource) {
    std::vector<std::uint32_t> r;
    if (Ressource == 0) return r;
    TypeArticleLienPartie image{};
    image.RessourceA = Ressource;
    // Searches key 1 on its first field only, which matches every row whose RessourceA is
    // Ressource. Because each link has both rows, this lists each partner once per link.
    for (const TLigneLue<TypeArticleLienPartie> l : ULienPartie::Lecteur().Egales(1, image, 1))
        r.push_back(l->RessourceB);
    return r;
}

bool LienPartieExiste(std::uint32_t A, std::uint32_t B, std::int32_t& Valeur) {
    Valeur = 0;
    const TLecteurLignes<TypeArticleLienPartie> liens = ULienPartie::Lecteur();
    // Both directions are tried, so a link stored only one way is still found; Valeur comes from
    // the first row found and stays 0 when there is none.
    for (const auto& [x, y] : {std::pair{A, B}, std::pair{B, A}}) {
        TypeArticleLienPartie image{};
        image.RessourceA = x;
        image.RessourceB = y;
        if (const TLigneLue<TypeArticleLienPartie> l = liens.Premiere(1, image)) {
            Valeur = l->Valeur;
            return true;
        }
    }
    return false;
}

std::int32_t CompatibiliteLienPartie(std::uint32_t A, std::uint32_t B) {
    // Codes: 4 for the same or an absent resource, 1 for refused by kind, 2 for already joined by
    // attachment or a common group, 3 for a course conflict, 0 for linkable.
    if (A == B || !RessourceExiste(A) || !RessourceExiste(B)) return 4;
    const TypeGenreRessource ka = GenreDeRessource(A), kb = GenreDeRessource(B);
    std::int32_t r = 0;
    // Kinds are compared by their order: an A of a kind up to GR_Groupe, or a room, gives 1
    // whatever B is.
    if (ka <= GR_Groupe || ka == GR_Salle) {
        r = 1;
    } else if (ka == GR_Diplome) {
        if (kb <= GR_Groupe || kb == GR_Salle)
            r = 1;
        else if (A == RessourceDeRattachement(B))
            r = 2;
    } else {
        // For any other A, B's kind bound is GR_Diplome exclusive; a diploma B to which A is
        // attached gives 2.
        if (kb < GR_Diplome || kb == GR_Salle)
            r = 1;
        else if (kb == GR_Diplome && B == RessourceDeRattachement(A))
            r = 2;
    }
    if (r != 0) return r;
    {
        // The groups that contain A, then whether one of them contains B.
        std::vector<std::uint32_t> groupesA;
        // The first walk returns false so that it collects every group containing A; the second
        // stops, and reports true, at the first group that also contains B.
        ParcourirRessourcesContenant(A, GR_Groupe, [&groupesA](std::uint32_t Groupe) {
            groupesA.push_back(Groupe);
            return false;
        });
        const bool commun = ParcourirRessourcesContenant(B, GR_Groupe, [&groupesA](std::uint32_t Groupe) {
            return std::find(groupesA.begin(), groupesA.end(), Groupe) != groupesA.end();
        });
        if (commun) return 2;
    }
    if (CoursEnConflit(A, B)) return 3;
    return 0;
}

bool CreerLienPartie(std::uint32_t A, std::uint32_t B, std::int32_t Valeur) {
    if (!LienPermis(A, B)) return false;
    const TypeGenreRessource ga = GenreDeRessource(A), gb = GenreDeRessource(B);
    // A link touching a diploma is refused when both sides have the same attachment resource.
    if ((ga == GR_Diplome || gb == GR_Diplome) && RessourceDeRattachement(A) == RessourceDeRattachement(B))
        return false;
    if (ga == GR_Option || gb == GR_Option) Valeur = 0;
    TGardeTraitement traitement(kCreerLienPartie);
    // In request mode the server gets the request without the local compatibility or existence
    // checks below.
    if (ModificationsParRequetes()) return Envoyer(kCreerLienPartie, A, B, Valeur);
    if (ULienPartie::Table == nullptr || CompatibiliteLienPartie(A, B) != 0) return false;
    std::int32_t existante = 0;
    // An existing link is kept as it is, except that a value of 0 is raised to a nonzero Valeur; a
    // value is never lowered here.
    if (LienPartieExiste(A, B, existante)) {
        if (Valeur != 0 && existante == 0) ModifierValeurLienPartie(A, B, Valeur);
        return true;
    }
    TGardeLien garde;
    // Both directions are inserted, (A, B) first.
    return InsererLien(A, B, Valeur) && InsererLien(B, A, Valeur);
}

bool ModifierValeurLienPartie(std::uint32_t A, std::uint32_t B, std::int32_t Valeur) {
    if (ULienPartie::Table == nullptr) return false;
    const auto valeur = static_cast<std::uint8_t>(Valeur);
    {
        TGardeLien garde;
        // When both directions already hold the value, nothing is done and no request is sent;
        // this check comes before TGardeTraitement.
        if (ChercherLien(A, B) && L()->Valeur == valeur && ChercherLien(B, A) && L()->Valeur == valeur)
            return false;
    }
    TGardeTraitement traitement(kModifierValeurLienPartie);
    if (ModificationsParRequetes()) return Envoyer(kModifierValeurLienPartie, A, B, Valeur);
    TGardeLien garde;
    bool change = false;
    for (const auto& [x, y] : {std::pair{A, B}, std::pair{B, A}}) {
        // Each direction is updated on its own: a missing row or one already at the value is
        // skipped. The result is true when at least one row changed.
        if (!ChercherLien(x, y) || L()->Valeur == valeur) continue;
        L()->Valeur = valeur;
        if (!XiModifier(ULienPartie::Table)) continue;
        NoterChangementReplique(GM_Modification, kIndiceTableLiensPartie);
        SignalerModification();
        change = true;
    }
    return change;
}

bool SupprimerLienPartie(std::uint32_t A, std::uint32_t B, bool Forcer) {
    if (!LienPermis(A, B)) return false;
    TGardeTraitement traitement(kSupprimerLienPartie);
    // Forcer travels as the request's value field, 1 or 0.
    if (ModificationsParRequetes()) return Envoyer(kSupprimerLienPartie, A, B, Forcer ? 1 : 0);
    if (ULienPartie::Table == nullptr) return false;
    TGardeLien garde;
    // Only (A, B) is checked: it must exist and, unless Forcer is set, have value 0. Both
    // directions are then deleted where found, and the result is true from this point on.
    if (!ChercherLien(A, B) || !(Forcer || L()->Valeur == 0)) return false;
    for (const auto& [x, y] : {std::pair{A, B}, std::pair{B, A}}) {
        if (!ChercherLien(x, y) || !XiSupprimer(ULienPartie::Table)) continue;
        NoterChangementReplique(GM_Suppression, kIndiceTableLiensPartie);
        SignalerModification();
    }
    return true;
}

bool ParcourirLiensPartie(std::uint32_t Ressource, const std::function<bool()>& Action, bool MemeDiplome,
                          bool AutreDiplome) {
    if (URessource::Table == nullptr || ULienPartie::Table == nullptr) return false;
    TGardeLien gardeLien;
    TGardeRessource gardeRessource;
    // Partners are split by whether they share Ressource's attachment; MemeDiplome and
    // AutreDiplome choose which group is walked, and both false walks none.
    const std::uint32_t attache = RessourceDeRattachement(Ressource);
    for (const std::uint32_t b : LiensDeRessource(Ressource)) {
        if (b == Ressource || !RessourceExiste(b)) continue;
        const bool meme = RessourceDeRattachement(b) == attache;
        if ((meme && !MemeDiplome) || (!meme && !AutreDiplome)) continue;
        // Action sees the partner as the current resource row; when it returns true, the walk ends
        // and returns true.
        if (!XiLireNumero(URessource::Table, b)) continue;
        if (Action()) return true;
    }
    return false;
}
