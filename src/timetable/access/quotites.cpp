/*
 * Implements the teachers' service-quota table: its key, its record size by base version, the
 * conversion of rows to and from network records, and the creation of a teacher's row.
 * CreerQuotite builds a row change whose filler calls InitialiserQuotite to compute the 52 weekly
 * values and then stamps the resource on the row. NetVersLigne and LigneVersNet translate the
 * resource between its record number and its network Numero through the resources table's
 * references. InstallerUniteQuotites registers the unit's routines under index 35.
 */
#include "timetable/access/quotites.h"

#include <cstring>

#include "clientserver/data/net_xi.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/unite_table.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/statuts.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/services_ressources.h"

namespace {

using T = TUniteTable<VelQuotite>;

// The service and week set of status Enregistrement; False when it does not exist. Read without a
// position: the statuses table's cursor stays where it is.
bool LireStatut(std::uint32_t Enregistrement, std::int32_t& Service, TypeDomaineHebdomadaire& Semaines) {
    // Record 0 stands for no status and is not looked up; the outputs are left untouched when
    // False is returned.
    const auto* l = Enregistrement != 0
                        ? static_cast<const std::uint8_t*>(XiVoirArticle(UniteStatuts::Table, Enregistrement))
                        : nullptr;
    if (l == nullptr) return false;
    Service = curricula::LireEntier(l + champs_statut::A);
    // The week set is copied as 7 raw bytes from the status record.
    std::memcpy(Semaines.Octets.data(), l + champs_statut::Semaines, 7);
    return true;
}

// The teacher Ressource (0: none): its Service and status when it exists.
bool LireEnseignant(std::uint32_t Ressource, std::int32_t& Service, std::uint32_t& Statut) {
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(Ressource);
    // A null line, for resource 0 or an unknown record, means no teacher; Service and Statut are
    // then left untouched.
    if (l == nullptr) return false;
    Service = l->Service;
    Statut = static_cast<std::uint32_t>(l->Statut);
    return true;
}

void AffecterDomaine(TypeArticleQuotite& l, std::int32_t Valeur, const TypeDomaineHebdomadaire& Semaines) {
    // Week w goes to Valeurs[w - 1]; weeks outside the set get 0.
    for (std::int32_t w = 1; w <= kNombreSemainesQuotite; ++w)
        l.Valeurs[static_cast<std::size_t>(w - 1)] = Semaines.Contient(w) ? Valeur : 0;
}

}  // namespace

void (*const VelQuotite::Reinitialiser)() = &ReinitialiserQuotites;

void VelQuotite::DefinirCles() {
    // The unique key on Ressource is what makes a second CreerQuotite for the same teacher fail,
    // so each teacher has at most one row.
    XiDefinirCle(Table, kCleQuotiteRessource, 1, true);
    XiDefinirChampCle(Table, kCleQuotiteRessource, 1, &Ligne()->Ressource, 4, ComparerCardinal);
}

void VelQuotite::Declarer() {
    const TypeVersion& v = reference::VersionBase();
    // All three layouts share the first 212 bytes, so only the total size changes here.
    if (EstVersionInferieureA(v, 2, 0, 108, 0, 3))
        TailleNet = 216;
    else if (EstVersionInferieureA(v, 4, 0, 99, 0, 3))
        TailleNet = 420;
    else
        TailleNet = 212;
    T::Declarer();
}

bool VelQuotite::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t Numero, TypeGenreModif Genre) {
    // A deletion carries no payload to convert.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    const std::uint32_t ressource =
        EnregistrementDeReference(kIndiceTableRessources, curricula::LireCardinal(n));
    // A Numero with no matching resource record gives 0, and the whole record is refused.
    if (ressource == 0) return false;
    auto* l = static_cast<TypeArticleQuotite*>(Ligne_);
    l->Numero = static_cast<std::int32_t>(Numero);
    l->Ressource = ressource;
    for (std::int32_t w = 1; w <= kNombreSemainesQuotite; ++w)
        l->Valeurs[static_cast<std::size_t>(w - 1)] = curricula::LireEntier(n + 4 * w);
    return true;
}

bool VelQuotite::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* l = static_cast<const TypeArticleQuotite*>(Ligne_);
    auto* n = static_cast<std::uint8_t*>(Net);
    // Zeroing the whole record first leaves bytes from +212 on at zero in the 216- and 420-byte
    // layouts.
    std::memset(n, 0, static_cast<std::size_t>(TailleNet));
    curricula::EcrireCardinal(n, ReferenceDEnregistrement(kIndiceTableRessources, l->Ressource));
    for (std::int32_t w = 1; w <= kNombreSemainesQuotite; ++w)
        curricula::EcrireEntier(n + 4 * w, l->Valeurs[static_cast<std::size_t>(w - 1)]);
    return true;
}

bool TrouverQuotiteParNumero(std::uint32_t Numero) {
    return T::TrouverParNumero(Numero);
}

void ReinitialiserQuotites() {
    if (ModificationsParRequetes()) ExecuterReinitialisation(kReinitialiserQuotites, {});
}

void InitialiserQuotite(std::uint32_t Ressource) {
    T::Vider();
    if (VelQuotite::Table == nullptr) return;
    TypeArticleQuotite& l = *VelQuotite::Ligne();
    // The annual volume is switched on before it is read, so annual is true here. Example with
    // VolumeAnnuel off and default 520: 520 becomes 520 x 52, then 520 a week.
    DefinirVolumeAnnuel(true, false);
    const bool annuel = VariablesParametres().VolumeAnnuel;
    std::int32_t service = 0;
    std::uint32_t statut = 0;
    const bool enseignant = LireEnseignant(Ressource, service, statut);
    std::int32_t valeur = 0;
    TypeDomaineHebdomadaire semaines;
    if (DrapeauBaseRessources(kDrapeauServiceSelonStatut)) {
        // If the default status does not exist, valeur stays 0 and the week set stays empty, so
        // every week gets 0.
        LireStatut(StatutParDefaut(), valeur, semaines);
        std::int32_t serviceStatut = 0;
        TypeDomaineHebdomadaire semainesStatut;
        // Example: a teacher with service 800 whose status covers weeks 1 to 40 gives 800 / 40 =
        // 20 for weeks 1 to 40 and 0 for weeks 41 to 52.
        if (enseignant && LireStatut(statut, serviceStatut, semainesStatut)) {
            semaines = semainesStatut;
            valeur = service;
        }
        const std::int32_t k = TMethodesDomaine::NombreSemaines(semaines);
        // An empty week set gives no week to share the service among: 0 every week.
        if (annuel) valeur = k > 0 ? valeur / k : 0;
    } else {
        valeur = enseignant ? service : ParametreBaseRessources(kParametreServiceParDefaut);
        // Integer division truncates: 520 / 52 = 10, but 530 / 52 also gives 10.
        if (annuel) valeur /= kNombreSemainesQuotite;
        for (std::int32_t w = 1; w <= kNombreSemainesQuotite; ++w)
            semaines.Inclure(w);
    }
    AffecterDomaine(l, valeur, semaines);
}

bool CreerQuotite(std::uint32_t Ressource) {
    if (URessource::Table == nullptr) return false;
    TGardeTraitement garde(kCreerQuotite);
    bool resultat = false;
    if (const TypeArticleRessource* r = URessource::Lecteur().Ligne(Ressource)) {
        // The request carries the resource's Numero, not its record number Ressource.
        const auto numero = static_cast<std::uint32_t>(r->Numero);
        TChangementLigne c;
        c.Code = kCreerQuotite;
        c.Genre = TypeChangementLigne::Creation;
        c.Table = VelQuotite::Table;
        c.TailleArticle = VelQuotite::TailleLigne;
        c.NumeroTable = NumerosTables()[kIndiceQuotites];
        c.ConstruireRequete = [numero] {
            TRequeteTraitement r;
            r.Donnees.resize(4);
            curricula::EcrireCardinal(r.Donnees.data(), numero);
            return r;
        };
        c.Remplir = [Ressource] {
            InitialiserQuotite(Ressource);
            // InitialiserQuotite clears the row buffer, so the resource must be set after it.
            VelQuotite::Ligne()->Ressource = Ressource;
        };
        c.TrouverParNumero = &TrouverQuotiteParNumero;
        // The quota table is checked again because InitialiserQuotite also returns early when it
        // is missing; without the table the result is False.
        resultat = VelQuotite::Table != nullptr && ExecuterChangementLigne(c);
    }
    return resultat;
}

void InstallerUniteQuotites() {
    RoutinesTables()[kIndiceQuotites] = TRoutinesTable{&VelQuotite::Declarer, &T::Creer, &T::Liberer,
                                                       &T::SauverCurseur, &T::RestaurerCurseur};
}
