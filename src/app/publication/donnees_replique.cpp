#include "app/publication/donnees_replique.h"

#include "dataengines/xi/xi.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"

namespace {

struct TVisite {
    const std::function<bool(const TypeArticleRessource&)>* Test;
    std::uint32_t Trouve = 0;
};

std::uint8_t Tester(void* Donnee) {
    auto* v = static_cast<TVisite*>(Donnee);
    if (!(*v->Test)(*URessource::Ligne())) return 0;
    v->Trouve = XiNumeroCourant(URessource::Table);
    return 1;
}

std::optional<std::int32_t> Chercher(std::uint8_t Genre,
                                     const std::function<bool(const TypeArticleRessource&)>& Test) {
    TVisite visite{&Test};
    if (ParcourirRessourcesGenreParNom(Genre, Tester, &visite) == 0) return std::nullopt;
    return static_cast<std::int32_t>(visite.Trouve);
}

struct TExport {
    const std::function<void(const TLigneExportRessource&)>* F;
};

std::uint8_t Exporter(void* Donnee) {
    const TypeArticleRessource& l = *URessource::Ligne();
    (*static_cast<TExport*>(Donnee)->F)(
        {l.Code.Texte(), l.Nom.Texte(), l.Prenom.Texte(), l.Identifiant.Texte()});
    return 0;
}

}  // namespace

void TDonneesPubliees::SauverCurseursTables() {
    ::SauverCurseursTables();
}

void TDonneesPubliees::RestaurerCurseursTables() {
    ::RestaurerCurseursTables();
}

std::optional<std::int32_t> TDonneesPubliees::RessourceParNom(std::uint8_t Genre, const std::string& Nom) {
    return Chercher(Genre, [&](const TypeArticleRessource& l) { return l.Nom.Texte() == Nom; });
}

std::optional<std::int32_t> TDonneesPubliees::RessourceParIdentifiant(std::uint8_t Genre,
                                                                      const std::string& Id) {
    return Chercher(Genre, [&](const TypeArticleRessource& l) { return l.Identifiant.Texte() == Id; });
}

void TDonneesPubliees::ParcourirRessourcesGenreParNom(
    std::uint8_t Genre, const std::function<void(const TLigneExportRessource&)>& F) {
    TExport e{&F};
    ::ParcourirRessourcesGenreParNom(Genre, Exporter, &e);
}

bool TSourceRessourcesReplique::LireEnseignant(std::int32_t NumeroRessource, std::string& MotDePasse,
                                               std::int32_t& NumeroIdent) {
    if (NumeroRessource <= 0 || URessource::Table == nullptr) return false;
    SauverRessourceCourante();
    bool trouve = XiLireNumero(URessource::Table, static_cast<std::uint32_t>(NumeroRessource)) &&
                  URessource::Ligne()->Genre == GR_Enseignant;
    if (trouve) {
        MotDePasseRessource(false, MotDePasse);
        NumeroIdent = static_cast<std::int32_t>(URessource::Ligne()->NumeroExterne);
    }
    RestaurerRessourceCourante();
    return trouve;
}
