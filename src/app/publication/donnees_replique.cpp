#include "app/publication/donnees_replique.h"

#include "dataengines/xi/xi.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"

namespace {

struct TVisite {
    const std::function<bool(const TypeArticleRessource&)>* Test;
    std::uint32_t Trouve = 0;
};

std::uint8_t Tester(void* Donnee) {
    auto* v = static_cast<TVisite*>(Donnee);
    if (URessource::Ligne()->Publie == 0 || !(*v->Test)(*URessource::Ligne())) return 0;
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
    if (l.Publie == 0) return 0;
    (*static_cast<TExport*>(Donnee)->F)(
        {l.Code.Texte(), l.Nom.Texte(), l.Prenom.Texte(), l.Identifiant.Texte()});
    return 0;
}

// A students' walk method calling Routine (Donnee).
template <std::uint8_t (*Routine)(void*)>
TMethode Methode(void* Donnee) {
    TMethode m;
    m.Objet = Donnee;
    m.Code = [](void* objet, void*) -> std::intptr_t { return Routine(objet); };
    return m;
}

struct TVisiteEleve {
    const std::function<bool(const TypeArticleEleve&)>* Test;
    std::uint32_t Trouve = 0;
};

std::uint8_t TesterEleve(void* Donnee) {
    auto* v = static_cast<TVisiteEleve*>(Donnee);
    if (UEleve::Ligne()->IndicateurEleve3 == 0 || !(*v->Test)(*UEleve::Ligne())) return 0;
    v->Trouve = XiNumeroCourant(UEleve::Table);
    return 1;
}

std::optional<std::int32_t> ChercherEleve(const std::function<bool(const TypeArticleEleve&)>& Test) {
    if (UEleve::Table == nullptr) return std::nullopt;
    TVisiteEleve visite{&Test};
    if (!::ParcourirEleves(kCleEleveNomPrenom, Methode<TesterEleve>(&visite), nullptr)) return std::nullopt;
    return static_cast<std::int32_t>(visite.Trouve);
}

struct TExportEleve {
    const std::function<void(const TLigneExportEleve&)>* F;
};

std::uint8_t ExporterEleve(void* Donnee) {
    const TypeArticleEleve& l = *UEleve::Ligne();
    if (l.IndicateurEleve3 == 0) return 0;
    (*static_cast<TExportEleve*>(Donnee)->F)(
        {l.Nom.Texte(), l.Prenom.Texte(), DateNaissanceEleveCourant(), l.IdentifiantTexte.Texte()});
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

std::optional<std::int32_t> TDonneesPubliees::EleveParNom(const std::string& Nom) {
    return ChercherEleve([&](const TypeArticleEleve& l) { return l.Nom.Texte() == Nom; });
}

std::optional<std::int32_t> TDonneesPubliees::EleveParIdentifiant(const std::string& Id) {
    return ChercherEleve([&](const TypeArticleEleve& l) { return l.IdentifiantTexte.Texte() == Id; });
}

void TDonneesPubliees::ParcourirEleves(const std::function<void(const TLigneExportEleve&)>& F) {
    if (UEleve::Table == nullptr) return;
    TExportEleve e{&F};
    ::ParcourirEleves(kCleEleveNomPrenomNaissance, Methode<ExporterEleve>(&e), nullptr);
}

bool TDonneesPubliees::ParcourirElevesDiplome(const std::string& IdentifiantDiplome,
                                              const std::function<void(const TLigneExportEleve&)>& F) {
    if (UEleve::Table == nullptr || URelationEleve::Table == nullptr) return false;
    const auto diplome = RessourceParIdentifiant(GR_Diplome, IdentifiantDiplome);
    if (!diplome) return false;
    TExportEleve e{&F};
    ParcourirElevesRessource(GR_Diplome, static_cast<std::uint32_t>(*diplome), ExporterEleve, &e);
    return true;
}

bool TSourceRessourcesReplique::LireEnseignant(std::int32_t NumeroRessource, std::string& MotDePasse,
                                               std::int32_t& NumeroIdent) {
    if (NumeroRessource <= 0) return false;
    const TypeArticleRessource* r = URessource::Lecteur().Ligne(static_cast<std::uint32_t>(NumeroRessource));
    if (r == nullptr || r->Genre != GR_Enseignant) return false;
    MotDePasse = r->MotDePasse.Texte();
    NumeroIdent = static_cast<std::int32_t>(r->NumeroExterne);
    return true;
}
