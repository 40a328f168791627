/*
 * Answers the HTTP data module's and the sessions' questions about the replica's resources and
 * students by walking sorted record numbers through table readers. Every lookup and walk skips
 * rows the reader does not give and rows not published (Publie for resources, IndicateurEleve3 for
 * students). The anonymous helpers hold the shared walks: Chercher and ChercherEleve return the
 * first accepted record number, ExporterEleves turns a list of student numbers into export lines.
 * Record numbers go out as int32 and come back checked for being positive before use.
 */
#include "app/publication/donnees_replique.h"

#include <vector>

#include "timetable/base/vel_ouver.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"

namespace {

// The first published resource of kind Genre, in name order, that Test accepts.
std::optional<std::int32_t> Chercher(std::uint8_t Genre,
                                     const std::function<bool(const TypeArticleRessource&)>& Test) {
    // One reader serves the whole walk instead of one per row.
    const auto lecteur = URessource::Lecteur();
    for (const std::uint32_t n : RessourcesGenreParNom(Genre)) {
        const TypeArticleRessource* l = lecteur.Ligne(n);
        // The published test comes before Test, so a matching unpublished row is skipped and the
        // walk goes on to the next name.
        if (l != nullptr && l->Publie != 0 && Test(*l)) return static_cast<std::int32_t>(n);
    }
    return std::nullopt;
}

// The first published student, in the order of surname and first name, that Test accepts.
std::optional<std::int32_t> ChercherEleve(const std::function<bool(const TypeArticleEleve&)>& Test) {
    const auto lecteur = UEleve::Lecteur();
    for (const std::uint32_t n : ElevesParCle(kCleEleveNomPrenom)) {
        const TypeArticleEleve* l = lecteur.Ligne(n);
        // For students, IndicateurEleve3 plays the part of the published flag.
        if (l != nullptr && l->IndicateurEleve3 != 0 && Test(*l)) return static_cast<std::int32_t>(n);
    }
    return std::nullopt;
}

// Calls F with the export line of every published student among Eleves (record numbers), in their order.
void ExporterEleves(const std::vector<std::uint32_t>& Eleves,
                    const std::function<void(const TLigneExportEleve&)>& F) {
    const auto lecteur = UEleve::Lecteur();
    // The order is the caller's: the key order for ParcourirEleves, the enrolment list for a
    // diploma.
    for (const std::uint32_t n : Eleves) {
        const TypeArticleEleve* l = lecteur.Ligne(n);
        if (l != nullptr && l->IndicateurEleve3 != 0)
            F({l->Nom.Texte(), l->Prenom.Texte(), DateNaissanceEleve(*l), l->IdentifiantTexte.Texte()});
    }
}

}  // namespace

void TDonneesPubliees::SauverCurseursTables() {
    ::SauverCurseursTables();
}

void TDonneesPubliees::RestaurerCurseursTables() {
    ::RestaurerCurseursTables();
}

std::optional<std::int32_t> TDonneesPubliees::RessourceParNom(std::uint8_t Genre, const std::string& Nom) {
    // The comparison is exact, case and spaces included; the first match in name order wins over
    // later duplicates.
    return Chercher(Genre, [&](const TypeArticleRessource& l) { return l.Nom.Texte() == Nom; });
}

std::optional<std::int32_t> TDonneesPubliees::RessourceParIdentifiant(std::uint8_t Genre,
                                                                      const std::string& Id) {
    return Chercher(Genre, [&](const TypeArticleRessource& l) { return l.Identifiant.Texte() == Id; });
}

void TDonneesPubliees::ParcourirRessourcesGenreParNom(
    std::uint8_t Genre, const std::function<void(const TLigneExportRessource&)>& F) {
    const auto lecteur = URessource::Lecteur();
    // Same walk as Chercher, but every published row is given rather than the first.
    for (const std::uint32_t n : RessourcesGenreParNom(Genre)) {
        const TypeArticleRessource* l = lecteur.Ligne(n);
        if (l != nullptr && l->Publie != 0)
            F({l->Code.Texte(), l->Nom.Texte(), l->Prenom.Texte(), l->Identifiant.Texte()});
    }
}

std::optional<std::int32_t> TDonneesPubliees::EleveParNom(const std::string& Nom) {
    return ChercherEleve([&](const TypeArticleEleve& l) { return l.Nom.Texte() == Nom; });
}

std::optional<std::int32_t> TDonneesPubliees::EleveParIdentifiant(const std::string& Id) {
    return ChercherEleve([&](const TypeArticleEleve& l) { return l.IdentifiantTexte.Texte() == Id; });
}

std::string TDonneesPubliees::NomRessourcePubliee(std::int32_t Numero) {
    // Checked before the cast, since -1 cast to uint32 would become 4294967295 and be read as a
    // record number.
    if (Numero <= 0) return {};
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(static_cast<std::uint32_t>(Numero));
    return l != nullptr && l->Publie != 0 ? l->Nom.Texte() : std::string();
}

std::string TDonneesPubliees::NomElevePublie(std::int32_t Numero) {
    if (Numero <= 0) return {};
    const TypeArticleEleve* l = UEleve::Lecteur().Ligne(static_cast<std::uint32_t>(Numero));
    if (l == nullptr || l->IndicateurEleve3 == 0) return {};
    std::string nom = l->Nom.Texte();
    const std::string prenom = l->Prenom.Texte();
    // "DUPONT" with first name "Marie" gives "DUPONT Marie"; with no first name, just "DUPONT",
    // with no trailing space.
    if (!prenom.empty()) nom += " " + prenom;
    return nom;
}

void TDonneesPubliees::ParcourirEleves(const std::function<void(const TLigneExportEleve&)>& F) {
    ExporterEleves(ElevesParCle(kCleEleveNomPrenomNaissance), F);
}

bool TDonneesPubliees::ParcourirElevesDiplome(const std::string& IdentifiantDiplome,
                                              const std::function<void(const TLigneExportEleve&)>& F) {
    // Without either table there is nothing to look up, so False comes back with no call to F.
    if (UEleve::Table == nullptr || URelationEleve::Table == nullptr) return false;
    // The diploma is found through the published lookup, so an unpublished diploma gives False; a
    // found diploma with no students gives True and no call.
    const auto diplome = RessourceParIdentifiant(GR_Diplome, IdentifiantDiplome);
    if (!diplome) return false;
    ExporterEleves(ElevesRessource(GR_Diplome, static_cast<std::uint32_t>(*diplome)), F);
    return true;
}

bool TSourceRessourcesReplique::LireEnseignant(std::int32_t NumeroRessource, std::string& MotDePasse,
                                               std::int32_t& NumeroIdent) {
    // On any False the outputs keep whatever the caller had in them.
    if (NumeroRessource <= 0) return false;
    const TypeArticleRessource* r = URessource::Lecteur().Ligne(static_cast<std::uint32_t>(NumeroRessource));
    // Only teachers are answered; a row of another kind at that number gives False.
    if (r == nullptr || r->Genre != GR_Enseignant) return false;
    MotDePasse = r->MotDePasse.Texte();
    NumeroIdent = static_cast<std::int32_t>(r->NumeroExterne);
    return true;
}
