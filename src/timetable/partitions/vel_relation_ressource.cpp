/*
 * Keeps the table of resource relations (A contains or is related to B): its ten keys, its network
 * records by base version, local or requested creation, and walks over related resources. Queries
 * first collect record numbers with Relever, which reads key ranges through a reader without
 * moving the relations' cursor. Visiter then makes each resource current for a TActionRessource,
 * while VisiterNumeros only checks that the row exists and passes its number. Walks that move
 * positions hold guards; TGardeRelation pushes and pops the relation position on the static stack
 * of PileRelations, which Liberer empties. TailleNet, set by Declarer from the base version, sizes
 * both record conversions.
 */
#include "timetable/partitions/vel_relation_ressource.h"

#include <cstring>
#include <vector>

#include "clientserver/dataclient/ordre_modification.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/system/version.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/partitions/gardes_partitions.h"
#include "timetable/partitions/liaisons_partitions_cours.h"
#include "timetable/partitions/outils_partitions.h"
#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/unite_ligne.h"

namespace {

using RRelation =
    TRoutinesUnite<URelationRessource, TypeArticleRelationRessource, kIndiceTableRelationsRessources>;
using TGardeRelation = TGardeCurseur<&SauverRelationRessourceCourante, &RestaurerRelationRessourceCourante>;

// Shorthands for the current-row buffers of the two tables; the fields written through them are
// what XiAjouter and XiModifier store.
TypeArticleRelationRessource* R() {
    return URelationRessource::Ligne();
}
TypeArticleRessource* Res() {
    return URessource::Ligne();
}

// A function-local static, so every guard shares one stack; saves and restores pair up last in,
// first out, which lets guards nest.
std::vector<std::uint32_t>& PileRelations() {
    static std::vector<std::uint32_t> pile;
    return pile;
}

// Gives 0 both when no resource is current and when the table is not created; callers treat 0 as
// nothing to walk.
std::uint32_t RessourceCourante() {
    return URessource::Table != nullptr ? XiNumeroCourant(URessource::Table) : 0;
}

// The rows of key Cle from the lower bound of the image that Preparer fills, while Garder accepts the row:
// what Prendre gives of each (0 left out). Read without moving the relations' cursor.
template <class Preparer, class Garder, class Prendre>
std::vector<std::uint32_t> Relever(std::int32_t Cle, Preparer preparer, Garder garder, Prendre prendre) {
    std::vector<std::uint32_t> r;
    TypeArticleRelationRessource image{};
    preparer(image);
    for (const TLigneLue<TypeArticleRelationRessource> l : URelationRessource::Lecteur().Depuis(Cle, image)) {
        // Rows come in key order, so the first row that garder refuses ends the range; preparer
        // must set the same leading fields that garder tests.
        if (!garder(*l)) break;
        if (const std::uint32_t n = prendre(*l); n != 0) r.push_back(n);
    }
    return r;
}

// The B of the relations (Genre, A, GenreB or above, ·) with A fixed, from GenreB on.
std::vector<std::uint32_t> RelationsDepuis(TypeGenreRessource Genre, std::uint32_t A,
                                           TypeGenreRessource GenreB, bool SeulementGenreB) {
    // Key 1 orders by GenreA, RessourceA, GenreB, RessourceB. RessourceB stays 0 in the zeroed
    // image, the lowest unsigned value, so the range opens at the first row of GenreB. Without
    // SeulementGenreB it runs on through every later kind while A is unchanged.
    return Relever(
        1,
        [&](TypeArticleRelationRessource& l) {
            l.GenreA = Genre;
            l.RessourceA = A;
            l.GenreB = GenreB;
        },
        [&](const TypeArticleRelationRessource& l) {
            return l.GenreA == Genre && l.RessourceA == A && (!SeulementGenreB || l.GenreB == GenreB);
        },
        [](const TypeArticleRelationRessource& l) { return l.RessourceB; });
}

// The A of the relations (GenreA, ·, Genre, B).
std::vector<std::uint32_t> RelationsVers(TypeGenreRessource Genre, std::uint32_t B,
                                         TypeGenreRessource GenreA) {
    // Key 2 orders by GenreB, RessourceB, GenreA, RessourceA; with RessourceA at 0 the range opens
    // at the first A of kind GenreA and ends at the first other kind.
    return Relever(
        2,
        [&](TypeArticleRelationRessource& l) {
            l.GenreB = Genre;
            l.RessourceB = B;
            l.GenreA = GenreA;
        },
        [&](const TypeArticleRelationRessource& l) {
            return l.GenreB == Genre && l.RessourceB == B && l.GenreA == GenreA;
        },
        [](const TypeArticleRelationRessource& l) { return l.RessourceA; });
}

// Makes each resource current in turn (absent ones skipped) and runs the action; True when it stopped.
bool Visiter(const std::vector<std::uint32_t>& Ressources, const TActionRessource& Action) {
    for (const std::uint32_t n : Ressources) {
        // Moves the resource table's position; its caller holds a TGardeRessource to put it back.
        if (!XiLireNumero(URessource::Table, n)) continue;
        if (Action()) return true;
    }
    return false;
}

// Runs the action on each resource that exists, by its record number; True when it stopped.
bool VisiterNumeros(const std::vector<std::uint32_t>& Ressources, const TActionNumeroRessource& Action) {
    const TLecteurLignes<TypeArticleRessource> lecteur = URessource::Lecteur();
    for (const std::uint32_t n : Ressources) {
        // Record 0 and rows the reader cannot find are skipped without calling the action.
        if (n == 0 || lecteur.Ligne(n) == nullptr) continue;
        if (Action(n)) return true;
    }
    return false;
}

// Ressource takes the local record number Enregistrement, not the network Numero of Source.
void Copier(const TypeArticleRessource& Source, TypeGenreRessource& Genre, std::uint32_t& Ressource,
            TTexteCourt<16>& Code, TTexteCourt<30>& Nom, std::uint32_t Enregistrement) {
    Genre = Source.Genre;
    Ressource = Enregistrement;
    Code.Affecter(Source.Code.Texte());
    Nom.Affecter(Source.Nom.Texte());
}

}  // namespace

// Each lambda binds one field of the row buffer l as a key segment with its comparator; the fields
// are addressed in l, so the keys compare whatever row the buffer holds.
void URelationRessource::Creer() {
    RRelation::Creer();
    TypeArticleRelationRessource* l = Ligne();
    const auto octet = [&](std::int32_t cle, std::int32_t champ, const void* a) {
        XiDefinirChampCle(Table, cle, champ, a, 1, ComparerOctet);
    };
    const auto entier = [&](std::int32_t cle, std::int32_t champ, const void* a) {
        XiDefinirChampCle(Table, cle, champ, a, 4, ComparerLongInt);
    };
    const auto numero = [&](std::int32_t cle, std::int32_t champ, const void* a) {
        XiDefinirChampCle(Table, cle, champ, a, 4, ComparerCardinal);
    };
    const auto nom = [&](std::int32_t cle, std::int32_t champ, const void* a) {
        XiDefinirChampCle(Table, cle, champ, a, TTexteCourt<30>::Taille, ComparerChaineCourte);
    };
    // Fills three consecutive segments from champ with Tri3, Tri2 and Tri1, in that order.
    const auto tris = [&](std::int32_t cle, std::int32_t champ) {
        entier(cle, champ, &l->Tri3);
        entier(cle, champ + 1, &l->Tri2);
        entier(cle, champ + 2, &l->Tri1);
    };
    // The third argument is the segment count and must match the segments defined after it (key 3:
    // three single fields, three from tris, three more, giving 9); the fourth marks key 1 alone as
    // unique.
    XiDefinirCle(Table, 1, 4, true);
    octet(1, 1, &l->GenreA), numero(1, 2, &l->RessourceA), octet(1, 3, &l->GenreB),
        numero(1, 4, &l->RessourceB);
    XiDefinirCle(Table, 2, 4, false);
    octet(2, 1, &l->GenreB), numero(2, 2, &l->RessourceB), octet(2, 3, &l->GenreA),
        numero(2, 4, &l->RessourceA);
    XiDefinirCle(Table, 3, 9, false);
    octet(3, 1, &l->Visible), octet(3, 2, &l->Propre), octet(3, 3, &l->GenreA), tris(3, 4);
    nom(3, 7, &l->NomA), octet(3, 8, &l->GenreB), nom(3, 9, &l->NomB);
    XiDefinirCle(Table, 4, 4, false);
    octet(4, 1, &l->GenreA), nom(4, 2, &l->NomA), octet(4, 3, &l->GenreB), nom(4, 4, &l->NomB);
    XiDefinirCle(Table, 5, 1, false);
    entier(5, 1, &l->Numero);
    XiDefinirCle(Table, 6, 7, false);
    octet(6, 1, &l->GenreA), tris(6, 2), nom(6, 5, &l->NomA), octet(6, 6, &l->GenreB), nom(6, 7, &l->NomB);
    XiDefinirCle(Table, 7, 4, false);
    octet(7, 1, &l->GenreA), octet(7, 2, &l->GenreB), octet(7, 3, &l->Visible), octet(7, 4, &l->Propre);
    XiDefinirCle(Table, 8, 5, false);
    octet(8, 1, &l->GenreA), octet(8, 2, &l->GenreB), tris(8, 3);
    XiDefinirCle(Table, 9, 8, false);
    octet(9, 1, &l->Visible), octet(9, 2, &l->GenreA), tris(9, 3), nom(9, 6, &l->NomA),
        octet(9, 7, &l->GenreB);
    nom(9, 8, &l->NomB);
    XiDefinirCle(Table, 10, 6, false);
    octet(10, 1, &l->Visible), octet(10, 2, &l->GenreA), octet(10, 3, &l->GenreB), tris(10, 4);
}

void URelationRessource::Liberer() {
    RRelation::Liberer();
    // Drops the positions saved against the freed table, so none of them is restored into a later
    // one.
    PileRelations().clear();
}

void URelationRessource::Declarer() {
    const TypeVersion& v = partitions::VersionBase();
    // The record is 8 bytes only from 3.0.0 up to, but not including, 3.1.99; it is 12 below 3.0.0
    // and from 3.1.99 on. Example: 3.1.5 gives 8, 2.9.0 gives 12.
    TailleNet = (!EstVersionInferieure(v, {3, 0, 0}) && EstVersionInferieure(v, {3, 1, 99})) ? 8 : 12;
    RRelation::Declarer();
}

bool URelationRessource::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t, TypeGenreModif Genre) {
    // A deletion needs no fields decoded, so it succeeds at once.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleRelationRessource*>(Ligne_);
    if (URessource::Table == nullptr) return false;
    // Network Numeros are mapped to local record numbers; 0 means no such resource, and the record
    // is refused.
    const std::uint32_t a = EnregistrementDeReference(kIndiceTableRessources, DecoderFixe32(n));
    if (a == 0) return false;
    const std::uint32_t b = EnregistrementDeReference(kIndiceTableRessources, DecoderFixe32(n + 4));
    if (b == 0) return false;
    const TLecteurLignes<TypeArticleRessource> ressources = URessource::Lecteur();
    const TypeArticleRessource* ra = ressources.Ligne(a);
    if (ra == nullptr) return false;
    Copier(*ra, l->GenreA, l->RessourceA, l->CodeA, l->NomA, a);
    const TypeArticleRessource* rb = ressources.Ligne(b);
    if (rb == nullptr) return false;
    Copier(*rb, l->GenreB, l->RessourceB, l->CodeB, l->NomB, b);
    std::memset(l->Inutilise, 0, sizeof l->Inutilise);
    const bool ancien = EstVersionInferieure(partitions::VersionBase(), {3, 0, 0});
    // Valeur is read only from the 12-byte layout of 3.0.0 on, keeping its low byte; below 3.0.0
    // the bytes at +8 are ignored, and the 8-byte layout has none. Example: TailleNet 12 with a
    // 2.9 base gives 0.
    l->Valeur = (TailleNet >= 12 && !ancien) ? static_cast<std::uint8_t>(DecoderFixe32(n + 8)) : 0;
    // A modification of a newer record keeps the Propre and Visible already in the row; a
    // creation, or any old record, resets them.
    if (Genre == GM_Creation || ancien) {
        l->Propre = 0;
        l->Visible = 1;
    }
    return true;
}

bool URelationRessource::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    const auto* l = static_cast<const TypeArticleRelationRessource*>(Ligne_);
    // The full 12-byte image is built and only TailleNet bytes are copied, so the 8-byte layout
    // drops Valeur.
    std::uint8_t image[12] = {};
    EncoderFixe32(image, ReferenceDEnregistrement(kIndiceTableRessources, l->RessourceA));
    EncoderFixe32(image + 4, ReferenceDEnregistrement(kIndiceTableRessources, l->RessourceB));
    EncoderFixe32(image + 8, l->Valeur);
    std::memcpy(n, image, static_cast<std::size_t>(TailleNet));
    return true;
}

void SauverRelationRessourceCourante() {
    // Pushes 0 when the table is missing, so every save still has a matching restore.
    PileRelations().push_back(
        URelationRessource::Table != nullptr ? XiNumeroCourant(URelationRessource::Table) : 0);
}

void RestaurerRelationRessourceCourante() {
    // A restore with no matching save does nothing.
    if (PileRelations().empty()) return;
    const std::uint32_t numero = PileRelations().back();
    PileRelations().pop_back();
    if (URelationRessource::Table != nullptr) XiLireNumero(URelationRessource::Table, numero);
}

void ReinitialiserRelationsRessources() {
    ExecuterReinitialisation(kReinitialiserRelationsRessources, {});
}

bool CreerRelationRessource(std::uint32_t A, std::uint32_t B) {
    // The treatment guard spans the whole call, every early return included; TGardeRessource
    // likewise restores the resource position on each return.
    TGardeTraitement traitement(kCreerRelationRessource);
    if (URessource::Table == nullptr) return false;
    TGardeRessource gardeRessource;
    if (A == 0 || !XiLireNumero(URessource::Table, A)) return false;
    // Taken as a copy, because reading B below overwrites the resource buffer.
    const TypeArticleRessource a = *Res();
    // A part or an option may only be related to itself.
    if (partitions::EstPartieOuOption(a.Genre) && A != B) return false;

    if (ModificationsParRequetes()) {
        if (B == 0 || !RessourceExiste(B)) return false;
        // The last four bytes stay 0. The server answers with the new row's Numero, which must
        // then be found locally; A's computed head count is not touched on this path.
        std::uint8_t d[12] = {};
        EncoderFixe32(d, static_cast<std::uint32_t>(a.Numero));
        EncoderFixe32(d + 4, static_cast<std::uint32_t>(NumeroReseauRessource(B)));
        std::uint8_t reponse[4] = {0, 0, 0, 0};
        if (EnvoyerRequeteAuServeur(kCreerRelationRessource, 0, sizeof d, d, 0, reponse, sizeof reponse) == 0)
            return false;
        return URelationRessource::TrouverParNumero(DecoderFixe32(reponse));
    }
    if (URelationRessource::Table == nullptr) return false;
    TypeArticleRelationRessource* l = R();
    // Zeroing leaves Tri1 to Tri3, Valeur and the padding at 0.
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->Visible = 1;
    Copier(a, l->GenreA, l->RessourceA, l->CodeA, l->NomA, A);
    // Reading B leaves it current, which the head count below relies on.
    if (B == 0 || !XiLireNumero(URessource::Table, B)) return false;
    Copier(*Res(), l->GenreB, l->RessourceB, l->CodeB, l->NomB, B);
    // Propre is set only for a relation to itself of a resource that is neither a part nor an
    // option: diploma D with D gives 1, a part with itself gives 0.
    l->Propre = (A == B && !partitions::EstPartieOuOption(l->GenreB)) ? 1 : 0;
    // Visible is 0 only when A is a room and B is another resource.
    l->Visible = (a.Genre != GR_Salle || A == B) ? 1 : 0;
    // Key 1 is unique, so a second relation (A, B) fails here.
    if (!XiAjouter(URelationRessource::Table)) return false;
    // Kept so the new relation can be made current again after the head-count work below.
    const std::uint32_t relation = XiNumeroCourant(URelationRessource::Table);

    // B is current: A's computed headcount follows.
    const TypeGenreRessource genreB = Res()->Genre;
    std::int32_t effectif;
    // A group adds B's head count to its own: a group of 20 with a B of 12 gives 32. Any other A
    // takes the count of the students in B of B's kind, replacing its value.
    if (a.Genre == GR_Groupe) {
        effectif = a.EffectifCalcule + EffectifRessource();
    } else {
        effectif = CompterElevesRessource(B, genreB);
    }
    if (XiLireNumero(URessource::Table, A)) {
        Res()->EffectifCalcule = effectif;
        // The replica hears of the change only when the write succeeded.
        if (XiModifier(URessource::Table)) NoterChangementReplique(GM_Modification, kIndiceTableRessources);
    }
    XiLireNumero(URelationRessource::Table, relation);
    // Logged with the new relation current, after A's update.
    NoterChangementReplique(GM_Creation, kIndiceTableRelationsRessources);
    SignalerModification();
    return true;
}

bool ParcourirRessourcesLiees(std::uint32_t Ressource, bool Mode, const TActionNumeroRessource& Action) {
    if (Ressource == 0 || URessource::Table == nullptr || URelationRessource::Table == nullptr) return false;
    const TypeArticleRessource* ligne = URessource::Lecteur().Ligne(Ressource);
    if (ligne == nullptr) return false;
    const TypeGenreRessource genre = ligne->Genre;
    const std::uint32_t r = Ressource;
    // Groups and diplomas walk their relations to every kind from the one after their own; rooms
    // walk only their relations to rooms, through SeulementGenreB.
    if (genre == GR_Groupe || genre == GR_Diplome || genre == GR_Salle) {
        const TypeGenreRessource depuis =
            genre == GR_Salle ? GR_Salle : static_cast<TypeGenreRessource>(genre + 1);
        std::vector<std::uint32_t> liees = RelationsDepuis(genre, r, depuis, genre == GR_Salle);
        // Drops the room's relation to itself.
        if (genre == GR_Salle) std::erase(liees, r);
        if (VisiterNumeros(liees, Action)) return true;
        // With Mode, a diploma adds the resources linked by LiensDeRessource whose attaching
        // resource is not the diploma itself.
        if (Mode && genre == GR_Diplome) {
            std::vector<std::uint32_t> autres;
            for (const std::uint32_t b : LiensDeRessource(r))
                if (RessourceDeRattachement(b) != r) autres.push_back(b);
            return VisiterNumeros(autres, Action);
        }
        return false;
    }
    // Any other kind has nothing related.
    if (!partitions::EstPartieOuOption(genre)) return false;
    // A part or an option gives itself first.
    if (Action(r)) return true;
    const std::uint32_t attache = RessourceDeRattachement(r);
    std::vector<std::uint32_t> liees;
    for (const std::uint32_t b : LiensDeRessource(r))
        if (b != r && (Mode || RessourceDeRattachement(b) == attache)) liees.push_back(b);
    return VisiterNumeros(liees, Action);
}

bool ParcourirRessourcesLiees(bool Mode, const TActionRessource& Action) {
    const std::uint32_t r = RessourceCourante();
    if (r == 0 || URelationRessource::Table == nullptr) return false;
    TGardeRelation gardeRelation;
    TGardeRessource gardeRessource;
    // Each number is made current before the action; an unreadable row yields False and the walk
    // goes on.
    return ParcourirRessourcesLiees(r, Mode, [&Action](std::uint32_t Numero) {
        return XiLireNumero(URessource::Table, Numero) && Action();
    });
}

bool ParcourirMembresParGenre(TypeGenreRessource Genre, std::uint32_t Partition,
                              const TActionRessource& Action) {
    const std::uint32_t r = RessourceCourante();
    if (r == 0 || URelationRessource::Table == nullptr) return false;
    const TypeGenreRessource genre = Res()->Genre;
    // Only a diploma or a resource of kind Genre can be walked.
    if (genre != GR_Diplome && genre != Genre) return false;
    TGardeRelation gardeRelation;
    TGardeLien gardeLien;
    TGardePartition gardePartition;
    TGardeRessource gardeRessource;
    // Makes the current resource's partition current; True when the action is to run.
    const auto retenir = [Partition] {
        const bool trouvee = ChercherPartitionParIdentifiant(Res()->IdentifiantPartition);
        return Partition == 0 || !trouvee || XiNumeroCourant(UPartition::Table) != Partition;
    };
    // Unless both R and Genre are parts or options, the members are R's relations of exactly kind
    // Genre.
    if (!partitions::EstPartieOuOption(genre) || !partitions::EstPartieOuOption(Genre)) {
        for (const std::uint32_t b : RelationsDepuis(genre, r, Genre, true)) {
            if (!XiLireNumero(URessource::Table, b)) continue;
            if (retenir() && Action()) return true;
        }
        return false;
    }
    // Otherwise R is visited first, with its own partition current and no filter, then its part
    // links; the search result only decides what is current.
    ChercherPartitionParIdentifiant(Res()->IdentifiantPartition);
    if (Action()) return true;
    for (const std::uint32_t b : LiensDeRessource(r)) {
        if (!XiLireNumero(URessource::Table, b)) continue;
        if (retenir() && Action()) return true;
    }
    return false;
}

bool ParcourirRessourcesContenant(std::uint32_t Ressource, TypeGenreRessource Genre,
                                  const TActionNumeroRessource& Action) {
    if (Ressource == 0 || URessource::Table == nullptr || URelationRessource::Table == nullptr) return false;
    const TypeArticleRessource* ligne = URessource::Lecteur().Ligne(Ressource);
    if (ligne == nullptr) return false;
    return VisiterNumeros(RelationsVers(ligne->Genre, Ressource, Genre), Action);
}

bool ParcourirRessourcesContenant(TypeGenreRessource Genre, const TActionRessource& Action) {
    const std::uint32_t r = RessourceCourante();
    if (r == 0 || URelationRessource::Table == nullptr) return false;
    TGardeRessource gardeRessource;
    return ParcourirRessourcesContenant(r, Genre, [&Action](std::uint32_t Numero) {
        return XiLireNumero(URessource::Table, Numero) && Action();
    });
}

bool ParcourirMembresGroupe(std::uint32_t Groupe, const TActionRessource& Action) {
    if (URessource::Table == nullptr || URelationRessource::Table == nullptr) return false;
    TGardeRessource gardeRessource;
    TGardeRelation gardeRelation;
    // The key 1 range for a GenreA of group and this Groupe covers every GenreB; prendre gives 0
    // for groups, which Relever leaves out, so subgroups are skipped.
    std::vector<std::uint32_t> membres = Relever(
        1,
        [&](TypeArticleRelationRessource& l) {
            l.GenreA = GR_Groupe;
            l.RessourceA = Groupe;
        },
        [&](const TypeArticleRelationRessource& l) {
            return l.GenreA == GR_Groupe && l.RessourceA == Groupe;
        },
        [](const TypeArticleRelationRessource& l) { return l.GenreB != GR_Groupe ? l.RessourceB : 0u; });
    return Visiter(membres, Action);
}

std::uint32_t DiplomeDeLigneRessource(std::uint32_t Ressource, const TypeArticleRessource& Ligne) {
    if (Ressource == 0) return 0;
    if (Ligne.Genre == GR_Diplome) return Ressource;
    // Any other kind, or a missing partition table, gives 0.
    if (!partitions::EstPartieOuOption(Ligne.Genre) || UPartition::Table == nullptr) return 0;
    TypeArticlePartition image{};
    image.Identifiant = Ligne.IdentifiantPartition;
    // The partition is sought through key 3 with an image holding only the identifier; when none
    // is found the result is 0.
    const TLigneLue<TypeArticlePartition> partition = UPartition::Lecteur().Premiere(3, image);
    return partition ? partition->Diplome : 0;
}

std::uint32_t DiplomeDeRessourceCourante() {
    const std::uint32_t r = RessourceCourante();
    if (r == 0) return 0;
    return DiplomeDeLigneRessource(r, *Res());
}

std::uint32_t SalleDeRattachement(std::uint32_t Salle) {
    if (GenreDeRessource(Salle) != GR_Salle || !RessourceExiste(Salle)) return 0;
    // Reads key 2 from (room, Salle) to rooms: the first containing room other than Salle wins.
    for (const std::uint32_t a : RelationsVers(GR_Salle, Salle, GR_Salle))
        if (a != Salle) return a;
    return 0;
}

std::uint32_t RessourceDeRattachement(std::uint32_t Ressource) {
    if (URessource::Table == nullptr || Ressource == 0) return 0;
    const TypeArticleRessource* ligne = URessource::Lecteur().Ligne(Ressource);
    if (ligne == nullptr) return 0;
    switch (ligne->Genre) {
        case GR_Partie:
        case GR_Option:
            return DiplomeDeLigneRessource(Ressource, *ligne);
        case GR_Salle: {
            const std::uint32_t salle = SalleDeRattachement(Ressource);
            // A room attached to no other room is its own attaching resource.
            return salle != 0 ? salle : Ressource;
        }
        default:
            return Ressource;
    }
}
