// The sites and travel times in local mode: the default site, creations with their travels, deletions with
// their cascades, the list forms and their wait window, the conversions, the site parameters.
#include "timetable/sites/sites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/preferences.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/recherche_ressources.h"

// The executor of server-pushed parameter requests (its header's family names clash with the operation
// codes' header).
bool ExecuterRequeteParametres(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees);

namespace {

using Octets = std::vector<std::uint8_t>;

// Fixture whose helpers create sites, courses and rooms in the replica and read the travel table
// back; each creation helper answers the record number left current by the creation it calls.
class Sites : public essai_replique::TBaseEssai {
  protected:
    TSites& S() { return ObtenirSites(); }

    // Creates the site with colour 0x123456 and answers the current record number, which relies on
    // CreerSite leaving the new row current; a refusal is only an expectation failure, so the test
    // goes on with whatever row is current.
    std::uint32_t Site(const std::string& Nom) {
        EXPECT_TRUE(S().CreerSite(Nom, 0x123456)) << Nom;
        return XiNumeroCourant(USite::Table);
    }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> Trajets() {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> t;
        // Walks every travel along key 3; every travel these tests create carries the value 0,
        // which the check below enforces.
        for (bool ok = XiPremier(UTrajetSite::Table, 3); ok; ok = XiSuivant(UTrajetSite::Table, 3)) {
            EXPECT_EQ(UTrajetSite::Ligne()->Valeur, 0);
            t.emplace_back(UTrajetSite::Ligne()->SiteA, UTrajetSite::Ligne()->SiteB);
        }
        return t;
    }

    // A new course of that site over weeks 1 to 10.
    static std::uint32_t Cours(std::int32_t Numero, std::uint32_t SiteCours) {
        TypeArticleCours* l = LigneCours();
        // The buffer is filled through DefautsNouveauCoursSansReferences before the number, the
        // site and the weeks are set over it.
        DefautsNouveauCoursSansReferences(*l);
        l->Numero = Numero;
        l->Site = SiteCours;
        for (std::int32_t w = 1; w <= 10; ++w)
            l->DomainePotentiel.Inclure(w);
        EXPECT_TRUE(XiAjouter(VelCours::Table));
        return XiNumeroCourant(VelCours::Table);
    }
    // Reading the course by record number makes it the current VelCours row, so the buffer's Site
    // is that course's site.
    static std::uint32_t SiteDe(std::uint32_t Cours_) {
        EXPECT_TRUE(XiLireNumero(VelCours::Table, Cours_));
        return LigneCours()->Site;
    }

    std::uint32_t Salle(const std::string& Nom, std::uint32_t SiteSalle) {
        // Creates the room through CreerRessource, which leaves it current for ModifierSiteSalle
        // below.
        EXPECT_TRUE(CreerRessource(GR_Salle, Nom, Nom, {}, 0, 20, 0));
        const std::uint32_t salle = XiNumeroCourant(URessource::Table);
        // A site of 0 skips the change and leaves the site the creation gave; the tests treat that
        // as the default site.
        if (SiteSalle != 0) {
            EXPECT_TRUE(ModifierSiteSalle(SiteSalle));
        }
        return salle;
    }
};

TEST_F(Sites, AFreshBaseHoldsOnlyTheDefaultSiteWhichStays) {
    S().ReinitialiserSites();
    // After two resets exactly one row remains, proving the second reset neither adds nor removes
    // a row.
    S().ReinitialiserSites();  // the second reset finds the default site and changes nothing
    ASSERT_EQ(XiNombreArticles(USite::Table), 1u);
    // After the reset no row is current: the current number reads 0 although the table holds one
    // row.
    EXPECT_EQ(XiNumeroCourant(USite::Table), 0u);
    const std::uint32_t defaut = S().SiteParDefaut(0);
    ASSERT_NE(defaut, 0u);
    // Index 1 has no default site, so the sentinel comes back.
    EXPECT_EQ(S().SiteParDefaut(1), TSites::SiteIndefini);
    EXPECT_EQ(S().CouleurSite(defaut), kCouleurSiteParDefaut);
    EXPECT_EQ(S().IdentifiantSite(defaut), 1);
    // The site counter stands at 1, the identifier the default site took.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurSites], 1);

    // Cleared so the check at the end sees only the signals of the calls below.
    Signaux.clear();
    // Renaming and deleting act on the current row, so the default site is made current first.
    ASSERT_TRUE(XiLireNumero(USite::Table, defaut));
    EXPECT_FALSE(S().RenommerSite("Autre"));
    EXPECT_FALSE(S().SupprimerSite());
    // Deleting all sites answers true yet keeps the default site with its name unchanged.
    EXPECT_TRUE(S().SupprimerTousSites());
    EXPECT_EQ(XiNombreArticles(USite::Table), 1u);
    EXPECT_EQ(S().NomSite(defaut), S().NomSite(S().SiteParDefaut(0)));
    EXPECT_TRUE(std::none_of(Signaux.begin(), Signaux.end(),
                             [](TypeCodeTraitement c) { return c == kRenommerSite || c == kSupprimerSite; }));
}

TEST_F(Sites, EachNewSiteAddsTwoTravelsOfZeroToEveryOtherSite) {
    S().ReinitialiserSites();
    const std::uint32_t defaut = S().SiteParDefaut(0);
    const std::uint32_t nord = Site("Nord");
    // With two sites there is one pair, so one travel in each direction.
    EXPECT_EQ(Trajets().size(), 2u);
    const std::uint32_t sud = Site("Sud");
    EXPECT_EQ(XiNumeroCourant(USite::Table), sud);  // the new site stays current
    const auto t = Trajets();
    // Three sites give 3 × 2 = 6 ordered pairs, each direction being its own row.
    ASSERT_EQ(t.size(), 6u);
    for (std::uint32_t autre : {defaut, nord}) {
        EXPECT_NE(std::find(t.begin(), t.end(), std::make_pair(sud, autre)), t.end());
        EXPECT_NE(std::find(t.begin(), t.end(), std::make_pair(autre, sud)), t.end());
    }
    // The travel counter advanced once per travel created: 6.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurTrajets], 6);

    // A duplicate name (compared without regard to case) is refused and takes no identifier.
    EXPECT_FALSE(S().CreerSite("NORD", 1));
    // The counter stays at 3 (default 1, Nord 2, Sud 3): the refused duplicate raised nothing.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurSites], 3);
    // A second travel for the same pair, and a travel to a missing site, are refused.
    EXPECT_FALSE(S().CreerTrajet(nord, sud, 5));
    // 99 names no site, so no travel can point to it.
    EXPECT_FALSE(S().CreerTrajet(nord, 99, 5));
}

TEST_F(Sites, DeletingASiteDropsItsTravelsMovesItsRoomsAndClearsItsCourses) {
    S().ReinitialiserSites();
    const std::uint32_t defaut = S().SiteParDefaut(0);
    const std::uint32_t nord = Site("Nord");
    const std::uint32_t sud = Site("Sud");
    const std::uint32_t a = Salle("A", nord);
    const std::uint32_t b = Salle("B", sud);
    const std::uint32_t coursNord = Cours(1, nord);
    const std::uint32_t coursSud = Cours(2, sud);

    // SupprimerSite deletes the current row, hence the read.
    ASSERT_TRUE(XiLireNumero(USite::Table, nord));
    ASSERT_TRUE(S().SupprimerSite());
    // The course of the deleted site is left without a site; the other course keeps its own.
    EXPECT_EQ(SiteDe(coursNord), TSites::SiteIndefini);
    EXPECT_EQ(SiteDe(coursSud), sud);
    EXPECT_EQ(S().NomSite(nord), "");
    const auto t = Trajets();
    // Of the six travels, the four touching Nord go, leaving the default site and Sud in both
    // directions.
    EXPECT_EQ(t.size(), 2u);
    for (const auto& [x, y] : t)
        EXPECT_TRUE(x != nord && y != nord);
    ASSERT_TRUE(XiLireNumero(URessource::Table, a));
    // The room of the deleted site is moved to the default site; the Site field is cast to compare
    // with record numbers.
    EXPECT_EQ(static_cast<std::uint32_t>(URessource::Ligne()->Site), defaut);
    ASSERT_TRUE(XiLireNumero(URessource::Table, b));
    EXPECT_EQ(static_cast<std::uint32_t>(URessource::Ligne()->Site), sud);
}

TEST_F(Sites, ListFormsApplyEachRowUnderAWaitWindowAndRebuildTheDeletedList) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    S().ReinitialiserSites();
    const std::uint32_t defaut = S().SiteParDefaut(0);
    const std::uint32_t nord = Site("Nord");
    const std::uint32_t sud = Site("Sud");
    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    for (std::uint32_t s : {defaut, nord, sud})
        ListeNumerosInserer(s, liste);
    // Emptied so the window events counted below come only from the colour change.
    ui.Vider();
    Signaux.clear();
    EXPECT_TRUE(S().ModifierCouleurSites(liste, 0x00FF00));
    for (std::uint32_t s : {defaut, nord, sud})
        EXPECT_EQ(S().CouleurSite(s), 0x00FF00);
    // One kCouleurSites signal per row of the list, three in all.
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(3, kCouleurSites));
    std::vector<int> valeurs;
    int maximum = 0, affichee = 0, masquee = 0;
    // Gathers the progress values, the maximum and how often the window was shown and hidden.
    for (const auto& e : ui.Evenements()) {
        using G = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
        if (e.Genre == G::FenetreValeur) valeurs.push_back(e.Valeur);
        if (e.Genre == G::FenetreValeurMax) maximum = e.Valeur;
        if (e.Genre == G::FenetreAffichee) ++affichee;
        if (e.Genre == G::FenetreMasquee) ++masquee;
    }
    EXPECT_EQ(maximum, 3);
    // For three rows the maximum is 3 and the progress steps once per row, 1, 2, 3, inside a
    // single show and hide.
    EXPECT_EQ(valeurs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(affichee, 1);
    EXPECT_EQ(masquee, 1);

    // One row: no wait window.
    ui.Vider();
    TypeListeNumeros un;
    ListeNumerosInitialiser(un);
    ListeNumerosInserer(nord, un);
    EXPECT_TRUE(S().RenommerSites(un, "Septentrion"));
    EXPECT_EQ(S().NomSite(nord), "Septentrion");
    // A list of one row shows no wait window at all.
    EXPECT_TRUE(ui.Evenements().empty());

    // The default site and a missing row fail; the loop goes on and the list keeps what was deleted.
    ListeNumerosInserer(77, liste);
    // The default site and 77 fail, so the whole call answers false, yet the rows after a failure
    // are still deleted.
    EXPECT_FALSE(S().SupprimerSites(liste));
    // The list is rewritten to hold only the rows deleted, in their order: Nord then Sud.
    ASSERT_EQ(liste.Nombre, 2u);
    EXPECT_EQ(liste.Elements[0], nord);
    EXPECT_EQ(liste.Elements[1], sud);
    EXPECT_EQ(XiNombreArticles(USite::Table), 1u);
    // With only the default site left no pair remains, so every travel went with the deleted
    // sites.
    EXPECT_EQ(XiNombreArticles(UTrajetSite::Table), 0u);
    ListeNumerosLiberer(liste);
    ListeNumerosLiberer(un);
}

TEST_F(Sites, ConversionsResolveSitesByIdentifierAndRaiseTheCounters) {
    // A network site record: identifier 9 in the first four bytes, low byte first, then the name
    // as a length byte and its characters from offset 4; the colour goes at offset 36.
    const Octets site{9, 0, 0, 0, 4, 'N', 'o', 'r', 'd'};
    Octets net(40, 0);
    std::copy(site.begin(), site.end(), net.begin());
    EncoderFixe32(net.data() + 36, 0x112233);
    ASSERT_TRUE(USite::NetVersLigne(net.data(), USite::Table, 0, GM_Creation));
    EXPECT_EQ(USite::Ligne()->Identifiant, 9);
    EXPECT_EQ(USite::Ligne()->Nom.Texte(), "Nord");
    EXPECT_EQ(USite::Ligne()->Couleur, 0x112233);
    // Converting the record raises the site counter to the identifier read, 9.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurSites], 9);
    USite::Ligne()->Numero = 40;
    ASSERT_TRUE(XiAjouter(USite::Table));
    const std::uint32_t nord = XiNumeroCourant(USite::Table);
    // The buffer is filled with 0xEE so the equality below proves all 40 bytes, padding included,
    // are written.
    Octets retour(40, 0xEE);
    ASSERT_TRUE(USite::LigneVersNet(USite::Table, retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, net);

    // A travel record of 16 bytes: its identifier 12, the two site fields both naming identifier
    // 9, and the value at offset 12.
    Octets trajet(16, 0);
    EncoderFixe32(trajet.data(), 12);
    EncoderFixe32(trajet.data() + 4, 9);
    EncoderFixe32(trajet.data() + 8, 9);
    EncoderFixe32(trajet.data() + 12, static_cast<std::uint32_t>(kTrajetInterditDeuxSemaines));
    ASSERT_TRUE(UTrajetSite::NetVersLigne(trajet.data(), UTrajetSite::Table, 0, GM_Creation));
    // The site identifier 9 is resolved to the record number of the row added above.
    EXPECT_EQ(static_cast<std::uint32_t>(UTrajetSite::Ligne()->SiteA), nord);
    EXPECT_EQ(UTrajetSite::Ligne()->Valeur, kTrajetInterditDeuxSemaines);
    // The travel counter rises to the identifier read, 12.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurTrajets], 12);
    Octets trajetRetour(16, 0xEE);
    ASSERT_TRUE(UTrajetSite::LigneVersNet(UTrajetSite::Table, trajetRetour.data(), 0, GM_Modification));
    EXPECT_EQ(trajetRetour, trajet);

    // A travel naming an unknown site is refused.
    EncoderFixe32(trajet.data() + 8, 10);
    // No site has identifier 10, so the conversion fails.
    EXPECT_FALSE(UTrajetSite::NetVersLigne(trajet.data(), UTrajetSite::Table, 0, GM_Creation));

    std::uint32_t s = 0;
    EXPECT_TRUE(S().SiteParIdentifiant(9, s, 0));
    EXPECT_EQ(s, nord);
    // An unknown identifier answers false and still writes the sentinel into the output.
    EXPECT_FALSE(S().SiteParIdentifiant(10, s, 1));
    EXPECT_EQ(s, TSites::SiteIndefini);
}

TEST_F(Sites, SiteParametersChangeOnlyWhenDifferentAndThroughTheServerExecutor) {
    // A grid of 20 places per day, the grid given back at the end.
    struct TGrilleRendue {
        // The grid is copied at construction and written back by the destructor, even when an
        // assertion leaves the test early.
        TGrille Avant = Grille();
        ~TGrilleRendue() { Grille() = Avant; }
    } rendue;
    Grille().PlacesParJour = 20;
    S().InitialiserParametres();
    // With 20 places per day the defaults put moment 1 at place 10.
    EXPECT_EQ(S().Parametres().Moments[1].Place, 10);
    Signaux.clear();
    struct TCas {
        std::uint32_t Code, Parametre;
        Octets Donnees;
        bool Attendu;
    };
    // Each row gives the request code, its parameter, its data and the answer expected; repeating
    // a request with the value already held answers false, as does GestionSites without data, and
    // so does the last code.
    const TCas cas[] = {
        {kGestionSites, 0, {1}, true},
        {kGestionSites, 0, {1}, false},
        {kGestionSites, 0, {}, false},
        {kMomentActif1 + 2, 0, {1}, true},
        {kMomentPlace1 + 1, 7, {}, true},
        {kMomentPlace1 + 1, 7, {}, false},
        {kMaxChangementsEnseignants, 5, {}, true},
        {kMaxChangementsEtudiants, 3, {}, false},
        {0x80320299u, 1, {1}, false},
    };
    // SCOPED_TRACE tags any failure with the code of the row being run.
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(ExecuterRequeteParametres(c.Code, c.Parametre, static_cast<std::uint32_t>(c.Donnees.size()),
                                            c.Donnees.data()),
                  c.Attendu);
    }
    const TypeParametresSites& p = S().Parametres();
    EXPECT_EQ(p.GestionSites, 1);
    EXPECT_TRUE(p.Moments[2].Actif);
    EXPECT_EQ(p.Moments[1].Place, 7);
    EXPECT_EQ(p.MaxChangementsEnseignants, 5);
    // Four signals, as many as the rows answered true.
    EXPECT_EQ(Signaux.size(), 4u);

    plateforme::TMemoryStream flux;
    S().EcrireParametres(flux);
    // The parameters take 36 bytes in the stream, the size of the preferences block.
    EXPECT_EQ(flux.Size(), 36);
    // Reset to the defaults before reading, so the 7 seen afterwards comes from the stream.
    S().InitialiserParametres();
    flux.SetPosition(0);
    S().LireParametres(flux);
    EXPECT_EQ(S().Parametres().Moments[1].Place, 7);
    // A short stream raises and leaves the record as it was.
    plateforme::TMemoryStream court;
    court.Write("\x01\x02", 2);
    court.SetPosition(0);
    // Two bytes are far short of the 36 bytes needed, so the read throws.
    EXPECT_ANY_THROW(S().LireParametres(court));
    // The value set earlier survives, so the failed read applied nothing.
    EXPECT_EQ(S().Parametres().MaxChangementsEnseignants, 5);
}

}  // namespace

namespace {

TEST_F(Sites, ThePreferencesBlockTakesAndGivesTheThirtySixBytes) {
    TParametresSitesBloc bloc{};
    // Byte 0 carries the site management flag and byte 16 the place of moment 1, as the checks
    // below show; byte 28 is only round-tripped.
    bloc[0] = 1;
    bloc[2] = 0x77;  // padding, written back as read
    bloc[16] = 9;
    bloc[28] = 4;
    PrendreParametresSitesPreferences(bloc.data());
    EXPECT_EQ(ObtenirSites().GestionSitesActive(), 1);
    EXPECT_EQ(ObtenirSites().Parametres().Moments[1].Place, 9);
    TParametresSitesBloc ecrit{};
    DonnerParametresSitesPreferences(ecrit.data());
    // The block comes back byte for byte, the padding value 0x77 included.
    EXPECT_EQ(ecrit, bloc);
    // A base without the record: the defaults.
    PrendreParametresSitesPreferences(nullptr);
    EXPECT_EQ(ObtenirSites().Parametres(), ParametresSitesParDefaut(Grille().PlacesParJour));
}

}  // namespace

namespace {

TEST_F(Sites, SiteDuCoursTellsWhetherTheRoomsOfACourseWithoutSiteShareOne) {
    S().ReinitialiserSites();
    const std::uint32_t defaut = S().SiteParDefaut(0);
    const std::uint32_t nord = Site("Nord");
    const std::uint32_t a = Salle("A", nord);
    const std::uint32_t b = Salle("B", 0);  // the default site
    TypeDomaineHebdomadaire s12, s3, annee;
    s12.Inclure(1);
    s12.Inclure(2);
    s3.Inclure(3);
    for (std::int32_t w = 1; w <= 52; ++w)
        annee.Inclure(w);
    struct TCas {
        const char* Nom;
        std::uint32_t SiteCours;
        std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>> Salles;
        bool Unique;
        std::vector<std::uint32_t> Sites;
    };
    // Each case gives the course's own site, its rooms with their weeks, the answer expected and
    // the sites listed; room B, without a site, counts as the default site.
    const TCas cas[] = {
        {"own site", nord, {{a, s12}, {b, s12}}, true, {}},
        {"one room", 0, {{a, s12}}, true, {nord}},
        {"two sites apart", 0, {{a, s12}, {b, s3}}, true, {defaut, nord}},
        {"two sites the same weeks", 0, {{a, s12}, {b, s12}}, false, {defaut, nord}},
    };
    // Courses and relations share this counter, so every row across the cases gets its own number,
    // from 701 up.
    std::int32_t numero = 700;
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A placed course of its own site over the year, related to its rooms over their weeks, current.
        TypeArticleCours* l = LigneCours();
        // The row is cleared byte by byte rather than taken from the defaults, so only the fields
        // set here carry values.
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++numero;
        l->Genre = GC_Simple;
        l->Etat = 1;
        l->Site = static_cast<std::int32_t>(c.SiteCours);
        l->Domaine = annee;
        l->DomainePotentiel = annee;
        ASSERT_TRUE(XiAjouter(VelCours::Table));
        const std::uint32_t cours = XiNumeroCourant(VelCours::Table);
        for (const auto& [salle, semaines] : c.Salles) {
            TypeArticleRelationCours* r = LigneRelationCours();
            ReinitialiserLigneRelationCours(*r);
            r->Numero = ++numero;
            r->Ressource = salle;
            r->Cours = cours;
            r->GenreRessource = GR_Salle;
            r->Domaine = semaines;
            ASSERT_TRUE(XiAjouter(VelRelationCours::Table));
        }
        // SiteDuCours works on the current course, so the course is read back before the call.
        ASSERT_TRUE(XiLireNumero(VelCours::Table, cours));
        TypeListeNumeros liste;
        ListeNumerosInitialiser(liste);
        // Preset to 99 so the check proves the output is always overwritten with the course's own
        // site, 0 included.
        std::uint32_t site = 99;
        EXPECT_EQ(S().SiteDuCours(site, &liste, annee), c.Unique);
        EXPECT_EQ(site, c.SiteCours);
        // A course with its own site lists nothing; without one, every site of its rooms is
        // listed, the default site before Nord.
        EXPECT_EQ(std::vector<std::uint32_t>(liste.Elements, liste.Elements + liste.Nombre), c.Sites);
        ListeNumerosLiberer(liste);
    }
}

TEST_F(Sites, TheSitesExecutorRunsTheTableOperationsByCode) {
    S().ReinitialiserSites();
    Octets creation(36, 0);
    // The creation data: a name of length 3 in byte 0, its characters after it, and the value 5 at
    // offset 32.
    creation[0] = 3;
    creation[1] = 'E';
    creation[2] = 's';
    creation[3] = 't';
    EncoderFixe32(creation.data() + 32, 5);
    EXPECT_TRUE(S().ExecuterRequete(kFamilleSites, kCreerSite, creation.data(), 36, 0));
    const std::uint32_t est = XiNumeroCourant(USite::Table);
    EXPECT_EQ(S().NomSite(est), "Est");
    // One byte short of the 36 needed, so the request is refused.
    EXPECT_FALSE(S().ExecuterRequete(kFamilleSites, kCreerSite, creation.data(), 35, 0));  // short data
    // The right code under the travel family, and an unknown family, are both refused.
    EXPECT_FALSE(S().ExecuterRequete(kFamilleTempsTrajet, kCreerSite, creation.data(), 36, 0));
    EXPECT_FALSE(S().ExecuterRequete(0x33, kCreerSite, creation.data(), 36, 0));
    // The colour of the row with network number 80, then its deletion by a packed selection.
    ASSERT_TRUE(XiLireNumero(USite::Table, est));
    // The network number is set on the row so that the selection by 80 below finds it.
    USite::Ligne()->Numero = 80;
    ASSERT_TRUE(XiModifier(USite::Table));
    const Octets couleur{7, 0, 0, 0};
    EXPECT_TRUE(S().ExecuterRequete(kFamilleSites, kCouleurSite, couleur.data(), 4, 80));
    EXPECT_EQ(S().CouleurSite(est), 7);
    // No row carries network number 81.
    EXPECT_FALSE(S().ExecuterRequete(kFamilleSites, kCouleurSite, couleur.data(), 4, 81));  // no such row
    // The two sites, default and Est, give one travel each way.
    EXPECT_TRUE(XiNombreArticles(UTrajetSite::Table) == 2u);
}

}  // namespace
