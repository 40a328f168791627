/*
 * Creates and changes rows of the replica's resources table. The create and site operations check
 * the resource right and open a treatment guard. When changes go by requests
 * (ModificationsParRequetes), they send a server request; otherwise they write the local table,
 * note the change for the replica and signal it. CreerRessource leaves the new row current, while
 * ModifierSiteSalle and ModifierDomaineRessource act on the row already current.
 * ReinitialiserLigneRessource gives a fresh row its defaults by genre, and RequeteCreerRessource
 * lays out the 92-byte create request.
 */
#include "timetable/resources/operations_ressources.h"

#include <cmath>
#include <cstring>

#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/access/compagnons_ressource.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/tables_replique.h"
#include "timetable/courses/services_cours.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/sites/sites.h"

namespace {

// Table index given to ReferenceDEnregistrement to turn a partition's record into the reference
// the create request carries.
constexpr std::int32_t kTablePartitions = 19;

// The resources' counter in CompteursTables; each new row's NumeroExterne is one past it.
std::int32_t& CompteurRessources() {
    return CompteursTables()[kIndiceCompteurRessources];
}

// Parts and options share one right. Any genre without its own right may always be created.
bool DroitDeCreer(TypeGenreRessource Genre) {
    switch (Genre) {
        case GR_Enseignant:
            return AutorisationRessources(kDroitCreerEnseignants);
        case GR_Diplome:
            return AutorisationRessources(kDroitCreerDiplomes);
        case GR_Partie:
        case GR_Option:
            return AutorisationRessources(kDroitCreerTDEtOptions);
        case GR_Salle:
            return AutorisationRessources(kDroitCreerSalles);
        default:
            return true;
    }
}

// Both outputs are set to zero before the read, and the read's answer is returned.
bool LirePartition(std::uint32_t Partition, std::int32_t& Identifiant, std::uint32_t& Diplome) {
    Identifiant = 0;
    Diplome = 0;
    return LirePartitionEnregistrement(Partition, Identifiant, Diplome);
}

// The current row written back, noted and signalled.
bool EcrireLigneCourante() {
    // When the table refuses the write, nothing is noted or signalled.
    if (!XiModifier(URessource::Table)) return false;
    NoterChangementReplique(GM_Modification, kIndiceTableRessources);
    SignalerModification();
    return true;
}

}  // namespace

// A row of genre up to GR_Salle with an empty code and name counts as a default row. The unnamed
// rows the reset creates are of this kind.
bool EstRessourceParDefaut(const TypeArticleRessource& Ligne) {
    return Ligne.Genre <= GR_Salle && Ligne.Code.EstVide() && Ligne.Nom.EstVide();
}

// Clears the whole row, then sets the genre, weeks 1 to 52, the connected user's code and the
// published flag. Valeur is the entered headcount of diplomas and rooms, unused otherwise.
void ReinitialiserLigneRessource(TypeArticleRessource& Ligne, TypeGenreRessource Genre, std::int32_t Valeur) {
    std::memset(static_cast<void*>(&Ligne), 0, sizeof Ligne);
    Ligne.Genre = Genre;
    for (std::int32_t semaine = 1; semaine <= 52; ++semaine)
        Ligne.Domaine.Inclure(semaine);
    Ligne.CodeUtilisateur.Affecter(CodeUtilisateurConnecteRessources());
    Ligne.Publie = 1;
    switch (Genre) {
        case GR_Diplome:
            Ligne.Calendrier = 1;
            Ligne.EffectifSaisi = Valeur;
            Ligne.EffectifCalcule = 0;
            Ligne.IndicateurEnsemble = 1;
            break;
        case GR_Salle:
            Ligne.NombreSalles = 1;
            Ligne.EffectifSaisi = Valeur;
            Ligne.EffectifCalcule = 0;
            Ligne.SalleProtegee = 0;
            // A room takes the site SiteParDefaut(0) answers.
            Ligne.Site = static_cast<std::int32_t>(ObtenirSites().SiteParDefaut(0));
            break;
        case GR_Enseignant: {
            TValeursStatut statut;
            StatutParDefautRessources(statut);
            Ligne.Statut = static_cast<std::int32_t>(statut.Enregistrement);
            // The service is the status's A when the base flag kDrapeauServiceSelonStatut is set,
            // otherwise the base parameter's default.
            Ligne.Service = DrapeauBaseRessources(kDrapeauServiceSelonStatut)
                                ? statut.A
                                : ParametreBaseRessources(kParametreServiceParDefaut);
            // For example, with B 84000, Ratio 41050 / 84000 and Service 143500: selonRatio =
            // lround(41050.0) = 41050. Entry 4 is then 143500 − 84000 − 41050 = 18450.
            const auto selonRatio = static_cast<std::int32_t>(std::lround(statut.B * statut.Ratio));
            Ligne.DetailService[0] = statut.B;
            Ligne.DetailService[1] = statut.F;
            Ligne.DetailService[2] = statut.G;
            Ligne.DetailService[3] = selonRatio;
            // Entry 4 holds what the service leaves after B and the ratio part.
            Ligne.DetailService[4] = Ligne.Service - statut.B - selonRatio;
            Ligne.DetailService[5] = ParametreBaseRessources(kParametreDetailService5);
            Ligne.DetailService[6] = 0;
            break;
        }
        default:
            break;
    }
}

// Offsets in the zeroed 92 bytes: genre at 0, name at 1, first name at 32, code at 63, partition
// at 80, value at 84, flag at 88. Bytes 89 to 91 stay zero.
std::vector<std::uint8_t> RequeteCreerRessource(TypeGenreRessource Genre, const std::string& Nom,
                                                const std::string& Code, const std::string& Prenom,
                                                std::int32_t NumeroPartition, std::int32_t Valeur,
                                                std::uint8_t Drapeau) {
    std::vector<std::uint8_t> d(92, 0);
    d[0] = Genre;
    TTexteCourt<30> t30;
    t30.Affecter(Nom);
    t30.Ecrire(d.data() + 1);
    t30.Affecter(Prenom);
    t30.Ecrire(d.data() + 32);
    TTexteCourt<16> t16;
    t16.Affecter(Code);
    t16.Ecrire(d.data() + 63);
    // The partition is written as the caller passes it. CreerRessource passes the reference
    // ReferenceDEnregistrement gives, not the local record.
    EncoderFixe32(d.data() + 80, static_cast<std::uint32_t>(NumeroPartition));
    EncoderFixe32(d.data() + 84, static_cast<std::uint32_t>(Valeur));
    d[88] = Drapeau;
    return d;
}

// Creates one unnamed resource of each genre, with flag 1, through CreerRessource inside the
// kReinitialiserRessources reset.
void ReinitialiserRessources() {
    ExecuterReinitialisation(kReinitialiserRessources, [] {
        for (TypeGenreRessource genre = 0; genre < kNombreGenresRessources; ++genre)
            CreerRessource(genre, {}, {}, {}, 0, 0, 1);
    });
}

bool CreerRessource(TypeGenreRessource Genre, const std::string& Nom, const std::string& Code,
                    const std::string& Prenom, std::uint32_t Partition, std::int32_t Valeur,
                    std::uint8_t Drapeau) {
    // An unknown genre or a missing right refuses before any guard is opened.
    if (Genre >= kNombreGenresRessources || !DroitDeCreer(Genre)) return false;
    const bool ensemble = Genre == GR_Partie || Genre == GR_Option;
    // A named part or option needs a partition; an unnamed one, as the reset creates, may have
    // none.
    if (ensemble && Partition == 0 && !(Nom.empty() && Code.empty())) return false;
    // Every return from here on closes the treatment through the guard's destructor.
    TGardeTraitement garde(kCreerRessource);
    std::int32_t identifiantPartition = 0;
    std::uint32_t diplome = 0;
    // With Partition 0 nothing is read; otherwise a partition that cannot be read refuses.
    if (Partition != 0 && !LirePartition(Partition, identifiantPartition, diplome)) return false;

    // On the request path the server creates the row. The 4-byte answer holds its network number,
    // which is then sought so that the new row becomes current. A send answering 0 or a row not
    // found gives False.
    if (ModificationsParRequetes()) {
        const std::vector<std::uint8_t> d = RequeteCreerRessource(
            Genre, Nom, Code, Prenom,
            static_cast<std::int32_t>(ReferenceDEnregistrement(kTablePartitions, Partition)), Valeur,
            Drapeau);
        std::uint8_t reponse[4] = {0, 0, 0, 0};
        if (EnvoyerRequeteAuServeur(kCreerRessource, 0, static_cast<std::int32_t>(d.size()), d.data(), 0,
                                    reponse, sizeof reponse) == 0)
            return false;
        return ChercherRessourceParNumeroReseau(DecoderFixe32(reponse));
    }
    if (URessource::Table == nullptr) return false;

    std::int32_t calendrier = 1;
    // A part or option in a partition takes its diploma's calendar, or 1 when there is no such row
    // or its calendar is 0. Every other case drops the partition identifier.
    if (ensemble && Partition != 0) {
        calendrier = 0;
        if (const TypeArticleRessource* d = URessource::Lecteur().Ligne(diplome)) calendrier = d->Calendrier;
        if (calendrier == 0) calendrier = 1;
    } else {
        identifiantPartition = 0;
    }
    TypeArticleRessource* l = URessource::Ligne();
    ReinitialiserLigneRessource(*l, Genre, Valeur);
    l->Code.Affecter(Code);
    l->Nom.Affecter(Nom);
    l->Prenom.Affecter(Prenom);
    // Only diplomas, parts and options get the calendar worked out above; other genres keep what
    // ReinitialiserLigneRessource set.
    if (Genre == GR_Diplome || ensemble) l->Calendrier = calendrier;
    if (Genre == GR_Enseignant) l->MotDePasse.Affecter(MotDePasseInitialEnseignant(Nom));
    l->IdentifiantPartition = identifiantPartition;
    // The counter is raised only after the add succeeds, so a refused add uses up no external
    // number.
    l->NumeroExterne = static_cast<std::uint32_t>(CompteurRessources()) + 1;
    // The default check is made on the row as built, before the add.
    const bool parDefaut = EstRessourceParDefaut(*l);
    if (!XiAjouter(URessource::Table)) return false;
    ++CompteurRessources();
    NoterChangementReplique(GM_Creation, kIndiceTableRessources);
    if (!parDefaut) {
        // The companions move the resources' current row: the new row is read again after them.
        const std::uint32_t nouvelle = XiNumeroCourant(URessource::Table);
        CreerCompagnonsRessource(nouvelle, Partition, Drapeau);
        XiLireNumero(URessource::Table, nouvelle);
    }
    // The signal is raised for default rows too, which skip the companions.
    SignalerModification();
    return true;
}

// Answers True and changes nothing when there is no current row, the row is not a room, or the
// room right is missing.
bool ModifierSiteSalle(std::uint32_t Site) {
    if (URessource::Table == nullptr || XiNumeroCourant(URessource::Table) == 0) return true;
    if (URessource::Ligne()->Genre != GR_Salle || !AutorisationRessources(kDroitModifierSalles)) return true;
    TGardeTraitement garde(kModifierSiteSalle);
    if (ModificationsParRequetes()) {
        std::uint8_t d[4];
        // The request carries the site's identifier, and its answer is whether the send succeeded.
        EncoderFixe32(d, static_cast<std::uint32_t>(ObtenirSites().IdentifiantSite(Site)));
        return EnvoyerRequeteAuServeur(kModifierSiteSalle, URessource::Ligne()->Numero, 4, d, 0) != 0;
    }
    bool resultat = true;
    // Only a real change writes the row and re-derives the sites of the room's courses. An
    // unchanged site writes nothing but still reaches the linked rooms.
    if (static_cast<std::uint32_t>(URessource::Ligne()->Site) != Site) {
        URessource::Ligne()->Site = static_cast<std::int32_t>(Site);
        resultat = EcrireLigneCourante();
        if (resultat) RederiverSitesCoursSalle();
    }
    // The rooms that a multiple room stands for follow its site (the walk reads this room again after).
    if (EstSalleMultiple()) {
        const std::uint32_t salle = XiNumeroCourant(URessource::Table);
        // Each linked row other than the multiple room itself gets the site through a recursive
        // call. Those calls do not change the answer, which reflects only this room's write.
        ParcourirRessourcesLiees(false, [salle, Site] {
            if (XiNumeroCourant(URessource::Table) != salle) ModifierSiteSalle(Site);
            return false;
        });
    }
    return resultat;
}

// A nonzero Ajout adds the given weeks, which needs the base flag; 0 removes them. For example, a
// byte 0110 with weeks 0011 becomes 0111 when adding and 0100 when removing. The answer is always
// 0.
std::uint8_t ModifierDomaineRessource(std::uint8_t Ajout, const TypeDomaineHebdomadaire& Semaines) {
    if (URessource::Table == nullptr || XiNumeroCourant(URessource::Table) == 0) return 0;
    if (Ajout != 0 && !DrapeauBaseRessources(kDrapeauAjoutDomaineRessource)) return 0;
    TGardeTraitement garde(kModifierDomaineRessource);
    if (ModificationsParRequetes()) {
        std::uint8_t d[8];
        d[0] = Ajout;
        std::memcpy(d + 1, Semaines.Octets.data(), 7);
        // The 8-byte request holds the Ajout byte, then the 7 week bytes, and the send's result is
        // not used.
        EnvoyerRequeteAuServeur(kModifierDomaineRessource, URessource::Ligne()->Numero, 8, d, 0);
        return 0;
    }
    TypeDomaineHebdomadaire nouveau = URessource::Ligne()->Domaine;
    for (std::size_t i = 0; i < nouveau.Octets.size(); ++i)
        nouveau.Octets[i] = static_cast<std::uint8_t>(Ajout != 0 ? nouveau.Octets[i] | Semaines.Octets[i]
                                                                 : nouveau.Octets[i] & ~Semaines.Octets[i]);
    // The row is written only when the domain really changes; the write's result does not change
    // the answer.
    if (nouveau != URessource::Ligne()->Domaine) {
        URessource::Ligne()->Domaine = nouveau;
        EcrireLigneCourante();
    }
    return 0;
}
