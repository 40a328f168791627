#include "timetable/courses/services_cours.h"

#include <cstring>
#include <vector>

#include "clientserver/data/net_xi.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/liens_curricula.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/sites/sites.h"

namespace {

constexpr std::int32_t kIndiceMemos = 26;

// The stand-in memo row: Numero, then the 264-byte record whose identifier is at offset 4.
constexpr std::size_t kDecalageIdentifiantMemo = 8;

TypeTableXi TableMemos() {
    const TNetXi* t = TableReseauReplique(kIndiceMemos);
    return t != nullptr ? t->Table() : nullptr;
}

std::uint32_t IdentifiantLigneMemo(TypeTableXi t) {
    std::uint32_t id = 0;
    std::memcpy(&id, static_cast<const std::uint8_t*>(t) + kDecalageIdentifiantMemo, 4);
    return id;
}

}  // namespace

TServicesCours& ServicesCours() {
    static TServicesCours s;
    return s;
}

TDateHeure MaintenantCours() {
    const TServicesCours& s = ServicesCours();
    return s.Horloge ? s.Horloge() : MaintenantParametres();
}

std::string CodeUtilisateurCours() {
    const TServicesCours& s = ServicesCours();
    return s.CodeUtilisateur ? s.CodeUtilisateur() : curricula::CodeUtilisateurConnecte();
}

std::uint32_t MemoParIdentifiant(std::uint32_t Identifiant) {
    const TServicesCours& s = ServicesCours();
    if (s.MemoParIdentifiant) return s.MemoParIdentifiant(Identifiant);
    TypeTableXi t = TableMemos();
    if (t == nullptr || Identifiant == 0) return 0;
    XiSauverPointeur(t);
    std::uint32_t trouve = 0;
    for (XiPremier(t, 0); XiStatut > 0 && trouve == 0; XiSuivant(t, 0))
        if (IdentifiantLigneMemo(t) == Identifiant) trouve = XiNumeroCourant(t);
    XiRestaurerPointeur(t);
    return trouve;
}

std::uint32_t IdentifiantMemoCours(std::uint32_t Memo) {
    const TServicesCours& s = ServicesCours();
    if (s.IdentifiantMemo) return s.IdentifiantMemo(Memo);
    TypeTableXi t = TableMemos();
    if (t == nullptr || Memo == 0) return 0;
    XiSauverPointeur(t);
    const std::uint32_t id = XiLireNumero(t, Memo) ? IdentifiantLigneMemo(t) : 0;
    XiRestaurerPointeur(t);
    return id;
}

void InstallerServicesCours() {
    TServicesSites& sites = ServicesSites();
    sites.SiteDuCoursCourant = [] { return SiteDuCours(); };
    sites.RetirerSiteDesCours = [](std::uint32_t Site) {
        TypeListeNumeros liste;
        ListeNumerosInitialiser(liste);
        ParcourirCoursDuSite(Site, &InsererNumeroCours, &liste);
        TSelection selection;
        selection.Enregistrements.assign(liste.Elements, liste.Elements + liste.Nombre);
        selection.Nombre = static_cast<std::int32_t>(liste.Nombre);
        ListeNumerosLiberer(liste);
        std::int32_t nombre = 0;
        ModifierSiteSelectionCours(selection, nombre, TSites::SiteIndefini, ToutesSemaines());
    };
    ServicesRessources().RederiverSitesCoursSalle = [] {
        if (VelCours::Table == nullptr) return;
        std::vector<std::uint32_t> cours;
        ParcourirCoursRessourceCourante(ToutesSemaines(), [&cours] {
            if (LigneCours()->Site == TSites::SiteIndefini) cours.push_back(XiNumeroCourant(VelCours::Table));
        });
        SauverCoursCourant();
        for (std::uint32_t c : cours)
            if (XiLireNumero(VelCours::Table, c))
                EtendreDomainesRessourcesCours(1, TypeDomaineHebdomadaire{}, false);
        RestaurerCoursCourant();
    };
}
