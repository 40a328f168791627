#include "webserver/publishing/sessions/composeurs_publication.h"

#include <utility>

#include "dataengines/xi/verrou_xi.h"
#include "webserver/compose/compose_krn.h"
#include "webserver/compose/composer_fiche_cours.h"
#include "webserver/compose/contexte_appel.h"
#include "webserver/compose/disponibilite.h"
#include "webserver/compose/domaine_presence.h"
#include "webserver/compose/identification.h"
#include "webserver/compose/liste_ressources.h"
#include "webserver/compose/listes_diplome_eleve.h"
#include "webserver/compose/publication_web.h"
#include "webserver/publishing/sessions/liste_seances.h"
#include "webserver/publishing/sessions/source_seances_replique.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/vue_replique.h"

namespace {

// The outcome of a password answer: Element appended (or not) by the composer, holding Preuve when accepted.
TResultatComposition Issue(pugi::xml_node Racine, pugi::xml_node Avant, const char* Element,
                           const char* Preuve) {
    pugi::xml_node ajoute = Avant ? Avant.next_sibling(Element) : Racine.child(Element);
    if (!ajoute) return TResultatComposition::Compose;
    return ajoute.child(Preuve) ? TResultatComposition::MotDePasseAccepte
                                : TResultatComposition::MotDePasseRefuse;
}

// The displayed row of the request may be shown to the session (compose/publication_web.h).
bool Publiee(const TContexteComposition& Contexte, pugi::xml_node Requete,
             const char* Element = "NumeroRessource") {
    const TPorteeLectureSeuleXi lectureSeule;
    return RangeeAfficheePubliee(Requete, Element, Contexte.Authentifie ? Contexte.NumeroRessource : 0);
}

// Runs a composer of the timetable answers with a view of the replica and a context made for this call
// alone (nothing of one answer reaches the next), under the read-only mark: the composer moves no table's
// position (a build with assertions stops on one that does). The session's authenticated teacher sees every
// resource of his own courses.
void ComposerAvecContexte(void (*Composeur)(const TVueReplique&, TContexteAppel&, pugi::xml_node,
                                            pugi::xml_node),
                          const TContexteComposition& Session, pugi::xml_node Requete,
                          pugi::xml_node Racine) {
    const TPorteeLectureSeuleXi lecture;
    const TVueReplique vue;
    TContexteAppel contexte;
    if (Session.Authentifie && Session.NumeroRessource > 0)
        contexte.EnseignantConnecte = static_cast<std::uint32_t>(Session.NumeroRessource);
    Composeur(vue, contexte, Requete, Racine);
}

}  // namespace

// The composers below (all but the timetables, the course card and the sessions list) read the replica and
// the publication settings read-only: they position no table, so that several answers can be composed at
// once; a build with assertions stops on a read that moves a table's position.
void InstallerComposeursPublication(TComposeursXml& Composeurs, std::function<bool()> PagesDirectes) {
    Composeurs.ParametresGeneraux = [](const TContexteComposition& Contexte, pugi::xml_node,
                                       pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lectureSeule;
        ComposerParametresGeneraux(TVueReplique{}, Racine, Contexte.Espace);
        return TResultatComposition::Compose;
    };
    Composeurs.ParametresEspace = [](const TContexteComposition& Contexte, pugi::xml_node,
                                     pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lectureSeule;
        ComposerParametresEspace(TVueReplique{}, Racine, Contexte.Espace);
        return TResultatComposition::Compose;
    };
    Composeurs.EspacePublie = [PagesDirectes = std::move(PagesDirectes)](int Espace) {
        const TPorteeLectureSeuleXi lectureSeule;
        if (Espace >= 0 && Espace <= 2) return LireParametrePublicationActif(0, "Espace", Espace);
        if (Espace == 3) return LireParametrePublicationActif(0, "PageAccueil", 0);
        if (Espace == 4) return PagesDirectes && PagesDirectes();
        return false;
    };
    Composeurs.ListeRessources = [](const TContexteComposition& Contexte, pugi::xml_node Requete,
                                    pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lectureSeule;
        ComposerListeRessources(TVueReplique{}, Requete, Racine, Contexte.Espace);
        return TResultatComposition::Compose;
    };
    Composeurs.DomaineDePresence = [](const TContexteComposition& Contexte, pugi::xml_node Requete,
                                      pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lectureSeule;
        if (Publiee(Contexte, Requete)) ComposerDomaineDePresence(TVueReplique{}, Requete, Racine);
        return TResultatComposition::Compose;
    };
    Composeurs.Disponibilite = [](const TContexteComposition&, pugi::xml_node Requete,
                                  pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lectureSeule;
        ComposerDisponibilite(TVueReplique{}, Requete, Racine);
        return TResultatComposition::Compose;
    };
    Composeurs.ListeDeTDEtOptions = [](const TContexteComposition& Contexte, pugi::xml_node Requete,
                                       pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lectureSeule;
        if (Publiee(Contexte, Requete)) ComposerListeDeTDEtOptionDuDiplome(TVueReplique{}, Requete, Racine);
        return TResultatComposition::Compose;
    };
    Composeurs.Identification = [](const TContexteComposition&, pugi::xml_node Requete,
                                   pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lectureSeule;
        const pugi::xml_node avant = Racine.last_child();
        ComposerIdentification(TVueReplique{}, Requete, Racine);
        return Issue(Racine, avant, "IDENTIFICATION", "ISIDENTIFIED");
    };
    Composeurs.MotDePasseOngletValide = [](const TContexteComposition& Contexte, pugi::xml_node Requete,
                                           pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lectureSeule;
        const pugi::xml_node avant = Racine.last_child();
        ComposerMotDePasseOnglet(TVueReplique{}, Requete, Racine, Contexte.Cle3);
        return Issue(Racine, avant, "PARAMETRE", "VALIDE");
    };
    Composeurs.EmploiDuTempsListe = [](const TContexteComposition& Contexte, pugi::xml_node Requete,
                                       pugi::xml_node Racine) {
        if (Publiee(Contexte, Requete))
            ComposerAvecContexte(ComposerEmploiDuTempsCours, Contexte, Requete, Racine);
        return TResultatComposition::Compose;
    };
    Composeurs.EmploiDuTempsGrille = [](const TContexteComposition& Contexte, pugi::xml_node Requete,
                                        pugi::xml_node Racine) {
        if (Publiee(Contexte, Requete))
            ComposerAvecContexte(ComposerEmploiDuTempsGrille, Contexte, Requete, Racine);
        return TResultatComposition::Compose;
    };
    Composeurs.FicheCours = [](const TContexteComposition& Contexte, pugi::xml_node Requete,
                               pugi::xml_node Racine) {
        if (Publiee(Contexte, Requete, "RechercheNumeroRessource"))
            ComposerAvecContexte(VerifierEtComposerFicheCours, Contexte, Requete, Racine);
        return TResultatComposition::Compose;
    };
    Composeurs.KRNCoursMultiple = [](const TContexteComposition& Contexte, pugi::xml_node Requete,
                                     pugi::xml_node Racine) {
        if (Publiee(Contexte, Requete))
            ComposerAvecContexte(VerifierEtComposerKRNCoursMultiple, Contexte, Requete, Racine);
        return TResultatComposition::Compose;
    };
    // The sessions list reads without moving any table's position, checked by the read-only mark.
    Composeurs.ListeSeances = [composeur = ComposeurListeSeances(SourceSeancesReplique())](
                                  const TContexteComposition& Contexte, pugi::xml_node Requete,
                                  pugi::xml_node Racine) {
        const TPorteeLectureSeuleXi lecture;
        return composeur(Contexte, Requete, Racine);
    };
}
