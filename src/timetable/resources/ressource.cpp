/*
 * Converts resources rows between the 560-byte network record and TypeArticleRessource in both
 * directions, defines the table's 15 keys over the row buffer, and keeps a stack of saved current
 * rows. NetVersLigne zeroes the row and copies the fields every kind shares. It then picks the
 * kind-dependent fields by Genre and turns network numbers into record numbers through
 * EnregistrementDeReference, signalling the unknown ones. LigneVersNet zeroes the record and does
 * the reverse, turning record numbers back into network numbers with ReferenceDEnregistrement.
 * InstallerUnitesRessources puts Declarer, Creer, Liberer and the save/restore pair into the
 * routines slot of table index 18.
 */
#include "timetable/resources/ressource.h"

#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/tables_replique.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/resources/unite_ligne.h"
#include "timetable/sites/sites.h"

namespace {

using RRessource = TRoutinesUnite<URessource, TypeArticleRessource, kIndiceTableRessources>;

// Table indices of the referenced tables, as tables_replique.h numbers them: civilities,
// calendars, places (Lieu), curricula and statuses.
constexpr std::int32_t kTableCivilites = 0;
constexpr std::int32_t kTableCalendriers = 2;
constexpr std::int32_t kTableLieux = 6;
constexpr std::int32_t kTableCursus = 13;
constexpr std::int32_t kTableStatuts = 15;

// The status ratio that a teacher with an unknown status is given the nearest status to (x 10000).
constexpr std::int32_t kRatioStatutInconnu = 4887;

// Offsets of the network record.
constexpr std::size_t oIdentifiant = 0, oNom = 81, oCode = 112, oIdentifiantPartition = 132,
                      oEffectifSaisi = 140, oEffectifCalcule = 144, oPublie = 152, oIndicateurPartie = 153,
                      oLimite1 = 156, oLimite2 = 160, oDomaine = 164, oCodeUtilisateur = 171,
                      oNumeroExterne = 176, oGenre = 180, oReferenceA = 184, oZoneGenre = 188,
                      oZoneGenre2 = 192, oIndicateurService = 216, oCivilite = 220, oStatut = 224,
                      oMotDePasse = 228, oPrenom = 259, oChamp1 = 290, oChamp2 = 341, oChamp3 = 372,
                      oChamp4 = 433, oChamp5 = 494, oLieu = 500, oChamp6 = 504, oChamp7 = 525, oValeur1 = 552,
                      oValeur2 = 556;

// Reads the fixed 32-bit encoding as a signed value, so the bytes of 0xFFFFFFFF come back as -1.
std::int32_t Lire32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(DecoderFixe32(p));
}
// Inverse of Lire32: a negative value goes out as its two's-complement bit pattern.
void Ecrire32(std::uint8_t* p, std::int32_t v) {
    EncoderFixe32(p, static_cast<std::uint32_t>(v));
}

// A function-local static, built on first use. It holds the record numbers pushed by
// SauverRessourceCourante, with 0 for "no table open", and is popped last-in first-out.
std::vector<std::uint32_t>& PileRessources() {
    static std::vector<std::uint32_t> pile;
    return pile;
}

}  // namespace

// Runs the pattern's creation first, so that Table exists. Every key field below is then defined
// by an address inside the row buffer Ligne() returns, which is where the Xi table reads the key
// values from.
void URessource::Creer() {
    RRessource::Creer();
    TypeArticleRessource* l = Ligne();
    // Genre is a single byte compared with ComparerOctet; every key but 3, 6, 7, 8, 13 and 15
    // starts with it.
    const auto genre = [&](std::int32_t cle, std::int32_t champ) {
        XiDefinirChampCle(Table, cle, champ, &l->Genre, 1, ComparerOctet);
    };
    // Text fields use ComparerChaineCourte, so "A101" and "a101" count as equal in a key.
    const auto texte = [&](std::int32_t cle, std::int32_t champ, const void* adresse, std::int32_t taille) {
        XiDefinirChampCle(Table, cle, champ, adresse, taille, ComparerChaineCourte);
    };
    constexpr std::int32_t tNom = TTexteCourt<30>::Taille, tCode = TTexteCourt<16>::Taille,
                           tIdentifiant = TTexteCourt<80>::Taille;
    // Key 1 is unique over kind, partition, name, first name and code. Two rooms named "A101" and
    // "a101" with the same code collide, but a different code makes them distinct.
    XiDefinirCle(Table, 1, 5, true);
    genre(1, 1);
    XiDefinirChampCle(Table, 1, 2, &l->IdentifiantPartition, 4, ComparerLongInt);
    texte(1, 3, &l->Nom, tNom);
    texte(1, 4, &l->Prenom, tNom);
    texte(1, 5, &l->Code, tCode);
    XiDefinirCle(Table, 2, 4, false);
    genre(2, 1);
    XiDefinirChampCle(Table, 2, 2, &l->IdentifiantPartition, 4, ComparerLongInt);
    texte(2, 3, &l->Code, tCode);
    texte(2, 4, &l->Nom, tNom);
    // Key 3 holds Numero alone, the key the unit declares as CleNumero for finding a row by its
    // network number.
    XiDefinirCle(Table, 3, 1, false);
    XiDefinirChampCle(Table, 3, 1, &l->Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, 4, 3, false);
    genre(4, 1);
    texte(4, 2, &l->Prenom, tNom);
    texte(4, 3, &l->Nom, tNom);
    XiDefinirCle(Table, 5, 2, false);
    genre(5, 1);
    texte(5, 2, &l->ChampEnseignant1, TTexteCourt<50>::Taille);
    // Key 6 is unique and compares NumeroExterne as an unsigned value. A creation that reuses an
    // external number is refused on this key.
    XiDefinirCle(Table, 6, 1, true);
    XiDefinirChampCle(Table, 6, 1, &l->NumeroExterne, 4, ComparerCardinal);
    XiDefinirCle(Table, 7, 1, false);
    texte(7, 1, &l->Nom, tNom);
    XiDefinirCle(Table, 8, 2, false);
    // Unlike keys 1 and 2, key 8 compares IdentifiantPartition as unsigned, so a negative
    // identifier sorts after every positive one here.
    XiDefinirChampCle(Table, 8, 1, &l->IdentifiantPartition, 4, ComparerCardinal);
    texte(8, 2, &l->Nom, tNom);
    XiDefinirCle(Table, 9, 2, false);
    genre(9, 1);
    texte(9, 2, &l->Nom, tNom);
    XiDefinirCle(Table, 10, 2, false);
    genre(10, 1);
    XiDefinirChampCle(Table, 10, 2, &l->Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, 11, 1, false);
    genre(11, 1);
    XiDefinirCle(Table, 12, 2, false);
    genre(12, 1);
    texte(12, 2, &l->Code, tCode);
    XiDefinirCle(Table, 13, 1, false);
    texte(13, 1, &l->Identifiant, tIdentifiant);
    XiDefinirCle(Table, 14, 2, false);
    genre(14, 1);
    texte(14, 2, &l->Identifiant, tIdentifiant);
    XiDefinirCle(Table, 15, 1, false);
    texte(15, 1, &l->CodeUtilisateur, TTexteCourt<3>::Taille);
}

// The saved numbers belong to the table being freed, so they are dropped along with it; a later
// RestaurerRessourceCourante then finds an empty stack.
void URessource::Liberer() {
    RRessource::Liberer();
    PileRessources().clear();
}

// Rebuilds the resources only when the pattern allows a reset, and answers false either way.
bool URessource::ApresChargement() {
    if (RRessource::ReinitialisationPermise()) ReinitialiserRessources();
    return false;
}

// A closed table pushes 0, so every save still has a matching pop in RestaurerRessourceCourante.
void SauverRessourceCourante() {
    PileRessources().push_back(URessource::Table != nullptr ? XiNumeroCourant(URessource::Table) : 0);
}

// An empty stack does nothing. The pop happens even when the table has since been closed, so the
// stack stays balanced.
void RestaurerRessourceCourante() {
    if (PileRessources().empty()) return;
    const std::uint32_t numero = PileRessources().back();
    PileRessources().pop_back();
    if (URessource::Table != nullptr) XiLireNumero(URessource::Table, numero);
}

// A deletion carries no data: the row buffer is left untouched and the call succeeds.
bool URessource::NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleRessource*>(Ligne);
    // Zeroing the whole row first means nothing from the row read before survives. This covers the
    // fields another kind uses and the upper bytes of the unions, for instance the three bytes
    // above SalleProtegee that share storage with Statut.
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    // The network number comes from the caller, not from the record. A caller passing 0 has to set
    // Numero itself, as the test does.
    l->Numero = static_cast<std::int32_t>(Numero);
    l->Identifiant.Lire(n + oIdentifiant);
    l->Nom.Lire(n + oNom);
    l->Code.Lire(n + oCode);
    l->Prenom.Lire(n + oPrenom);
    l->IdentifiantPartition = Lire32(n + oIdentifiantPartition);
    l->EffectifSaisi = Lire32(n + oEffectifSaisi);
    l->EffectifCalcule = Lire32(n + oEffectifCalcule);
    l->Publie = n[oPublie];
    l->LimiteContrainte1 = Lire32(n + oLimite1);
    l->LimiteContrainte2 = Lire32(n + oLimite2);
    // The week set is copied as raw bytes, as many as Domaine holds, starting at offset 164.
    std::memcpy(l->Domaine.Octets.data(), n + oDomaine, l->Domaine.Octets.size());
    l->CodeUtilisateur.Lire(n + oCodeUtilisateur);
    l->NumeroExterne = DecoderFixe32(n + oNumeroExterne);
    l->Genre = n[oGenre];
    // The part flag is kept only for parts. Any other kind reads 0 even when the record's byte is
    // set.
    l->IndicateurPartie = l->Genre == GR_Partie ? n[oIndicateurPartie] : 0;

    // The table's counter only grows. It becomes the largest external number read, compared
    // unsigned, so reading numbers 40 and then 6 leaves it at 40.
    std::int32_t& compteur = CompteursTables()[kIndiceCompteurRessources];
    if (l->NumeroExterne > static_cast<std::uint32_t>(compteur))
        compteur = static_cast<std::int32_t>(l->NumeroExterne);

    switch (l->Genre) {
        // For a teacher, reference A carries Service and the kind zone carries the seven
        // DetailService values, 4 bytes apart.
        case GR_Enseignant: {
            l->Service = Lire32(n + oReferenceA);
            for (std::size_t i = 0; i < 7; ++i)
                l->DetailService[i] = Lire32(n + oZoneGenre + 4 * i);
            l->IndicateurService = n[oIndicateurService];
            l->Civilite = 0;
            // The civility is resolved only for a teacher with a name; an unnamed teacher keeps 0
            // without any signal. A network number of 0 also gives 0 quietly, and only a non-zero
            // number with no row is signalled.
            if (!l->Nom.EstVide()) {
                const std::uint32_t numero = DecoderFixe32(n + oCivilite);
                l->Civilite = static_cast<std::int32_t>(EnregistrementDeReference(kTableCivilites, numero));
                if (l->Civilite == 0 && numero != 0) SignalerReferenceInconnue();
            }
            l->Statut = static_cast<std::int32_t>(
                EnregistrementDeReference(kTableStatuts, DecoderFixe32(n + oStatut)));
            // Unlike the civility, a status is always needed. A number of 0 or an unknown one both
            // get the status nearest the ratio 0.4887, and both raise the signal.
            if (l->Statut == 0) {
                l->Statut = static_cast<std::int32_t>(StatutLePlusProcheRessources(kRatioStatutInconnu));
                SignalerReferenceInconnue();
            }
            l->MotDePasse.Lire(n + oMotDePasse);
            l->ChampEnseignant1.Lire(n + oChamp1);
            l->ChampEnseignant2.Lire(n + oChamp2);
            l->ChampEnseignant3.Lire(n + oChamp3);
            l->ChampEnseignant4.Lire(n + oChamp4);
            l->ChampEnseignant5.Lire(n + oChamp5);
            // An unknown or zero place number simply leaves Lieu at 0, with no signal.
            l->Lieu =
                static_cast<std::int32_t>(EnregistrementDeReference(kTableLieux, DecoderFixe32(n + oLieu)));
            l->ChampEnseignant6.Lire(n + oChamp6);
            l->ChampEnseignant7.Lire(n + oChamp7);
            l->ValeurEnseignant1 = Lire32(n + oValeur1);
            l->ValeurEnseignant2 = Lire32(n + oValeur2);
            break;
        }
        // For a room, reference A is the room count, the zone's first byte is the protection flag,
        // and zone 2 holds a site identifier, not a record number. The sites object turns that
        // identifier into a site record.
        case GR_Salle: {
            l->NombreSalles = Lire32(n + oReferenceA);
            l->SalleProtegee = n[oZoneGenre];
            std::uint32_t site = 0;
            // The tests expect an unknown identifier to end on SiteParDefaut(0), and no
            // unknown-reference signal is raised for sites.
            ObtenirSites().SiteParIdentifiant(Lire32(n + oZoneGenre2), site, 0);
            l->Site = static_cast<std::int32_t>(site);
            break;
        }
        // Every Genre other than 0 and 5 lands here, groups, diplomas, parts and options among
        // them.
        default: {
            const std::uint32_t calendrier = DecoderFixe32(n + oReferenceA);
            l->Calendrier =
                static_cast<std::int32_t>(EnregistrementDeReference(kTableCalendriers, calendrier));
            // A missing calendar falls back to record 1 and is signalled, whether the network
            // number was 0 or unknown.
            if (l->Calendrier == 0) {
                l->Calendrier = 1;
                SignalerReferenceInconnue();
            }
            const std::uint32_t cursus = DecoderFixe32(n + oZoneGenre);
            l->Cursus = static_cast<std::int32_t>(EnregistrementDeReference(kTableCursus, cursus));
            // A curriculum of 0 is legitimate and stays silent. Only a non-zero number with no row
            // signals.
            if (l->Cursus == 0 && cursus != 0) SignalerReferenceInconnue();
            l->IndicateurEnsemble = n[oZoneGenre2];
            break;
        }
    }
    return true;
}

// Deletion returns at once, leaving the caller's buffer exactly as it was.
bool URessource::LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    // The row is written despite the const parameter: Numero is updated at the end when a number
    // is given.
    auto* l = static_cast<TypeArticleRessource*>(const_cast<void*>(Ligne));
    // Clearing all 560 bytes first sends every field a kind does not carry as zeros. A group's or
    // room's Prenom and MotDePasse therefore go out as empty texts, and the padding between fields
    // is always 0.
    std::memset(n, 0, kTailleNetRessource);
    l->Identifiant.Ecrire(n + oIdentifiant);
    l->Nom.Ecrire(n + oNom);
    l->Code.Ecrire(n + oCode);
    Ecrire32(n + oIdentifiantPartition, l->IdentifiantPartition);
    Ecrire32(n + oEffectifSaisi, l->EffectifSaisi);
    Ecrire32(n + oEffectifCalcule, l->EffectifCalcule);
    n[oPublie] = l->Publie;
    n[oIndicateurPartie] = l->Genre == GR_Partie ? l->IndicateurPartie : 0;
    Ecrire32(n + oLimite1, l->LimiteContrainte1);
    Ecrire32(n + oLimite2, l->LimiteContrainte2);
    std::memcpy(n + oDomaine, l->Domaine.Octets.data(), l->Domaine.Octets.size());
    l->CodeUtilisateur.Ecrire(n + oCodeUtilisateur);
    EncoderFixe32(n + oNumeroExterne, l->NumeroExterne);
    n[oGenre] = l->Genre;
    switch (l->Genre) {
        case GR_Enseignant:
            Ecrire32(n + oReferenceA, l->Service);
            for (std::size_t i = 0; i < 7; ++i)
                Ecrire32(n + oZoneGenre + 4 * i, l->DetailService[i]);
            n[oIndicateurService] = l->IndicateurService;
            // A civility is written only when set and the teacher has a name, mirroring the read
            // side. Otherwise the four bytes stay 0.
            if (l->Civilite != 0 && !l->Nom.EstVide())
                EncoderFixe32(n + oCivilite, ReferenceDEnregistrement(
                                                 kTableCivilites, static_cast<std::uint32_t>(l->Civilite)));
            // ReferenceDEnregistrement answers 0 for record 0 or a missing row, so an unset status
            // goes out as network number 0.
            EncoderFixe32(n + oStatut,
                          ReferenceDEnregistrement(kTableStatuts, static_cast<std::uint32_t>(l->Statut)));
            l->MotDePasse.Ecrire(n + oMotDePasse);
            // Only teachers write Prenom. For every other kind the first-name bytes stay at the
            // zeros from the memset.
            l->Prenom.Ecrire(n + oPrenom);
            l->ChampEnseignant1.Ecrire(n + oChamp1);
            l->ChampEnseignant2.Ecrire(n + oChamp2);
            l->ChampEnseignant3.Ecrire(n + oChamp3);
            l->ChampEnseignant4.Ecrire(n + oChamp4);
            l->ChampEnseignant5.Ecrire(n + oChamp5);
            EncoderFixe32(n + oLieu,
                          ReferenceDEnregistrement(kTableLieux, static_cast<std::uint32_t>(l->Lieu)));
            l->ChampEnseignant6.Ecrire(n + oChamp6);
            l->ChampEnseignant7.Ecrire(n + oChamp7);
            Ecrire32(n + oValeur1, l->ValeurEnseignant1);
            Ecrire32(n + oValeur2, l->ValeurEnseignant2);
            break;
        case GR_Salle:
            Ecrire32(n + oReferenceA, l->NombreSalles);
            n[oZoneGenre] = l->SalleProtegee;
            // The room's site record is turned back into the site's identifier, the inverse of
            // SiteParIdentifiant on the read side.
            Ecrire32(n + oZoneGenre2, ObtenirSites().IdentifiantSite(static_cast<std::uint32_t>(l->Site)));
            break;
        default:
            EncoderFixe32(n + oReferenceA, ReferenceDEnregistrement(
                                               kTableCalendriers, static_cast<std::uint32_t>(l->Calendrier)));
            EncoderFixe32(n + oZoneGenre,
                          ReferenceDEnregistrement(kTableCursus, static_cast<std::uint32_t>(l->Cursus)));
            n[oZoneGenre2] = l->IndicateurEnsemble;
            break;
    }
    // A non-zero Numero becomes the row's network number; 0 leaves the row's own Numero as it was.
    if (Numero != 0) l->Numero = static_cast<std::int32_t>(Numero);
    return true;
}

// Overwrites slot 18 of the routines table with this unit's Declarer, Creer, Liberer and its own
// save/restore pair.
void InstallerUnitesRessources() {
    RoutinesTables()[kIndiceTableRessources] =
        TRoutinesTable{&URessource::Declarer, &URessource::Creer, &URessource::Liberer,
                       &SauverRessourceCourante, &RestaurerRessourceCourante};
}
