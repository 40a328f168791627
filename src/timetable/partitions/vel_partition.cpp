/*
 * This file keeps the diplomas' partitions and the old partition relations. It defines their keys
 * and converts rows to and from network records, with three layouts chosen by the base version. It
 * also offers a stack of saved current rows, partition creation (by server request or locally),
 * lookups, member lists read through key 1 of the resources, and recolouring. Declarer must set
 * TailleNet before any conversion, since both conversions branch on it. The partitions counter is
 * shared: it is raised when records are read and when partitions are created locally. Lookups rely
 * on the keys that Creer defines: key 1 for a diploma's partitions, key 3 for identifiers.
 */
#include "timetable/partitions/vel_partition.h"

#include <cstring>
#include <vector>

#include "clientserver/dataclient/ordre_modification.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/system/version.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/partitions/gardes_partitions.h"
#include "timetable/partitions/outils_partitions.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/unite_ligne.h"

namespace {

using RPartition = TRoutinesUnite<UPartition, TypeArticlePartition, kIndiceTablePartitions>;
using RRelationPartition =
    TRoutinesUnite<URelationPartition, TypeArticleRelationPartition, kIndiceTableRelationsPartitions>;

// This is the table's row buffer. Writing key fields into it comes before a keyed search, and
// after each move it holds the new current row.
TypeArticlePartition* P() {
    return UPartition::Ligne();
}

// The stack is a function-local static created on first use. Save pushes, Restore pops and Liberer
// empties it.
std::vector<std::uint32_t>& PilePartitions() {
    static std::vector<std::uint32_t> pile;
    return pile;
}

// The counter is returned by reference, so increments made through it are kept in the shared
// counters.
std::int32_t& CompteurPartitions() {
    return CompteursTables()[kIndiceCompteurPartitions];
}

// The record number of the resource with that Numero (the resources' position kept).
std::uint32_t RessourceDeNumero(std::uint32_t Numero) {
    return EnregistrementDeReference(kIndiceTableRessources, Numero);
}

}  // namespace

void UPartition::Creer() {
    RPartition::Creer();
    TypeArticlePartition* l = Ligne();
    // Key 1 is unique on (Diplome, Nom), so a name repeated within one diploma makes XiAjouter
    // fail, while two diplomas may share a name. It also allows at most one unnamed partition per
    // diploma.
    XiDefinirCle(Table, 1, 2, true);
    XiDefinirChampCle(Table, 1, 1, &l->Diplome, 4, ComparerCardinal);
    XiDefinirChampCle(Table, 1, 2, &l->Nom, TTexteCourt<30>::Taille, ComparerChaineCourte);
    XiDefinirCle(Table, 2, 1, false);
    XiDefinirChampCle(Table, 2, 1, &l->Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, 3, 1, false);
    XiDefinirChampCle(Table, 3, 1, &l->Identifiant, 4, ComparerLongInt);
}

void UPartition::Liberer() {
    RPartition::Liberer();
    PilePartitions().clear();
}

void UPartition::Declarer() {
    const TypeVersion& v = partitions::VersionBase();
    // For example, version 3.5.0 is not below 3.0.0 but is below 4.0.8, so it uses the 28-byte
    // layout.
    if (EstVersionInferieure(v, {3, 0, 0}))
        TailleNet = 24;
    else if (EstVersionInferieure(v, {4, 0, 8}))
        TailleNet = 28;
    else
        TailleNet = 44;
    RPartition::Declarer();
}

bool UPartition::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t, TypeGenreModif Genre) {
    // A deletion has no fields to decode, so it succeeds without reading Net.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticlePartition*>(Ligne_);
    // The defaults are the 44-byte offsets. In the 24-byte layout oIdentifiant is never read,
    // because that branch takes its identifier from the counter.
    std::size_t oDiplome = 36, oCouleur = 40, oIdentifiant = 32, tailleNom = 31;
    if (TailleNet == 24) {
        oDiplome = 16, oCouleur = 20, oIdentifiant = 0, tailleNom = 16;
    } else if (TailleNet == 28) {
        oIdentifiant = 16, oDiplome = 20, oCouleur = 24, tailleNom = 16;
    }
    const std::uint32_t diplome = RessourceDeNumero(DecoderFixe32(n + oDiplome));
    // An unknown diploma Numero refuses the record before any field of the row is written.
    if (diplome == 0) return false;
    std::int32_t identifiant;
    if (TailleNet == 24) {
        // For example, with the counter at 5 the row gets identifier 6 and the counter stays at 6,
        // so each reading of the same record yields a new identifier.
        identifiant = ++CompteurPartitions();
    } else {
        identifiant = static_cast<std::int32_t>(DecoderFixe32(n + oIdentifiant));
        // The counter only ever rises, so a later local creation (counter + 1) cannot reuse an
        // identifier that was read.
        if (identifiant > CompteurPartitions()) CompteurPartitions() = identifiant;
    }
    l->Identifiant = identifiant;
    l->Nom.Affecter(curricula::LireTexteCourt(n, tailleNom));
    l->Inutilise = 0;
    l->Diplome = diplome;
    l->Couleur = static_cast<std::int32_t>(DecoderFixe32(n + oCouleur));
    return true;
}

bool UPartition::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    const auto* l = static_cast<const TypeArticlePartition*>(Ligne_);
    // The whole record is zero-filled first, so bytes past a short name and any unused bytes are
    // zero whatever the buffer held.
    std::memset(n, 0, static_cast<std::size_t>(TailleNet));
    const std::uint32_t diplome = ReferenceDEnregistrement(kIndiceTableRessources, l->Diplome);
    const auto couleur = static_cast<std::uint32_t>(l->Couleur);
    const auto identifiant = static_cast<std::uint32_t>(l->Identifiant);
    if (TailleNet == 24 || TailleNet == 28) {
        curricula::EcrireTexteCourt(n, 16, l->Nom.Texte());
        // In the 28-byte layout the identifier takes +16 and pushes the diploma to +20 and the
        // colour to +24. In the 24-byte layout they sit at +16 and +20.
        const std::size_t o = TailleNet == 24 ? 16 : 20;
        if (TailleNet == 28) EncoderFixe32(n + 16, identifiant);
        EncoderFixe32(n + o, diplome);
        EncoderFixe32(n + o + 4, couleur);
        return true;
    }
    l->Nom.Ecrire(n);
    EncoderFixe32(n + 32, identifiant);
    EncoderFixe32(n + 36, diplome);
    EncoderFixe32(n + 40, couleur);
    return true;
}

void SauverPartitionCourante() {
    // A 0 is pushed when the table is absent, so every Save still pairs with one Restore.
    PilePartitions().push_back(UPartition::Table != nullptr ? XiNumeroCourant(UPartition::Table) : 0);
}

void RestaurerPartitionCourante() {
    if (PilePartitions().empty()) return;
    const std::uint32_t numero = PilePartitions().back();
    PilePartitions().pop_back();
    // A saved 0 is read back as is. Reading 0 is the same call ChercherPartitionParIdentifiant
    // uses to leave no current row.
    if (UPartition::Table != nullptr) XiLireNumero(UPartition::Table, numero);
}

// Partition relations.

void URelationPartition::Creer() {
    RRelationPartition::Creer();
    TypeArticleRelationPartition* l = Ligne();
    XiDefinirCle(Table, 1, 2, true);
    XiDefinirChampCle(Table, 1, 1, &l->Partition, 4, ComparerCardinal);
    XiDefinirChampCle(Table, 1, 2, &l->Ressource, 4, ComparerCardinal);
    XiDefinirCle(Table, 2, 2, false);
    XiDefinirChampCle(Table, 2, 1, &l->Ressource, 4, ComparerCardinal);
    XiDefinirChampCle(Table, 2, 2, &l->Partition, 4, ComparerCardinal);
    XiDefinirCle(Table, 3, 1, false);
    XiDefinirChampCle(Table, 3, 1, &l->Numero, 4, ComparerLongInt);
}

bool URelationPartition::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleRelationPartition*>(Ligne_);
    // The partition's Numero is resolved through the partitions table and the resource's through
    // the resources table. Either one unknown refuses the record.
    const std::uint32_t partition = EnregistrementDeReference(kIndiceTablePartitions, DecoderFixe32(n));
    const std::uint32_t ressource = RessourceDeNumero(DecoderFixe32(n + 4));
    if (partition == 0 || ressource == 0) return false;
    l->Partition = partition;
    l->Ressource = ressource;
    return true;
}

bool URelationPartition::LigneVersNet(const void*, void*, std::uint32_t, TypeGenreModif Genre) {
    // Only deletions succeed, so no relation row is ever written out.
    return Genre == GM_Suppression;
}

bool URelationPartition::ApresChargement() {
    if (!RRelationPartition::ReinitialisationPermise() || Table == nullptr) return false;
    // The rows are moved into their resources only for bases older than 3.0.0. Every path answers
    // false.
    if (!EstVersionInferieure(partitions::VersionBase(), {3, 0, 0})) return false;
    // Each pass takes the first row by key 1 and deletes it, so the table empties. A failed
    // re-read or delete ends the loop, which would otherwise return the same first row forever.
    while (XiPremier(Table, 1)) {
        const TypeArticleRelationPartition r = *Ligne();
        std::int32_t identifiant = 0;
        std::uint32_t diplome = 0;
        // The guard restores the resources' current row after the identifier is written into the
        // resource. No change is noted for that rewrite.
        if (LirePartitionEnregistrement(r.Partition, identifiant, diplome) && URessource::Table != nullptr) {
            TGardeRessource garde;
            if (XiLireNumero(URessource::Table, r.Ressource)) {
                URessource::Ligne()->IdentifiantPartition = identifiant;
                XiModifier(URessource::Table);
            }
        }
        if (!XiLireNumero(Table, XiNumeroCourant(Table)) || !XiSupprimer(Table)) break;
    }
    return false;
}

// Operations.

void ReinitialiserPartitions() {
    ExecuterReinitialisation(kReinitialiserPartitions, {});
}

bool LirePartitionEnregistrement(std::uint32_t Partition, std::int32_t& Identifiant, std::uint32_t& Diplome) {
    // Both outputs are zeroed first, so an absent partition yields 0 and 0.
    Identifiant = 0;
    Diplome = 0;
    const TypeArticlePartition* p = UPartition::Lecteur().Ligne(Partition);
    if (p == nullptr) return false;
    Identifiant = p->Identifiant;
    Diplome = p->Diplome;
    return true;
}

bool CreerPartition(const std::string& Nom, std::uint32_t Diplome) {
    TGardeTraitement traitement(kCreerPartition);
    if (URessource::Table == nullptr) return false;
    TGardeRessource gardeRessource;
    // The diploma must exist, be of the diploma kind, and not be the default row.
    if (Diplome == 0 || !XiLireNumero(URessource::Table, Diplome)) return false;
    if (URessource::Ligne()->Genre != GR_Diplome || EstRessourceParDefaut(*URessource::Ligne())) return false;

    if (ModificationsParRequetes()) {
        // The request sends the diploma's Numero, not its record number. The Numero of the new row
        // comes back in the 4-byte answer and is looked up to make that row current. A zero result
        // from the send refuses the creation.
        std::uint8_t d[36] = {};
        TTexteCourt<30> nom;
        nom.Affecter(Nom);
        nom.Ecrire(d);
        EncoderFixe32(d + 32, static_cast<std::uint32_t>(URessource::Ligne()->Numero));
        std::uint8_t reponse[4] = {0, 0, 0, 0};
        if (EnvoyerRequeteAuServeur(kCreerPartition, 0, sizeof d, d, 0, reponse, sizeof reponse) == 0)
            return false;
        return ChercherPartitionParNumero(DecoderFixe32(reponse));
    }
    if (UPartition::Table == nullptr) return false;
    TypeArticlePartition* l = P();
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    // The identifier is counter + 1, but the counter rises only after XiAjouter succeeds, so a
    // duplicate name uses up no identifier.
    l->Identifiant = CompteurPartitions() + 1;
    l->Nom.Affecter(Nom);
    l->Diplome = Diplome;
    if (!XiAjouter(UPartition::Table)) return false;
    const std::uint32_t nouvelle = XiNumeroCourant(UPartition::Table);
    NoterChangementReplique(GM_Creation, kIndiceTablePartitions);
    ++CompteurPartitions();
    {
        TGardeRessource garde;
        // Recolouring works on the resources' current diploma, so the diploma is read under a
        // guard. The new partition is then made current again.
        XiLireNumero(URessource::Table, Diplome);
        RecolorerPartitions();
    }
    XiLireNumero(UPartition::Table, nouvelle);
    SignalerModification();
    return true;
}

bool ChercherPartitionParNumero(std::uint32_t Numero) {
    return UPartition::TrouverParNumero(Numero);
}

void PourPartitionsDuDiplome(std::uint32_t Diplome,
                             const std::function<void(std::uint32_t, const TypeArticlePartition&)>& Visiter) {
    TypeArticlePartition image{};
    // Only the first field of key 1 is compared, so every partition of the diploma matches
    // whatever its name.
    image.Diplome = Diplome;
    for (const TLigneLue<TypeArticlePartition> p : UPartition::Lecteur().Egales(1, image, 1))
        Visiter(p.Numero, *p);
}

bool ChercherPartitionParIdentifiant(std::int32_t Identifiant) {
    if (UPartition::Table == nullptr) return false;
    P()->Identifiant = Identifiant;
    XiChercherParCle(UPartition::Table, 3);
    // Status 1 means found. Otherwise reading record 0 leaves no current row.
    if (XiStatut == 1) return true;
    XiLireNumero(UPartition::Table, 0);
    return false;
}

std::vector<std::uint32_t> MembresPartition(std::int32_t Identifiant, TypeGenreRessource Genre) {
    std::vector<std::uint32_t> membres;
    // Key 1 of the resources: kind, partition identifier, name ... from the lower bound of the first two.
    TypeArticleRessource image{};
    image.Genre = Genre;
    image.IdentifiantPartition = Identifiant;
    for (const TLigneLue<TypeArticleRessource> r : URessource::Lecteur().Depuis(1, image)) {
        // Key 1 is ordered by kind and then partition identifier, so the first row outside that
        // pair ends the list.
        if (r->Genre != Genre || r->IdentifiantPartition != Identifiant) break;
        membres.push_back(r.Numero);
    }
    return membres;
}

bool ParcourirMembresPartition(TypeRoutinePartition Routine, void* Donnee) {
    if (UPartition::Table == nullptr || URessource::Table == nullptr || Routine == nullptr) return false;
    // A current partition is needed. Its identifier is taken before the guards, and the guards
    // restore both current rows on every return.
    if (XiNumeroCourant(UPartition::Table) == 0) return false;
    const std::int32_t identifiant = P()->Identifiant;
    TGardePartition gardePartition;
    TGardeRessource gardeRessource;
    for (const TypeGenreRessource genre : {GR_Partie, GR_Option}) {
        for (const std::uint32_t m : MembresPartition(identifiant, genre)) {
            if (!XiLireNumero(URessource::Table, m)) continue;
            if (Routine(Donnee)) return true;
        }
    }
    return false;
}

namespace {

// The routine counts the members and never stops the walk.
bool CompterMembre(void* Donnee) {
    ++*static_cast<std::int32_t*>(Donnee);
    return false;
}

// The partitions of Diplome in key 1 order, named (Nommees) or the unnamed one.
std::vector<std::uint32_t> PartitionsDuDiplome(std::uint32_t Diplome, bool Nommees) {
    std::vector<std::uint32_t> r;
    TypeArticlePartition* l = P();
    // The zeroed image with only Diplome set places the search at the first row of that diploma.
    // Each XiSuivant refills l, so the loop ends at the end of the table or at the next diploma.
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->Diplome = Diplome;
    XiChercherParCle(UPartition::Table, 1);
    while (XiNumeroCourant(UPartition::Table) != 0 && l->Diplome == Diplome) {
        // When named partitions are wanted (Nommees true), only rows with a non-empty name are
        // kept, and the reverse when they are not.
        if (l->Nom.EstVide() != Nommees) r.push_back(XiNumeroCourant(UPartition::Table));
        XiSuivant(UPartition::Table, 1);
    }
    return r;
}

}  // namespace

void RecolorerPartitions() {
    if (UPartition::Table == nullptr || URessource::Table == nullptr) return;
    if (XiNumeroCourant(URessource::Table) == 0 || URessource::Ligne()->Genre != GR_Diplome) return;
    const std::uint32_t diplome = XiNumeroCourant(URessource::Table);
    TGardePartition garde;
    // Named partitions are coloured in name order, skipping those without members. For example, A
    // with 3 members, B with none and C with 2 give teal to A, leave B unchanged, and give purple
    // to C. The single unnamed partition comes last and gets kCouleurSansNom.
    std::int32_t couleur = kCouleurSansNom;
    for (const bool nommees : {true, false}) {
        for (const std::uint32_t p : PartitionsDuDiplome(diplome, nommees)) {
            if (!XiLireNumero(UPartition::Table, p)) continue;
            if (!nommees) {
                P()->Couleur = kCouleurSansNom;
                couleur = kCouleurSarcelle;
            } else {
                std::int32_t membres = 0;
                // The member count reads the current partition, so the row must be read just
                // before.
                ParcourirMembresPartition(&CompterMembre, &membres);
                if (membres > 0) {
                    couleur = couleur == kCouleurSarcelle ? kCouleurPourpre : kCouleurSarcelle;
                    P()->Couleur = couleur;
                }
            }
            // Every visited row is rewritten, including unchanged ones. The change is noted only
            // when XiModifier succeeds.
            if (XiModifier(UPartition::Table))
                NoterChangementReplique(GM_Modification, kIndiceTablePartitions);
        }
    }
}
