// The sample base read from its whole-base stream, through the replica sources of the web server: each
// space's parameters against reviewed golden files
// (golden/espace_<n>.xml: the document as the server saves it, ISO-8859-1). With TV_REECRIRE_GOLDEN set in
// the environment the files are written instead of compared, for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/codec/horloge.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/verrou_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/echantillon_test.h"
#include "timetable/global/fiche_globales.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/spacesettings/sources_replique.h"
#include "webserver/xml/xml_donnees.h"

namespace {

std::string Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(EchantillonPublication, EachSpacesParametersEqualTheirGoldenFile) {
    essai_reference::TModuleFrancais francais;  // translated texts go out in French
    ASSERT_TRUE(francais.Installe);
    InstallerTablePublication();
    TVelNetBase base;
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_publication"));
    ASSERT_TRUE(TablePublicationExiste());
    ASSERT_GT(XiNombreArticles(TableXiPublication()), 0u);
    SourcesPublication().MotCleEspace = [](std::int32_t e) {
        return std::string(e == 0 ? "enseignant" : e == 1 ? "etudiant" : "invite");
    };

    const std::filesystem::path golden = std::filesystem::path(TV_SOURCES_PUBLICATION) / "golden";
    const bool reecrire = std::getenv("TV_REECRIRE_GOLDEN") != nullptr;
    for (std::int32_t espace : {0, 1, 2, 3, 4}) {
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionParametres");
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerParametresEspace(TVueReplique{}, racine, espace);
        ComposerParametresGeneraux(TVueReplique{}, racine, espace);
        const std::string obtenu = TXmlDonnees::EnregistrerDansChaine(doc);
        const auto fichier = golden / ("espace_" + std::to_string(espace) + ".xml");
        if (reecrire) {
            std::ofstream(fichier, std::ios::binary) << obtenu;
            continue;
        }
        EXPECT_EQ(obtenu, Lire(fichier)) << fichier;
    }

    SourcesPublication() = {};
    DefinirNetBaseZero(nullptr);
    RoutinesTables() = {};
}

// The closed period of the general parameters is the base's passed weeks, which the global data module's
// weekly update brings up to date: on the Wednesday of week 5 of the sample's year, weeks 1 to 4 are
// closed (the sample carries none). The change is local here (no server).
TEST(EchantillonPublication, TheWeeklyUpdateClosesThePassedWeeksOfTheGeneralParameters) {
    InstallerTablePublication();
    TVelNetBase base;
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_cloture"));
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal{std::in_place, true};
    const TDateHeure mercrediSemaine5 = ParametresBase().PremiereDate + 4 * 7 + 2 + 0.5;
    DefinirHorlogeDateHeure([mercrediSemaine5] { return mercrediSemaine5; });

    const auto periode = [] {
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionParametres");
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerParametresGeneraux(TVueReplique{}, racine, 0);
        return std::string(racine.child("ParametreGeneral").child("PeriodeCloturee").child_value());
    };
    EXPECT_EQ(periode(), std::string(52, '0'));
    {
        TFicheGlobales globales;
        globales.TimerClotureAutoTimer();
    }
    EXPECT_EQ(periode(), std::string(4, '1') + std::string(48, '0'));

    DefinirHorlogeDateHeure(nullptr);
    ClientLocal.reset();
    SourcesPublication() = {};
    DefinirNetBaseZero(nullptr);
    RoutinesTables() = {};
}

}  // namespace
