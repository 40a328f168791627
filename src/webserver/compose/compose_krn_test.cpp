// The timetable answers and the course card over a small replica in local mode: blocks of overlapping
// courses, the chain of three, weeks from Domaine, unpublished subjects, out-of-week places and the card's
// lines and colours. Every composer runs under the read-only mark.
#include "webserver/compose/compose_krn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dataengines/xi/verrou_xi.h"
#include "timetable/calendar/libelles_heures.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/sites/sites.h"
#include "webserver/compose/compose_krn_interne.h"
#include "webserver/compose/composer_fiche_cours.h"
#include "webserver/compose/conversion_graphique.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

using namespace essai_relations;
using Xml = TXmlDonneesModeleProduit;

class ComposeKrn : public TBaseRelations {
  protected:
    void SetUp() override {
        InstallerTablePublication();
        TBaseRelations::SetUp();
        GrilleAvant = Grille();
        Grille().PlacesParJour = 10;
        Grille().DernierePlaceJour = 9;
        Grille().PlacesParSemaine = 20;
        Grille().DernierePlaceSemaine = 19;
        PremiereDateAvant = ParametresBase().PremiereDate;
        ParametresBase().PremiereDate = 45537.0;  // Monday 2 September 2024
        LibellesAvant = *LibellesHeures();        // the process-wide hour labels, put back after the case
        for (std::int32_t q = 0; q < 10; ++q) {
            EntreeLibelle(0, q)->DefinirLibelle(std::to_string(8 + q) + "h00");
            EntreeLibelle(1, q)->DefinirLibelle(std::to_string(9 + q) + "h00");
        }
        Matiere("RES", "Reservee", 0);  // record 1: never labelled
        Maths = Matiere("MAT", "Maths", 1, 0x0000FF);
        Cachee = Matiere("CACH", "Cachee", 0);
        Prof = Ressource(GR_Enseignant);
        Autre = Ressource(GR_Enseignant);
        Document = TXmlDonnees::CreerDocument("", "", false);
        Racine = TXmlDonnees::AjouterRacine(Document, "Reponse");
    }
    void TearDown() override {
        Grille() = GrilleAvant;
        ParametresBase().PremiereDate = PremiereDateAvant;
        *LibellesHeures() = LibellesAvant;
        TBaseRelations::TearDown();
    }

    std::uint32_t Matiere(const std::string& Code, const std::string& Nom, std::uint8_t Presence,
                          std::int32_t Couleur = 0) {
        TypeArticleMatiere* l = LigneMatiere();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++numeroMatiere_;
        curricula::EcrireTexteCourt(l->Code, sizeof l->Code, Code);
        curricula::EcrireTexteCourt(l->Nom, sizeof l->Nom, Nom);
        l->Presence = Presence;
        l->Couleur = Couleur;
        l->NumeroExterne = static_cast<std::uint32_t>(numeroMatiere_);
        EXPECT_TRUE(XiAjouter(VelMatiere::Table));
        return XiNumeroCourant(VelMatiere::Table);
    }

    // A course of the teacher Prof (and of the other resources given) placed at Place for Duree places.
    std::int32_t CoursPlace(std::int32_t Place, std::int32_t Duree, std::uint32_t Mat,
                            const TypeDomaineHebdomadaire& Domaine, std::vector<std::uint32_t> Autres = {}) {
        TypeArticleCours* l = LigneCours();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++numeroCours_;
        l->Genre = GC_Simple;
        l->Etat = 1;
        l->Domaine = Domaine;
        l->DomainePotentiel = Plage(1, 52);
        l->Place = Place;
        l->Duree = Duree;
        l->Matiere = Mat;
        EXPECT_TRUE(XiAjouter(VelCours::Table));
        const std::uint32_t c = XiNumeroCourant(VelCours::Table);
        Relation(Prof, c, Domaine);
        for (std::uint32_t r : Autres)
            Relation(r, c, Domaine);
        return numeroCours_;
    }

    pugi::xml_node Requete(std::int32_t Genre, std::uint32_t Numero, std::int32_t Semaine,
                           std::int32_t Affichage, const TypeDomaineHebdomadaire& Domaine = {}) {
        pugi::xml_node r = Xml::AjouterNoeud(Racine, "Requete");
        Xml::AjouterEntier(r, "GenreRessource", Genre);
        Xml::AjouterEntier(r, "NumeroRessource", static_cast<std::int32_t>(Numero));
        Xml::AjouterEntier(r, "NumeroSemaine", Semaine);
        Xml::AjouterEnsemble(r, "Domaine", Domaine);
        Xml::AjouterEntier(r, "GenreAffichageKRN", Affichage);
        return r;
    }

    // Runs a composer under the read-only mark, as the dispatcher does: one that moves a table's position
    // stops the test.
    template <class... A>
    static void EnLecture(void (*Composeur)(const TVueReplique&, TContexteAppel&, pugi::xml_node,
                                            pugi::xml_node),
                          A&&... Arguments) {
        const TPorteeLectureSeuleXi lecture;
        Composeur(std::forward<A>(Arguments)...);
    }

    static std::string Texte(pugi::xml_node n, const char* Nom) { return n.child(Nom).text().get(); }

    // "name N" of each child of a node, in order.
    static std::vector<std::string> Enfants(pugi::xml_node n) {
        std::vector<std::string> noms;
        for (pugi::xml_node e : n.children())
            noms.push_back(std::string(e.name()) + " " + e.attribute("N").value());
        return noms;
    }

    // The view and the context of the calls; one context serves every call of a case (each call leaves
    // nothing behind).
    const TVueReplique Vue{};
    TContexteAppel Contexte;
    TGrille GrilleAvant;
    TBlocLibellesHeures LibellesAvant{};
    double PremiereDateAvant = 0;
    std::uint32_t Maths = 0, Cachee = 0, Prof = 0, Autre = 0;
    TDocumentXml Document;
    pugi::xml_node Racine;

  private:
    std::int32_t numeroMatiere_ = 0;
    std::int32_t numeroCours_ = 900;
};

TEST_F(ComposeKrn, DeuxCoursQuiSeChevauchentFontUnBlocGrisAvecSesMembresEnListeDetaillee) {
    const std::int32_t a = CoursPlace(2, 3, Maths, Semaines({5}));
    const std::int32_t b = CoursPlace(3, 2, Maths, Semaines({5}));
    pugi::xml_node sortie = Racine.append_child("Sortie");
    EnLecture(ComposerEmploiDuTempsCours, Vue, Contexte, Requete(0, Prof, 5, 1), sortie);
    EXPECT_EQ(Enfants(sortie), (std::vector<std::string>{"LISTECOURS 5", "INDISPONIBILITEVOEUX 5"}));
    pugi::xml_node liste = sortie.child("LISTECOURS");
    EXPECT_EQ(Enfants(liste), (std::vector<std::string>{"Cours 0", "Cours " + std::to_string(a),
                                                        "Cours " + std::to_string(b)}));
    pugi::xml_node bloc = liste.first_child();
    EXPECT_EQ(Texte(bloc, "DEBUT"), "2");
    EXPECT_EQ(Texte(bloc, "FIN"), "4");
    EXPECT_EQ(Texte(bloc, "NOMBREDECOURS"), "2");
    EXPECT_EQ(Texte(bloc, "APPARTIENTAUNCOURSMULTIPLE"), "0");
    EXPECT_EQ(Texte(bloc, "COULEURCOURS"), "#CCCCCC");
    EXPECT_EQ(Texte(bloc, "COULEURTEXTECOURS"), "#000000");
    EXPECT_EQ(Texte(bloc, "HORAIRECOURSMULTIPLE"), "de 10h00 à 13h00");
    for (pugi::xml_node m = bloc.next_sibling(); m; m = m.next_sibling()) {
        EXPECT_EQ(Texte(m, "APPARTIENTAUNCOURSMULTIPLE"), "1");
        EXPECT_EQ(Texte(m, "NOMBREDECOURS"), "1");
        EXPECT_FALSE(m.child("COULEURCOURS"));
    }
    EXPECT_EQ(Texte(liste.last_child(), "DEBUT"), "3");
    EXPECT_EQ(Texte(liste.last_child(), "FIN"), "4");
    // An unplaced course of the week follows in the detailed list only, grey, with its detailed content.
    const std::int32_t np = CoursPlace(20, 2, Maths, Semaines({5}));
    pugi::xml_node avecNonPlace = Racine.append_child("AvecNonPlace");
    EnLecture(ComposerEmploiDuTempsCours, Vue, Contexte, Requete(0, Prof, 5, 1), avecNonPlace);
    pugi::xml_node nonPlace = avecNonPlace.child("LISTECOURS").child("COURS");
    ASSERT_TRUE(nonPlace);
    EXPECT_FALSE(nonPlace.first_attribute());
    EXPECT_EQ(Texte(nonPlace, "NUMEROCOURS"), std::to_string(np));
    EXPECT_EQ(Texte(nonPlace, "COULEURCOURS"), "#CCCCCC");
    EXPECT_STREQ(nonPlace.child("Contenu").attribute("L").value(), "Non placé -  1H00");
    // In the simple list the members and the unplaced courses do not follow.
    pugi::xml_node simple = Racine.append_child("Simple");
    EnLecture(ComposerEmploiDuTempsCours, Vue, Contexte, Requete(0, Prof, 5, 0), simple);
    EXPECT_EQ(Enfants(simple.child("LISTECOURS")), (std::vector<std::string>{"Cours 0"}));
}

TEST_F(ComposeKrn, ChaineABCEnGrilleEtCoursSeulAvecSaCouleur) {
    CoursPlace(1, 2, Maths, Semaines({5}));                          // A
    CoursPlace(5, 2, Maths, Semaines({5}));                          // B
    CoursPlace(2, 4, Maths, Semaines({5}));                          // C overlaps both
    const std::int32_t d = CoursPlace(12, 2, Maths, Semaines({5}));  // day 1, place 2
    pugi::xml_node sortie = Racine.append_child("Sortie");
    EnLecture(ComposerEmploiDuTempsGrille, Vue, Contexte, Requete(0, Prof, 5, 2), sortie);
    pugi::xml_node liste = sortie.child("LISTECOURS");
    ASSERT_EQ(Enfants(liste), (std::vector<std::string>{"COURS 0", "COURS " + std::to_string(d)}));
    EXPECT_STREQ(liste.first_child().attribute("L").value(), "1_6_3_0_#CCCCCC_#000000_");
    // Maths is pure red: white text on it would be unreadable; no subject text without its settings.
    EXPECT_STREQ(liste.last_child().attribute("L").value(), "12_13_1_0_#FF0000_#000000_");
}

// A course the teacher meets through two relations is one course of the week; the subject and resource rows
// current before a composition are current after it.
TEST_F(ComposeKrn, CoursVuDeuxFoisCompteUneFoisEtLignesCourantesGardees) {
    const std::int32_t a = CoursPlace(2, 2, Maths, Semaines({5}), {Prof});
    XiLireNumero(VelMatiere::Table, Cachee);
    XiLireNumero(URessource::Table, Autre);
    for (std::int32_t affichage : {2, 1}) {
        pugi::xml_node sortie = Racine.append_child("Sortie");
        if (affichage == 2)
            EnLecture(ComposerEmploiDuTempsGrille, Vue, Contexte, Requete(0, Prof, 5, affichage), sortie);
        else
            EnLecture(ComposerEmploiDuTempsCours, Vue, Contexte, Requete(0, Prof, 5, affichage), sortie);
        pugi::xml_node liste = sortie.child("LISTECOURS");
        EXPECT_EQ(Enfants(liste),
                  (std::vector<std::string>{(affichage == 2 ? "COURS " : "Cours ") + std::to_string(a)}))
            << affichage;
        if (affichage == 2)
            EXPECT_STREQ(liste.first_child().attribute("L").value(), "2_3_1_0_#FF0000_#000000_");
        else
            EXPECT_EQ(Texte(liste.first_child(), "NOMBREDECOURS"), "1");
        EXPECT_EQ(XiNumeroCourant(VelMatiere::Table), Cachee) << affichage;
        EXPECT_EQ(XiNumeroCourant(URessource::Table), Autre) << affichage;
    }
}

TEST_F(ComposeKrn, SemaineZeroPrendLesSemainesDuDomaineChacuneAvecSesCours) {
    CoursPlace(0, 1, Maths, Semaines({3}));
    CoursPlace(4, 1, Maths, Semaines({5}));
    pugi::xml_node sortie = Racine.append_child("Sortie");
    EnLecture(ComposerEmploiDuTempsCours, Vue, Contexte, Requete(0, Prof, 0, 0, Semaines({3, 5})), sortie);
    EXPECT_EQ(Enfants(sortie), (std::vector<std::string>{"LISTECOURS 3", "INDISPONIBILITEVOEUX 3",
                                                         "LISTECOURS 5", "INDISPONIBILITEVOEUX 5"}));
    EXPECT_EQ(Texte(sortie.child("LISTECOURS").first_child(), "DEBUT"), "0");
    EXPECT_EQ(Texte(sortie.find_child_by_attribute("LISTECOURS", "N", "5").first_child(), "DEBUT"), "4");
    // An empty Domaine gives nothing; a missing resource empty lists.
    pugi::xml_node vide = Racine.append_child("Vide");
    EnLecture(ComposerEmploiDuTempsCours, Vue, Contexte, Requete(0, Prof, 0, 0), vide);
    EXPECT_FALSE(vide.first_child());
    pugi::xml_node absent = Racine.append_child("Absent");
    EnLecture(ComposerEmploiDuTempsGrille, Vue, Contexte, Requete(0, 9999, 5, 2), absent);
    EXPECT_EQ(Enfants(absent), (std::vector<std::string>{"LISTECOURS 5"}));
    EXPECT_FALSE(absent.first_child().first_child());
}

TEST_F(ComposeKrn, MatiereNonPublieeEtPlacesHorsSemaine) {
    CoursPlace(0, 2, Cachee, Semaines({5}));
    CoursPlace(18, 50, Maths, Semaines({5}));  // runs past the week: cut to its last place
    CoursPlace(-3, 2, Maths, Semaines({5}));   // a place before the week: not placed
    pugi::xml_node sortie = Racine.append_child("Sortie");
    EnLecture(ComposerEmploiDuTempsGrille, Vue, Contexte, Requete(0, Prof, 5, 2), sortie);
    pugi::xml_node liste = sortie.child("LISTECOURS");
    ASSERT_EQ(Enfants(liste).size(), 1u);
    EXPECT_EQ(std::string(liste.first_child().attribute("L").value()).substr(0, 9), "18_19_1_0");
    pugi::xml_node multiple = Racine.append_child("Multiple");
    pugi::xml_node r = Requete(0, Prof, 5, 1);
    Xml::AjouterEntier(r, "Debut", 0);
    Xml::AjouterEntier(r, "Fin", 1);
    EnLecture(VerifierEtComposerKRNCoursMultiple, Vue, Contexte, r, multiple);
    EXPECT_EQ(Texte(multiple.child("LISTECOURS"), "Titre"), "Détail des 0 séances du 30/9 de 8h00 à 10h00");
    EXPECT_FALSE(multiple.child("LISTECOURS").child("Cours"));
}

TEST_F(ComposeKrn, DetailDUnCoursMultipleTitreSurLeDernierCreneauDuJour) {
    const std::int32_t a = CoursPlace(9, 1, Maths, Semaines({2}));
    const std::int32_t b = CoursPlace(9, 1, Maths, Semaines({2}));
    pugi::xml_node sortie = Racine.append_child("Sortie");
    pugi::xml_node r = Requete(0, Prof, 2, 1);
    Xml::AjouterEntier(r, "Debut", 9);
    Xml::AjouterEntier(r, "Fin", 9);
    EnLecture(VerifierEtComposerKRNCoursMultiple, Vue, Contexte, r, sortie);
    pugi::xml_node liste = sortie.child("LISTECOURS");
    EXPECT_EQ(Texte(liste, "Titre"), "Détail des 2 séances du 9/9 de 17h00 à 18h00");
    std::vector<std::string> cours;
    for (pugi::xml_node c : liste.children("Cours")) {
        cours.push_back(c.attribute("N").value());
        EXPECT_EQ(Texte(c, "DEBUT"), "9");
        EXPECT_EQ(Texte(c, "COULEURCOURS"), "#FF0000");
    }
    EXPECT_EQ(cours, (std::vector<std::string>{std::to_string(a), std::to_string(b)}));
    // Display kind 2: one Contenu G=0 with the subject text (empty without its settings).
    pugi::xml_node grille = Racine.append_child("Grille");
    pugi::xml_node rg = Requete(0, Prof, 2, 2);
    Xml::AjouterEntier(rg, "Debut", 9);
    Xml::AjouterEntier(rg, "Fin", 9);
    EnLecture(VerifierEtComposerKRNCoursMultiple, Vue, Contexte, rg, grille);
    for (pugi::xml_node c : grille.child("LISTECOURS").children("Cours")) {
        ASSERT_EQ(std::distance(c.children("Contenu").begin(), c.children("Contenu").end()), 1);
        EXPECT_STREQ(c.child("Contenu").attribute("G").value(), "0");
    }
    // Checks: a week outside 1..52, a kind above 3 or a missing row append nothing.
    for (auto [genre, numero, semaine] :
         {std::tuple{0, Prof, 53u}, std::tuple{4, Prof, 2u}, std::tuple{0, 9999u, 2u}}) {
        pugi::xml_node rien = Racine.append_child("Rien");
        VerifierEtComposerKRNCoursMultiple(
            Vue, Contexte, Requete(genre, numero, static_cast<std::int32_t>(semaine), 1), rien);
        EXPECT_FALSE(rien.first_child());
    }
}

// What one context holds between the steps of its composition (the members collected, the cached settings
// and texts) stays its own while another context composes whole answers of another teacher.
TEST_F(ComposeKrn, UnContexteGardeSesMembresPendantQuUnAutreCompose) {
    const std::int32_t a = CoursPlace(0, 2, Maths, Semaines({5}));
    const std::int32_t b = CoursPlace(1, 2, Maths, Semaines({5}));
    CoursPlace(5, 1, Maths, Semaines({5}), {Autre});
    TParametresKrn p;
    p.Genre = kGenreWebEnseignant;
    p.Ressource = Prof;
    p.Semaine = 5;
    p.Debut = 0;
    p.Fin = 2;
    TContexteAppel premier, second;
    const TPorteeKrn portee(premier);
    CollecterMembres(premier, p);
    const TListeCours membres = premier.CoursMembres;
    ASSERT_EQ(membres.size(), 2u);
    ASSERT_TRUE(ChercherCoursParNumero(static_cast<std::uint32_t>(a)));
    const std::string dates = LibelleDatesCours(premier, *LigneCours());
    const std::size_t textes = premier.Cache.Dates.size();

    // The other teacher's week, its detail of a stretch and a card, through the second context.
    for (std::int32_t affichage : {0, 1, 2}) {
        pugi::xml_node sortie = Racine.append_child("Sortie");
        if (affichage == 2)
            EnLecture(ComposerEmploiDuTempsGrille, Vue, second, Requete(0, Autre, 5, affichage), sortie);
        else
            EnLecture(ComposerEmploiDuTempsCours, Vue, second, Requete(0, Autre, 5, affichage), sortie);
        EXPECT_EQ(Enfants(sortie.child("LISTECOURS")).size(), 1u) << affichage;
    }
    pugi::xml_node r = Requete(0, Autre, 5, 1);
    Xml::AjouterEntier(r, "Debut", 0);
    Xml::AjouterEntier(r, "Fin", 9);
    pugi::xml_node multiple = Racine.append_child("Multiple");
    EnLecture(VerifierEtComposerKRNCoursMultiple, Vue, second, r, multiple);
    EXPECT_EQ(std::distance(multiple.child("LISTECOURS").children("Cours").begin(),
                            multiple.child("LISTECOURS").children("Cours").end()),
              1);
    EXPECT_TRUE(second.CoursMembres.empty());
    EXPECT_TRUE(second.CoursPlaces.empty());
    EXPECT_FALSE(second.Cache.Actif);

    EXPECT_EQ(premier.CoursMembres, membres);
    EXPECT_TRUE(premier.Cache.Actif);
    EXPECT_EQ(premier.Cache.Dates.size(), textes);
    ASSERT_TRUE(ChercherCoursParNumero(static_cast<std::uint32_t>(a)));
    EXPECT_EQ(LibelleDatesCours(premier, *LigneCours()), dates);
    EXPECT_EQ(membres[0].first, static_cast<std::uint32_t>(a));
    EXPECT_EQ(membres[1].first, static_cast<std::uint32_t>(b));
}

// The content lines of a simple list with every line shown: each course's names by kind and its dates are
// those the per-kind walk and the dates text give for that course alone (several courses sharing rooms, a
// room standing for several rooms met through two relations, courses with the same first and last weeks on
// different days and the same day).
TEST_F(ComposeKrn, ContenusDUneListeSimpleCommeCoursParCours) {
    const std::int32_t r = DefinirDossier(0, "Ressource", 0);
    const std::int32_t aff = DefinirDossier(r, "Affichage", 0);
    for (std::int32_t g = 0; g <= 10; ++g)
        DefinirDossier(aff, "Genre", g);
    const std::uint32_t salle = Ressource(GR_Salle), multiple = Ressource(GR_Salle, 2);
    const std::uint32_t groupe = Ressource(GR_Groupe), diplome = Ressource(GR_Diplome);
    CoursPlace(0, 1, Maths, Semaines({5}), {salle, groupe, Autre});
    const std::int32_t b = CoursPlace(12, 1, Maths, Semaines({2, 5, 9}), {multiple, diplome});
    CoursPlace(4, 1, Maths, Semaines({2, 5, 9}), {salle});
    CoursPlace(14, 1, Maths, Semaines({2, 3, 5, 9}), {groupe, salle});
    {
        ASSERT_TRUE(ChercherCoursParNumero(static_cast<std::uint32_t>(b)));
        Relation(multiple, CoursCourant(), Semaines({5, 9}));
    }
    pugi::xml_node sortie = Racine.append_child("Sortie");
    EnLecture(ComposerEmploiDuTempsCours, Vue, Contexte, Requete(0, Prof, 5, 0), sortie);
    const auto noms = [](TypeGenreRessource Genre) {
        std::string texte;
        ParcourirRessourcesCoursParGenre(
            Genre,
            [](void* d) -> std::uint8_t {
                *static_cast<std::string*>(d) += URessource::Ligne()->Nom.Texte() + " ";
                return 0;
            },
            &texte, Semaines({5}), false);
        return texte;
    };
    int vus = 0;
    for (pugi::xml_node c : sortie.child("LISTECOURS").children("Cours")) {
        ASSERT_TRUE(ChercherCoursParNumero(c.attribute("N").as_uint()));
        std::map<std::string, std::string> lignes;
        for (pugi::xml_node l : c.children("Contenu"))
            lignes[l.attribute("G").value()] = l.attribute("L").value();
        const std::string n = c.attribute("N").value();
        EXPECT_EQ(lignes["1"], noms(GR_Enseignant)) << n;
        EXPECT_EQ(lignes["2"], noms(GR_Diplome) + noms(GR_Partie) + noms(GR_Option) + noms(GR_Groupe)) << n;
        EXPECT_EQ(lignes["3"], noms(GR_Salle)) << n;
        EXPECT_EQ(lignes["8"], LibelleDatesCours(Contexte, *LigneCours())) << n;
        if (n == std::to_string(b)) {
            // The room standing for two rooms once; the diploma on the second line.
            EXPECT_EQ(lignes["3"], "R4 ");
            EXPECT_EQ(lignes["2"], "R6 ");
        }
        ++vus;
    }
    EXPECT_EQ(vus, 4);
}

// A course's dates within a composition (kept for the call) read as the dates text gives them outside one:
// one week or several, within a year or across it, every day of the week.
TEST_F(ComposeKrn, DatesDUnCoursDansUneCompositionCommeHors) {
    const std::int32_t c = CoursPlace(0, 1, Maths, Semaines({5}));
    ASSERT_TRUE(ChercherCoursParNumero(static_cast<std::uint32_t>(c)));
    TypeArticleCours* l = LigneCours();
    const TypeArticleCours avant = *l;
    std::vector<std::string> hors, dans;
    const std::vector<std::vector<std::int32_t>> domaines = {
        {1}, {5}, {17}, {52}, {1, 52}, {3, 4, 9}, {9, 10}, {16, 18}, {40, 41, 43}};
    const auto parcourir = [&](std::vector<std::string>& Textes) {
        for (const auto& d : domaines) {
            l->Domaine = {};
            for (std::int32_t k : d)
                l->Domaine.Inclure(k);
            for (std::int32_t place : {0, 9, 10, 19}) {
                l->Place = place;
                Textes.push_back(LibelleDatesCours(Contexte, *l));
            }
        }
    };
    parcourir(hors);
    {
        const TPorteeKrn portee(Contexte);
        parcourir(dans);
        parcourir(dans);  // the second time from what the call keeps
    }
    *l = avant;
    ASSERT_EQ(dans.size(), 2 * hors.size());
    for (std::size_t i = 0; i < dans.size(); ++i)
        EXPECT_EQ(dans[i], hors[i % hors.size()]) << i;
    EXPECT_EQ(hors[0], "02 sept.");
    EXPECT_EQ(hors[5 * 4 + 2], "17 sept. - 29 oct.");  // weeks 3 to 9 on Tuesdays
}

// The settings the composers read per course are kept from one answer to the next, and every way the
// settings table changes shows in the next read: a change made by the settings frames, one applied to the
// table's rows as a modification order of the database server is, a new table (a base load), and the sites
// setting the course colour depends on.
TEST_F(ComposeKrn, ReglagesGardesEntreLesReponsesTantQueLaTableNeChangePas) {
    const std::int32_t r = DefinirDossier(0, "Ressource", 0);
    DefinirBooleen(r, "VisualiserCodeMatiere", 0, true);
    DefinirCardinal(r, "GenreCouleurCours", 0, 10);
    ObtenirSites().ModifierGestionSites(1, true);
    const TReglagesWeb* avant = &ReglagesWeb(Contexte, 0, -1);
    EXPECT_TRUE(avant->Code[0]);
    EXPECT_EQ(avant->GenreCouleur, 10u);
    EXPECT_EQ(&ReglagesWeb(Contexte, 0, 0), avant);  // kept, completed for the simple form

    ASSERT_TRUE(ModifierValeur(r, "VisualiserCodeMatiere", 0, "0", true));
    EXPECT_FALSE(ReglagesWeb(Contexte, 0, -1).Code[0]);

    ASSERT_TRUE(PositionnerNoeud(r, "VisualiserCodeMatiere", 0));
    EcrireTexteCourtFixe(TablePublication()->Valeur, kTailleValeurNoeud, "1");
    ASSERT_TRUE(XiModifier(TableXiPublication()));
    EXPECT_TRUE(ReglagesWeb(Contexte, 0, -1).Code[0]);

    ObtenirSites().ModifierGestionSites(0, true);
    EXPECT_EQ(ReglagesWeb(Contexte, 0, -1).GenreCouleur, 0u);
    ObtenirSites().ModifierGestionSites(1, true);
    EXPECT_EQ(ReglagesWeb(Contexte, 0, -1).GenreCouleur, 10u);

    CreerTablePublication();
    EXPECT_EQ(ReglagesWeb(Contexte, 0, -1).Dossier, 0);
    EXPECT_FALSE(ReglagesWeb(Contexte, 0, -1).Code[0]);
    const std::int32_t nouveau = DefinirDossier(0, "Ressource", 0);
    DefinirBooleen(nouveau, "VisualiserCodeMatiere", 0, true);
    EXPECT_EQ(ReglagesWeb(Contexte, 0, -1).Dossier, nouveau);
    EXPECT_TRUE(ReglagesWeb(Contexte, 0, -1).Code[0]);
    ObtenirSites().ModifierGestionSites(0, true);
}

// The card's settings: the teachers line (position 1, "Autre" as given) and the sites line (position 2).
class FicheCours : public ComposeKrn {
  protected:
    void Reglages(bool Autre, bool Civilite) {
        const std::int32_t r = DefinirDossier(0, "Ressource", 0);
        DefinirBooleen(r, "AfficherEnseignantCivilite", 0, Civilite);
        const std::int32_t aff = DefinirDossier(r, "Affichage", 1);
        DefinirCardinal(aff, "NombreGenresEditable", 0, 2);
        const std::int32_t ens = DefinirDossier(aff, "Genre", 1);
        DefinirCardinal(ens, "Position", 0, 1);
        DefinirCardinal(ens, "NumeroGenre", 0, 1);
        DefinirBooleen(ens, "Autre", 0, Autre);
        const std::int32_t sites = DefinirDossier(aff, "Genre", 10);
        DefinirCardinal(sites, "Position", 0, 2);
        DefinirCardinal(sites, "NumeroGenre", 0, 10);
    }
    pugi::xml_node Fiche(std::int32_t Genre, std::int32_t Cours, std::int32_t Semaine,
                         std::uint32_t Affichee) {
        pugi::xml_node r = Xml::AjouterNoeud(Racine, "RequeteFiche");
        Xml::AjouterEntier(r, "GenreRessource", Genre);
        Xml::AjouterEntier(r, "NumeroCours", Cours);
        Xml::AjouterEntier(r, "NumeroSemaine", Semaine);
        Xml::AjouterEntier(r, "RechercheNumeroRessource", static_cast<std::int32_t>(Affichee));
        pugi::xml_node sortie = Racine.append_child("Sortie");
        EnLecture(VerifierEtComposerFicheCours, Vue, Contexte, r, sortie);
        return sortie;
    }
    static std::vector<std::string> Enseignants(pugi::xml_node Fiche) {
        std::vector<std::string> noms;
        for (pugi::xml_node e : Fiche.child("FICHECOURS").children("Enseignant"))
            noms.push_back(e.attribute("L").value());
        return noms;
    }
};

TEST_F(FicheCours, SansReglagesCouleursParDefautEtDateDuDernierCreneau) {
    const std::int32_t c = CoursPlace(19, 1, Cachee, Semaines({2, 3}));  // the last place of day 1
    pugi::xml_node fiche = Fiche(0, c, 2, Prof).child("FICHECOURS");
    ASSERT_TRUE(fiche);
    EXPECT_EQ(Enfants(fiche), (std::vector<std::string>{"COULEURCOURS ", "COULEURTEXTEENTETE ", "DUREECOURS ",
                                                        "Date ", "DATEHORAIRE ", "NOMBRESEANCE "}));
    EXPECT_EQ(Texte(fiche, "COULEURCOURS"), "#D9E9EC");
    EXPECT_EQ(Texte(fiche, "COULEURTEXTEENTETE"), "#000000");
    EXPECT_EQ(Texte(fiche, "DATEHORAIRE"), "le 10 septembre 2024 de 17h00 à 18h00");
    EXPECT_EQ(Texte(fiche, "NOMBRESEANCE"), "2");
    // Unknown course, week 0, a kind above 3, a missing displayed row: nothing.
    EXPECT_FALSE(Fiche(0, 4242, 2, Prof).first_child());
    EXPECT_FALSE(Fiche(0, c, 0, Prof).first_child());
    EXPECT_FALSE(Fiche(4, c, 2, Prof).first_child());
    EXPECT_FALSE(Fiche(0, c, 2, 9999).first_child());
}

TEST_F(FicheCours, AutreEtCiviliteDesEnseignantsSansLigneDesSites) {
    Reglages(true, true);
    const std::int32_t c = CoursPlace(3, 2, Maths, Semaines({4}), {Autre});
    EXPECT_EQ(Enseignants(Fiche(0, c, 4, Prof)), (std::vector<std::string>{"R2"}));
    EXPECT_EQ(Enseignants(Fiche(0, c, 4, Autre)), (std::vector<std::string>{"R1"}));
    pugi::xml_node fiche = Fiche(0, c, 4, Prof).child("FICHECOURS");
    EXPECT_FALSE(fiche.child("Site"));
    EXPECT_FALSE(fiche.child("SiteDuCours"));
    EXPECT_EQ(Texte(fiche, "COULEURCOURS"), "#FF0000");
    Reglages(false, true);
    // Without a civility, with civilities shown: the name alone, no leading blank.
    EXPECT_EQ(Enseignants(Fiche(0, c, 4, Prof)), (std::vector<std::string>{"R1", "R2"}));
}

TEST_F(FicheCours, LibelleSeancesEchappeEnHtml) {
    CoursPlace(2, 1, Maths, Semaines({1, 3}));
    const std::string texte = LibelleSeancesCours(*LigneCours());
    EXPECT_FALSE(texte.empty());
    for (unsigned char ch : texte)
        EXPECT_LT(ch, 0x80u) << texte;
}

}  // namespace
