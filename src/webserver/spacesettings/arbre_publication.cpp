/*
 * Builds the default tree of web publication settings. Folders are made with DefinirDossier and
 * placed by parent, name and index; each helper below defines typed leaves (booleans, cardinals,
 * strings, colours, texts, week domains) under the folder id that call returns.
 * InitialiserParametresPublication is the entry point: when the publication table exists, it runs
 * one reset operation that clears the seen marks, drops rows outside the tree, calls the section
 * builders from Divers to Fiches, and finally removes the rows left unseen. Most text leaves store
 * a key made by Cle, while a few strings are translated at once through Traduction.
 * InitialiserModulePublication installs the table and registers that pass as the publication reset
 * step.
 */
#include "webserver/spacesettings/arbre_publication.h"

#include <array>
#include <string>

#include "i18n/dictionnaire.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/code_traitement.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_replique.h"

namespace {

constexpr const char* kPrefixe = "EcrParametreInternetPublication";

// Prepends kPrefixe to the name; for example, Cle("Onglet6") gives
// "EcrParametreInternetPublicationOnglet6", and Cle("CommandeZoomActifMoins") is built the same
// way.
std::string Cle(const std::string& Nom) {
    return kPrefixe + Nom;
}

// Returns the text that Traduire writes into a fresh string for the key, for leaves that store
// translated text rather than a key.
std::string Traduction(const std::string& CleTexte) {
    std::string texte;
    Traduire(CleTexte, texte);
    return texte;
}

// Includes weeks 1 to 52 one by one; every consultation period below starts from this domain, so a
// week 53 is never part of the default.
TypeDomaineHebdomadaire ToutesLesSemaines() {
    TypeDomaineHebdomadaire d;
    for (int s = 1; s <= 52; ++s)
        d.Inclure(s);
    return d;
}

// Name keys of the three spaces, indexed by space number 0 to 2. PageAccueil uses them for the
// access buttons and Espaces for the space headers, so both rely on this order.
constexpr std::array<const char*, 3> kNomsEspaces{"VelPublicationSurInternetEspaceEnseignant",
                                                  "VelPublicationSurInternetEspaceEtudiant",
                                                  "VelPublicationSurInternetEspaceInvite"};

void Divers() {
    const std::int32_t d = DefinirDossier(0, "Divers", 0);
    std::string nom = NomEtablissementReplique();
    // When the replica gives an empty name, the node receives kNomEtablissementParDefaut instead
    // of an empty string.
    if (nom.empty()) nom = kNomEtablissementParDefaut;
    DefinirChaine(d, "NomEtablissement", 0, nom);
}

void PageAccueil() {
    const std::int32_t p = DefinirDossier(0, "PageAccueil", 0);
    // The count 3 matches the three AccesEspace folders, indexes 0 to 2, that the loop below
    // defines.
    DefinirCardinal(p, "NombreAccesEspace", 0, 3, false);
    DefinirChaine(p, "TexteIntroductif", 0, Traduction(Cle("TexteIntroductif")));
    DefinirBooleen(p, "AvecEnteteHauteurFixe", 0, true);
    DefinirCardinal(p, "EnteteHauteurFixe", 0, 150);
    DefinirCardinal(p, "EnteteHauteurPourcentage", 0, 10);
    DefinirCouleur(p, "Entete.CouleurFond", 0, 0x000099);
    DefinirCouleur(p, "Corps.CouleurFond", 0, 0xFFFFFF);
    DefinirCouleur(p, "NomEtablissementCouleurTexte", 0, 0xFFFFFF);
    DefinirCardinal(p, "NomEtablissementTailleTexte", 0, 26);
    DefinirChaine(p, "AdresseLogoEtablissement", 0, kPrefixeAdresseWeb);
    // Text colour of each access button, indexed by space number in the same order as
    // kNomsEspaces.
    constexpr std::array<std::uint32_t, 3> couleurs{0x031F63, 0x570F34, 0x10531F};
    for (std::int32_t e = 0; e < 3; ++e) {
        const std::int32_t a = DefinirDossier(p, "AccesEspace", e);
        // The folder index and NumeroGenreEspace both equal e, tying button e to the space defined
        // as Espace[e] in Espaces.
        DefinirCardinal(a, "NumeroGenreEspace", 0, static_cast<std::uint32_t>(e));
        DefinirCardinal(a, "BoutonAccesEspaceLongueur", 0, 250);
        DefinirCardinal(a, "BoutonAccesEspaceHauteur", 0, 100);
        DefinirCouleur(a, "CouleurFond", 0, 0xFFFFFF);
        DefinirChaine(a, "NomEspace", 0, Traduction(kNomsEspaces[static_cast<std::size_t>(e)]));
        DefinirCouleur(a, "CouleurTexte", 0, couleurs[static_cast<std::size_t>(e)]);
        DefinirCardinal(a, "NomEspaceTailleTexte", 0, 14);
        DefinirChaine(a, "TexteInformatif", 0, "");
    }
}

// A tab folder "Onglet"[Numero] at Position under Parent, with its common nodes; answers the folder.
std::int32_t Onglet(std::int32_t Parent, std::int32_t Numero, std::uint32_t Position,
                    bool DossierActif = true) {
    // Numero serves both as the folder index and as the Numero leaf, while Position sets the
    // display order separately, so a tab's number and its place can differ.
    const std::int32_t o = DefinirDossier(Parent, "Onglet", Numero, DossierActif);
    DefinirCardinal(o, "Position", 0, Position);
    DefinirCardinal(o, "Numero", 0, static_cast<std::uint32_t>(Numero));
    DefinirBooleen(o, "Actif", 0, true);
    DefinirBooleen(o, "ActifEditable", 0, true, false);
    // The label stores a key, not text; tab 6 gets Cle("Onglet6").
    DefinirTexte(o, "Libelle", 0, Cle("Onglet" + std::to_string(Numero)));
    return o;
}

void AvecMotDePasse(std::int32_t Onglet, bool Avec) {
    DefinirBooleen(Onglet, "AvecMotDePasse", 0, Avec);
    // The password starts empty whether or not AvecMotDePasse is set.
    DefinirChaine(Onglet, "MotDePasse", 0, "", false);
}

void AvecFiltre(std::int32_t Onglet) {
    DefinirBooleen(Onglet, "FiltreEditable", 0, true);
    DefinirBooleen(Onglet, "AvecFiltre", 0, false, false);
}

void OngletsConsultation(std::int32_t Espace, std::uint32_t PremierePosition) {
    // other teachers, diplomas, students, rooms
    constexpr std::array<std::int32_t, 4> numeros{2, 3, 4, 5};
    // Tabs 2 to 5 take positions PremierePosition to PremierePosition + 3. Called with 0, they sit
    // at 0 to 3, and these four tabs match the count of 4 that Espaces stores for spaces 1 and 2.
    for (std::size_t k = 0; k < numeros.size(); ++k) {
        const std::int32_t o = Onglet(Espace, numeros[k], PremierePosition + static_cast<std::uint32_t>(k));
        DefinirBooleen(o, "AvecSaisie", 0, false);
        AvecMotDePasse(o, false);
        AvecFiltre(o);
    }
}

void Espaces() {
    // Per-space palettes, indexed by the space number e computed below.
    constexpr std::array<std::uint32_t, 3> fond{0xBADBFD, 0xFFCCCC, 0xD5F2CE};
    constexpr std::array<std::uint32_t, 3> texte{0x031E63, 0x570F34, 0x10531F};
    constexpr std::array<std::uint32_t, 3> intermediaire{0xB7D2EF, 0xE8D6D6, 0xCFE1CB};
    // For space 0, the five tabs are the personal tab plus tabs 2 to 5. Spaces 1 and 2 get
    // OngletsConsultation's four.
    constexpr std::array<std::uint32_t, 3> onglets{5, 4, 4};
    for (std::int32_t e = 0; e < 3; ++e) {
        const auto i = static_cast<std::size_t>(e);
        const std::int32_t s = DefinirDossier(0, "Espace", e);
        DefinirCouleur(s, "CouleurFond", 0, fond[i]);
        DefinirCouleur(s, "CouleurTexte", 0, texte[i]);
        DefinirCouleur(s, "CouleurIntermediaire", 0, intermediaire[i]);
        DefinirCardinal(s, "NumeroGenreEspace", 0, static_cast<std::uint32_t>(e));
        // Space 0 stores resource kind 0 and space 1 stores kind 2. Space 2 gets no
        // NumeroGenreRessource leaf.
        if (e < 2) DefinirCardinal(s, "NumeroGenreRessource", 0, e == 0 ? 0u : 2u);
        DefinirBooleen(s, "AvecRecherche", 0, true);
        DefinirBooleen(s, "AfficherOnglets", 0, true);
        DefinirBooleen(s, "AvecIdentification", 0, e == 0);
        if (e == 0) {
            DefinirCardinal(s, "NumeroGenreRecherche", 0, 1);
            DefinirBooleen(s, "SaisieNomDansListe", 0, false);
        }
        DefinirCouleur(s, "Entete.CouleurFond", 0, 0xFFFFFF);
        DefinirCouleur(s, "Entete.CouleurTexte", 0, texte[i]);
        DefinirBooleen(s, "EnteteRappelNom", 0, true);
        DefinirChaine(s, "EnteteNom", 0, Traduction(kNomsEspaces[i]));
        DefinirCardinal(s, "EnteteNomTailleTexte", 0, 18);
        DefinirCardinal(s, "NombreOnglets", 0, onglets[i]);
        if (e == 0) {
            DefinirBooleen(s, "AvecConsultationIndispos", 0, true, false);
            DefinirDomaine(s, "PeriodeConsultationIndispos", 0, ToutesLesSemaines());
            // The personal tab and its sub-tabs: my timetable, unavailability entry, account.
            const std::int32_t perso = Onglet(s, 0, 0, false);
            const std::int32_t edt = Onglet(perso, 0, 0);
            DefinirBooleen(edt, "AvecSaisie", 0, false);
            AvecMotDePasse(edt, false);
            // Tab 6 takes position 1, between tab 0 and tab 1, and is the only sub-tab with
            // AvecSaisie true.
            const std::int32_t indispos = Onglet(perso, 6, 1);
            DefinirBooleen(indispos, "AvecSaisie", 0, true);
            AvecMotDePasse(indispos, false);
            const std::int32_t compte = Onglet(perso, 1, 2);
            DefinirBooleen(compte, "AvecSaisie", 0, false);
            AvecMotDePasse(compte, false);
            // Tabs 2 and 4, like the personal tab, are created with DossierActif false. Positions
            // run from 1 to 4 after the personal tab's 0.
            const std::int32_t autres = Onglet(s, 2, 1, false);
            DefinirBooleen(autres, "AvecSaisie", 0, false);
            AvecMotDePasse(autres, false);
            AvecFiltre(autres);
            const std::int32_t diplomes = Onglet(s, 3, 2);
            DefinirBooleen(diplomes, "AvecSaisie", 0, false);
            AvecMotDePasse(diplomes, false);
            AvecFiltre(diplomes);
            const std::int32_t etudiants = Onglet(s, 4, 3, false);
            DefinirBooleen(etudiants, "AvecSaisie", 0, false);
            AvecMotDePasse(etudiants, false);
            AvecFiltre(etudiants);
            const std::int32_t salles = Onglet(s, 5, 4);
            DefinirBooleen(salles, "AvecSaisie", 0, false);
            // Among space 0's tabs, only the rooms tab starts with AvecMotDePasse true.
            AvecMotDePasse(salles, true);
            AvecFiltre(salles);
        } else {
            // Spaces 1 and 2 have no personal tab, so their consultation tabs start at position 0.
            OngletsConsultation(s, 0);
        }
    }
    // Index 3 is skipped. This space uses index and kind 4 and carries only each tab's common
    // nodes. The order 2, 3, 5, 4 puts tab 5 at position 2 and tab 4 at position 3.
    const std::int32_t directes = DefinirDossier(0, "Espace", 4);
    DefinirCardinal(directes, "NumeroGenreEspace", 0, 4);
    DefinirCouleur(directes, "OngletSelectionneCouleurFond", 0, 0xFFFFCC);
    DefinirCouleur(directes, "OngletSelectionneCouleurTexte", 0, 0x99CC66);
    constexpr std::array<std::int32_t, 4> ordre{2, 3, 5, 4};
    for (std::size_t k = 0; k < ordre.size(); ++k)
        Onglet(directes, ordre[k], static_cast<std::uint32_t>(k));
}

void PlanningGeneral() {
    const std::int32_t p = DefinirDossier(0, "PlanningGeneral", 0);
    DefinirBooleen(p, "ConserverNumerosCalendaires", 0, true);
    DefinirDomaine(p, "PeriodeConsultation", 0, ToutesLesSemaines());
}

void Recherche(std::int32_t Parent, const char* Nom, std::int32_t Index, std::uint32_t Position,
               std::uint32_t Genre) {
    // Creates one search-mode folder under Parent with its display position and search kind.
    const std::int32_t r = DefinirDossier(Parent, Nom, Index);
    DefinirCardinal(r, "Position", 0, Position);
    DefinirCardinal(r, "NumeroGenreRecherche", 0, Genre);
}

// The five display switches of a resource folder or of its grid display.
void Interrupteurs(std::int32_t Parent) {
    DefinirBooleen(Parent, "VisualiserCodeMatiere", 0, false, false);
    DefinirBooleen(Parent, "VisualiserLibelleMatiere", 0, true, false);
    DefinirCardinal(Parent, "GenreCouleurCours", 0, 0, false);
    DefinirBooleen(Parent, "AfficherEnseignantCivilite", 0, true, false);
    DefinirBooleen(Parent, "AfficherSalleLibelleLong", 0, true, false);
}

// Defines resource folders 0 to 3 with the same structure; only the booleans that test k differ
// between them.
void Ressources() {
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::int32_t r = DefinirDossier(0, "Ressource", k);
        // Recherche index 1 (kind 1) comes first at position 0, and index 0 (kind 0) comes second.
        // RechercheSecondaire has only index 1.
        Recherche(r, "Recherche", 1, 0, 1);
        Recherche(r, "Recherche", 0, 1, 0);
        Recherche(r, "RechercheSecondaire", 1, 0, 1);
        DefinirBooleen(r, "AvecAffichageEnListe", 0, true);
        // Search choice is on for every resource except 2. The secondary choice is on only for 1
        // and 2.
        DefinirBooleen(r, "AvecChoixRecherche", 0, k != 2, false);
        DefinirBooleen(r, "AvecChoixRechercheSecondaire", 0, k == 1 || k == 2, false);
        DefinirBooleen(r, "AvecLesCoursDuDiplome", 0, false, false);
        // The translated message prefix is followed directly by NomNoeudPublication(k), with no
        // separator added here.
        DefinirChaine(r, "MessageRecherche", 0, Traduction(Cle("MessageRecherche")) + NomNoeudPublication(k));
        DefinirBooleen(r, "SaisieNomDansListe", 0, false);
        DefinirBooleen(r, "AfficherDomainePresence", 0, true);
        DefinirBooleen(r, "NePasAfficherSequences", 0, false);
        DefinirBooleen(r, "DebutJournee", 0, true);
        DefinirBooleen(r, "FinJournee", 0, true);
        // The long label on the banner can be enabled only for resource 3. The unavailable zones
        // are on for all resources except 2.
        DefinirBooleen(r, "AvecLibelleLongSurBandeau", 0, k == 3, false);
        DefinirBooleen(r, "AfficherLibelleLongSurBandeau", 0, false, false);
        DefinirBooleen(r, "AvecZonesIndisponibilites", 0, k != 2, false);
        DefinirBooleen(r, "AfficherZonesIndisponibilites", 0, k != 2, false);
        DefinirBooleen(r, "ActiverPeriodeConsultation", 0, false);
        DefinirDomaine(r, "PeriodeConsultation", 0, ToutesLesSemaines());
        Interrupteurs(r);
        // Per display 0 to 2: how many line kinds are editable and where editing starts.
        constexpr std::array<std::uint32_t, 3> nombres{10, 10, 9};
        constexpr std::array<std::uint32_t, 3> positions{0, 0, 1};
        for (std::int32_t a = 0; a < 3; ++a) {
            const auto i = static_cast<std::size_t>(a);
            // Display 1 is created with DossierActif false; displays 0 and 2 are active.
            const std::int32_t affichage = DefinirDossier(r, "Affichage", a, a != 1);
            DefinirCardinal(affichage, "NumeroAffichage", 0, static_cast<std::uint32_t>(a));
            DefinirCardinal(affichage, "NombreGenresEditable", 0, nombres[i]);
            DefinirCardinal(affichage, "PositionGenreEditable", 0, positions[i]);
            // Only display 2 carries AfficherCoursNonPlace and its own copy of the five switches,
            // with the same defaults as the resource folder.
            if (a == 2) {
                DefinirBooleen(affichage, "AfficherCoursNonPlace", 0, true);
                Interrupteurs(affichage);
            }
            // The kinds of a course's lines: its subject, teachers, public, rooms, then the other lines. The
            // card shows the lines at positions 1 to "NombreGenresEditable" (the sites line, kind 10, last;
            // kind 9 is not used and stays past them).
            for (std::int32_t g = 0; g <= 10; ++g) {
                const std::int32_t genre = DefinirDossier(affichage, "Genre", g);
                // Traced: g = 0 gives 1, g = 8 gives 9, g = 10 gives 10 and g = 9 gives 11. Kinds
                // 0 to 8 and 10 thus fill positions 1 to 10 in order, while kind 9 stays past
                // them.
                const std::uint32_t position = g < 9 ? static_cast<std::uint32_t>(g) + 1 : g == 10 ? 10 : 11;
                DefinirCardinal(genre, "Position", 0, position);
                DefinirCardinal(genre, "NumeroGenre", 0, static_cast<std::uint32_t>(g));
                // Only kinds 1 to 3 get an Autre leaf, set to true; the other kinds have none.
                if (g >= 1 && g <= 3) DefinirBooleen(genre, "Autre", 0, true);
            }
        }
    }
}

void OngletCompte() {
    const std::int32_t c = DefinirDossier(0, "OngletCompte", 0);
    // Each of these fourteen names is both the node name and the suffix of its key.
    for (const char* nom :
         {"TitrePageCompte", "LabelIdentifiant", "LabelMotDePasseActuel", "LabelNouveauMotDePasse",
          "LabelConfirmNouveauMotDePasse", "LabelBouton", "MessageIdVide", "MessagePwdVide",
          "MessageNouveauPwdVide", "MessagePwdIncoherants", "MessageSuccesModificationPwd",
          "MessageEchecModificationPwd", "MessagePwdSaisiInvalide", "MessageModificationImpossible"})
        DefinirTexte(c, nom, 0, Cle(nom));
}

void OngletsGeneraux() {
    // General tabs 0 and 1 have no search and resource kind 0; tabs 2 to 5 have search and kinds 0
    // to 3.
    constexpr std::array<bool, 6> recherche{false, false, true, true, true, true};
    constexpr std::array<std::uint32_t, 6> genres{0, 0, 0, 1, 2, 3};
    for (std::int32_t k = 0; k < 6; ++k) {
        const std::int32_t o = DefinirDossier(0, "OngletGeneral", k);
        DefinirBooleen(o, "AvecRecherche", 0, recherche[static_cast<std::size_t>(k)]);
        DefinirCardinal(o, "NumeroGenreRessource", 0, genres[static_cast<std::size_t>(k)]);
    }
    for (std::int32_t k = 0; k < 2; ++k) {
        const std::int32_t r = DefinirDossier(0, "RechercheGenerale", k);
        // Index 0 gets the keys ending in "RechercheParCode" and "AucunElementParCode"; index 1
        // gets the ones ending in "ParNom".
        const std::string suffixe = k == 0 ? "ParCode" : "ParNom";
        DefinirTexte(r, "Libelle", 0, Cle("Recherche" + suffixe));
        DefinirTexte(r, "MessageAucunElement", 0, Cle("AucunElement" + suffixe));
    }
}

void TraductionGenerale() {
    const std::int32_t t = DefinirDossier(0, "TraductionGenerale", 0);
    // The literal is split after the hex escape because in one piece the escape would also take
    // the following hex digit "3". Concatenation keeps them as two separate characters.
    DefinirTexte(t, "NonPlace", 0,
                 "VelConstNon_plac\xe9"
                 "3");
    for (const char* nom : {"AffichageEnGrille",
                            "AffichageEnListe",
                            "AffichageEnPlanning",
                            "Ferie",
                            "Seances",
                            "Infos",
                            "Zoom",
                            "Actualiser",
                            "Valider",
                            "Nom",
                            "Code",
                            "MotDePasse",
                            "MessageCasMDPPourAccesOnglet",
                            "HintCasMDPPourAccesOnglet",
                            "MessageCasOngletInactif",
                            "MotDePasseIncorrect",
                            "SeConnecter",
                            "SeDeconnecter",
                            "AucunElement",
                            "EchecIdentification",
                            "TitreEchecIdentification",
                            "Semaine",
                            "Du",
                            "Au",
                            "Annuler",
                            "Fermer",
                            "Imprimer",
                            "Oui",
                            "Non",
                            "EmploiDuTemps",
                            "Url",
                            "Ligne",
                            "MessageErreur",
                            "DeplierDetail",
                            "ReplierDetail",
                            "MessageSelectionHorsDomPres",
                            "MessageSelectionHorsDomConsult",
                            "TitreAideALaRecherche",
                            "MessageAucuneDonneeExistante",
                            "MessageAideALaRecherche",
                            "MessageAideALaRechercheTotale",
                            "MessageAttendre",
                            "MessageSaturation",
                            "MessageErreurPage",
                            "TraitementEnCours",
                            "TexteExplicatifSelection",
                            "TexteExplicatifSaisie",
                            "TexteExplicatifParNom",
                            "TexteExplicatifParCode",
                            "TexteExplicatifMotDePasse",
                            "TexteTitleMotDePasse",
                            "TexteExplicatifValidation",
                            "TexteTitleValidation",
                            "TexteDetailMotDePasse",
                            "FormatDImpression",
                            "ApercuAvantImpression",
                            "SemaineSuivante",
                            "SemainePrecedente"})
        DefinirTexte(t, nom, 0, Cle(nom));
    // Day-part keys are PartieJour0 to PartieJour2 under indexes 0 to 2.
    for (std::int32_t k = 0; k < 3; ++k)
        DefinirTexte(t, "ListeDePartieJour", k, Cle("PartieJour" + std::to_string(k)));
    constexpr std::array<const char*, 12> mois{"Janvier",   "Fevrier", "Mars",     "Avril",
                                               "Mai",       "Juin",    "Juillet",  "Aout",
                                               "Septembre", "Octobre", "Novembre", "Decembre"};
    for (std::int32_t k = 0; k < 12; ++k) {
        // These keys are not built with Cle. Month 1 gives "VelConstFevrier" and, in the second
        // list, "VelConstFevrierC".
        DefinirTexte(t, "ListeDeMois", k, std::string("VelConst") + mois[static_cast<std::size_t>(k)]);
        DefinirTexte(t, "ListeDeMoisC", k, std::string("VelConst") + mois[static_cast<std::size_t>(k)] + "C");
    }
    constexpr std::array<const char*, 7> jours{"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                               "Vendredi", "Samedi", "Dimanche"};
    // Days 0 to 6 run from Lundi to Dimanche and are built with the same "VelConst" and "C"
    // pattern as the months.
    for (std::int32_t k = 0; k < 7; ++k) {
        DefinirTexte(t, "ListeDeJours", k, std::string("VelConst") + jours[static_cast<std::size_t>(k)]);
        DefinirTexte(t, "ListeDeJoursC", k,
                     std::string("VelConst") + jours[static_cast<std::size_t>(k)] + "C");
    }
    const std::int32_t m = DefinirDossier(t, "Message", 0);
    for (const char* nom :
         {"SaisieNonValidee", "SouhaitezVousValiderSaisie", "VeuillezPatienter", "ValidationImpossibleDemo"})
        DefinirTexte(m, nom, 0, Cle(nom));
    // Commands: validation, printing, zoom (plus and minus labels), disconnection.
    constexpr std::array<const char*, 4> commandes{"Validation", "Impression", "Zoom", "Deconnexion"};
    // Command k stores NumeroGenre k, so the array order sets the command numbers: 0 is validation
    // and 3 is disconnection.
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::string nom = commandes[static_cast<std::size_t>(k)];
        const std::int32_t c = DefinirDossier(t, "Commande", k);
        DefinirCardinal(c, "NumeroGenre", 0, static_cast<std::uint32_t>(k));
        DefinirTexte(c, "Libelle", 0, Cle("Commande" + nom));
        for (std::int32_t a = 0; a < 2; ++a) {
            // Actif index 0 holds the inactive labels and index 1 the active ones.
            const std::int32_t actif = DefinirDossier(c, "Actif", a);
            const std::string etat = a == 0 ? "Inactif" : "Actif";
            // Zoom (k = 2) has two labels per state: index 0 ends in "Plus" and index 1 in
            // "Moins".
            if (k == 2) {
                DefinirTexte(actif, "Libelle", 0, Cle("Commande" + nom + etat + "Plus"));
                DefinirTexte(actif, "Libelle", 1, Cle("Commande" + nom + etat + "Moins"));
            } else {
                DefinirTexte(actif, "Libelle", 0, Cle("Commande" + nom + etat));
            }
        }
    }
}

void Fiches() {
    const std::int32_t f = DefinirDossier(0, "FicheCours", 0);
    DefinirTexte(f, "Enseigant", 0, Cle("Enseignant"));
    // Keys are "FicheCours" plus the node name, for example Cle("FicheCoursSalle").
    for (const char* nom : {"Public", "Regroupement", "Diplome", "TD", "Option", "Salle", "Site", "Seance",
                            "Ponderation", "DetailSeances"})
        DefinirTexte(f, nom, 0, Cle(std::string("FicheCours") + nom));
    const std::int32_t d = DefinirDossier(0, "FicheDetailSeances", 0);
    for (const char* nom : {"Seance", "Seances", "Cours", "TD"})
        DefinirTexte(d, nom, 0, Cle(std::string("DetailSeances") + nom));
    const std::int32_t t = DefinirDossier(0, "Traductions", 0);
    // The unavailability-entry texts sit one level down, under the Traductions folder, with keys
    // "Indisponibilites" plus the node name.
    const std::int32_t s = DefinirDossier(t, "SaisieIndisponibilites", 0);
    for (const char* nom : {"Titre", "Indisponible", "PartiellementIndisponible", "Disponible", "Travaillee",
                            "Cloturee", "Message.Travaillee", "Message.Cloturee"})
        DefinirTexte(s, nom, 0, Cle(std::string("Indisponibilites") + nom));
}

}  // namespace

void InitialiserParametresPublication() {
    // Without the publication table nothing is reset, so this call is harmless before
    // InstallerTablePublication has run.
    if (!TablePublicationExiste()) return;
    // The whole pass runs as the body of a single reset operation identified by the
    // publication-settings family and the reset operation code.
    ExecuterReinitialisation(CodeTraitement(kFamilleReglagesPublication, kOperationReinitialiser, 0), [] {
        // The marks are cleared before any builder runs, so the final sweep sees only what this
        // pass defined.
        EffacerMarquesVues();
        // Rows that break the tree would go at the end as never seen; gone first, they no longer hold the
        // places (parent, name, index) of the nodes the default tree defines.
        SupprimerNoeudsHorsArbre();
        Divers();
        PageAccueil();
        Espaces();
        PlanningGeneral();
        Ressources();
        OngletCompte();
        OngletsGeneraux();
        TraductionGenerale();
        Fiches();
        // This sweep must stay last. Called before any builder, it would judge nodes against a
        // partly built tree.
        SupprimerNoeudsNonVus();
    });
}

void InitialiserModulePublication() {
    // The table is installed before the reset step is registered, since that step returns early
    // when the table is missing.
    InstallerTablePublication();
    DefinirEtapeReinitialisationPublication(&InitialiserParametresPublication);
}
