/*
 * Holds the fixed tables that describe a user profile's rights and answers lookups on them. Groups
 * come in consultation and modification kinds; each element carries a right number and the index
 * of the group it belongs to in kGroupes. The category lists give the row each category takes in
 * either kind. LigneCategorie and GroupeCategorie map a category to a row or group index by linear
 * search, returning -1 when there is none, and two text helpers split a delay label and read a
 * delay typed in minutes.
 */
#include "app/admin/droits/droits_profil.h"

#include <charconv>
#include <iterator>

namespace {

using C = TCategorieDroits;

// Consultation groups first (0..4), then the modification groups (5..11).
constexpr TGroupeDroits kGroupes[] = {
    {"GBAutorisationMatiere", "VelConstAutorisationsMatieres", C::Matieres, true},
    {"GBAutorisationProf", "VelConstAutorisationsEnseignants", C::Enseignants, true},
    {"GBAutorisationDiplome", "VelConstAutorisationDiplomes", C::Diplomes, true},
    {"GBAutorisationSalle", "VelConstAutorisationsSalles", C::Salles, true},
    {"GBAutorisationCours", "VelConstAutorisationsCours", C::Cours, true},
    {"GBAutorisationGeneraliteModif", "VelConstAutorisationsGeneral", C::Generalites, false},
    {"GBAutorisationMatiereModif", "VelConstAutorisationsMatiereModif", C::Matieres, false},
    {"GBAutorisationProfModif", "VelConstAutorisationsProfModif", C::Enseignants, false},
    {"GBAutorisationDiplomeModif", "VelConstAutorisationsDiplomeModif", C::Diplomes, false},
    {"GBAutorisationSalleModif", "VelConstAutorisationsSalles", C::Salles, false},
    {"GBAutorisationCoursModif", "VelConstAutorisationsCoursModif", C::Cours, false},
    {"GBAutorisationCursusModif", "VelConstAutorisationsCursusModif", C::Cursus, false},
};

// Shared by the rooms group (9) and the courses group (10), so both show the same heading and the
// same note.
constexpr const char* kLabelGestionSalles = "EcrListeProfilsUtilisateurGestionSallesCours";
constexpr const char* kNoteGestionSalles = "EcrListeProfilsUtilisateurExplication";

// The last field indexes kGroupes and must stay within 0..11. One right number can appear in
// several groups: 8 is in groups 0 and 6, and 2, 3 and 4 are in groups 9 and 10. Rows whose second
// field is negative carry no right number: the Label rows use -1 and the explanation rows use -2.
constexpr TElementDroits kElements[] = {
    // Consultation.
    {"SBAutorisationMatiere1", 8, "VelConstConsulterLesServicesDesMatieres", 0},
    {"SBConsulterEnseignant1", 5, "VelConstConsulterLesEnseignants", 1},
    {"SBConsulterOccEnseignant1", 6, "VelConstAcc\xe8" "derALeurOccupation", 1},
    {"SBAutorisationProf1", 9, "VelConstConsulterLesServicesDesEnseignants", 1},
    {"SBAutorisationDiplome1", 10, "VelConstConsulterLesServicesDesDipl\xf4mes", 2},
    {"SBAutorisationSalle1", 11, "VelConstConsulterLesServicesDesSalles", 3},
    {"SBVisualisationReservationSalle", 36, "VelConstVisualiserLaR\xe9servationDesSalles", 3},
    {"SBConsulterCours1", 7, "VelConstConsulterLesCours", 4},
    // General.
    {"SBActiverUsageExclusif1", 0, "VelConstActiverUsageExclusif", 5},
    {"SBPlacementAutomatique1", 33, "VelConstLancerPlacementAuto", 5},
    {"SBRepartirSalles1", 34, "EcrListeProfilsUtilisateursRepartirSalles", 5},
    {"SBActiverServiceWeb1", 35, "VelConstActiverServiceWeb", 5},
    {"SBActiverEnvoiMails1", 37, "EcrListeProfilsUtilisateursEnvoiMails", 5},
    // Subjects.
    {"SBServiceMatiere1", 8, "VelConstConsulterServicesMatieres", 6},
    {"SBCreerMatiere1", 12, "VelConstCreerDesMatieres", 6},
    {"SBSupprimerMatiere1", 13, "VelConstSupprimerDesMatieres", 6},
    {"SBModifierMatiere1", 14, "VelConstModifierDesMatieres", 6},
    // Teachers.
    {"SBServiceProf1", 9, "VelConstConsulterServicesenseignants", 7},
    {"SBCreerProf1", 15, "VelConstCreerDesEnseignants", 7},
    {"SBSupprimerProf1", 16, "VelConstSupprimerDesEnseignants", 7},
    {"SBModifierProf1", 17, "VelConstModifierDesEnseignants", 7},
    // Diplomas, TD and options, students.
    {"SBServiceDiplome1", 10, "VelConstConsulterServicesDesDiplomes", 8},
    {"LabelDiplomes", -1, "VelConstDiplomes2", 8},
    {"SBCreerDiplome1", 18, "VelConstCreerDesDiplomes", 8},
    {"SBSupprimerDiplome1", 19, "VelConstSupprimerDesDiplomes", 8},
    {"SBModifierDiplome1", 20, "VelConstModifierDesDiplomes", 8},
    {"LabelTDEtOptions", -1, "VelConstTDEtOptions", 8},
    {"SBCreerTD1", 21, "VelConstCreerDesTDEtOptions", 8},
    {"SBSupprimerTD1", 22, "VelConstSupprimerDesTDEtOptions", 8},
    {"SBModifierTD1", 23, "VelConstModifierDesTD", 8},
    {"LabelEtudiants", -1, "EcrLstSelectionEleves", 8},
    {"SBCreerEleve1", 24, "VelConstCreerDesEtudiants", 8},
    {"SBSupprimerEleve1", 25, "VelConstSupprimerDesEtudiants", 8},
    {"SBModifierEleve1", 26, "VelConstModifierDesEtudiants", 8},
    // Rooms.
    {"SBAutorisationSalleModif1", 11, "VelConstConsulterLesServicesDesSalles", 9},
    {"SBCreerSalle1", 27, "VelconstCreerDesSalles", 9},
    {"SBSupprimerSalle1", 28, "VelConstSupprimerDesSalles", 9},
    {"SBModifierSalle1", 29, "VelConstModifierDesSalles", 9},
    {"LabelGestionSalles", -1, kLabelGestionSalles, 9},
    {"SBReserversalleModif1", 2, "VelConstReserverDesSallesEnCreantDesCours", 9},
    {"SBRechercheSalleModif1", 3, "VelConstRechercherDesSallesPourLesCoursExistants", 9},
    {"SBGestionSalleModif1", 4, "VelConstG\xe9rerLesSallesPourLesCoursProt\xe9g\xe9s", 9},
    {"LabelExplicationSalles", -2, kNoteGestionSalles, 9},
    // Courses.
    {"SBCreerCours1", 30, "VelConstCr\xe9" "erDesCours", 10},
    {"SBSupprimerCours1", 31, "VelConstSupprimerDesCours", 10},
    {"SBModifierCours1", 32, "VelConstModifierDesCours", 10},
    {"LabelGestionSallesCours", -1, kLabelGestionSalles, 10},
    {"SBReserverSalleCoursModif1", 2, "VelConstReserverDesSallesEnCreantDesCours", 10},
    {"SBRechercheSalleCoursModif1", 3, "VelConstRechercherDesSallesPourLesCoursExistants", 10},
    {"SBGestionSalleCoursModif1", 4, "VelConstG\xe9rerLesSallesPourLesCoursProt\xe9g\xe9s", 10},
    {"LabelExplicationCours", -2, kNoteGestionSalles, 10},
    // Curricula.
    {"SBCreerCursus1", 38, "VelConstCr\xe9" "erDesCursusModules", 11},
    {"SBSupprimerCursus1", 39, "VelConstSupprimerDesCursusModules", 11},
    {"SBModifierCursus1", 40, "VelConstModifierDesCursusModules", 11},
};

// The order sets the row index returned by LigneCategorie(false, ...). For example, Salles is row
// 4.
constexpr TLigneCategorie kCategoriesModification[] = {
    {C::Generalites, "VelConstGeneralites"},
    {C::Matieres, "VelConstMati\xe8res2"},
    {C::Enseignants, "VelConstEnseignants1"},
    {C::Diplomes, "VelConstDiplomesparties\xe9" "tudiants"},
    {C::Salles, "VelConstSalles1"},
    {C::Cours, "VelConstCours1"},
    {C::Cursus, "VelConstCursusModules"},
};

// Generalites and Cursus are absent here, so LigneCategorie(true, ...) returns -1 for them.
constexpr TLigneCategorie kCategoriesConsultation[] = {
    {C::Matieres, "VelConstMati\xe8res2"},
    {C::Enseignants, "VelConstEnseignants1"},
    {C::Diplomes, "VelConstDiplomes2"},
    {C::Salles, "VelConstSalles1"},
    {C::Cours, "VelConstCours1"},
};

// Each entry pairs two right numbers from kElements, and the text names the element that holds the
// second one. For example, 33 belongs to SBPlacementAutomatique1 and 0 belongs to
// SBActiverUsageExclusif1.
constexpr TDependanceDroit kDependances[] = {
    {0, 33, "SBPlacementAutomatique1"},
    {0, 34, "SBRepartirSalles1"},
    {5, 6, "SBConsulterOccEnseignant1"},
    {5, 9, "SBAutorisationProf1"},
};

}  // namespace

// The spans returned here and below view namespace-scope arrays, so they stay valid for the whole
// run.
std::span<const TGroupeDroits> GroupesDroits() {
    return kGroupes;
}

std::span<const TElementDroits> ElementsDroits() {
    return kElements;
}

std::span<const TLigneCategorie> CategoriesDroits(bool Consultation) {
    if (Consultation) return kCategoriesConsultation;
    return kCategoriesModification;
}

// Returns the position within the list CategoriesDroits returns for that mode. For example, (true,
// Salles) gives 3 and (true, Generalites) gives -1.
int LigneCategorie(bool Consultation, TCategorieDroits Categorie) {
    const auto lignes = CategoriesDroits(Consultation);
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (lignes[i].Categorie == Categorie) return static_cast<int>(i);
    return -1;
}

// Returns the first group whose mode and category both match. For example, (false, Salles) gives
// 9, not 3, and (true, Cursus) gives -1.
int GroupeCategorie(bool Consultation, TCategorieDroits Categorie) {
    for (std::size_t i = 0; i < std::size(kGroupes); ++i)
        if (kGroupes[i].Consultation == Consultation && kGroupes[i].Categorie == Categorie)
            return static_cast<int>(i);
    return -1;
}

std::span<const TDependanceDroit> DependancesDroits() {
    return kDependances;
}

// Splits at the first " %d ". The first part loses the space before the marker, and the second
// part keeps the space after it: "after %d minutes" gives "after" and " minutes". Text without the
// marker comes back whole, with an empty second part.
std::pair<std::string, std::string> DecouperLibelleDelai(std::string_view Texte) {
    constexpr std::string_view kMarque = " %d ";
    const std::size_t p = Texte.find(kMarque);
    if (p == std::string_view::npos) return {std::string(Texte), std::string()};
    // kMarque.size() - 1 skips " %d" but not the last blank.
    return {std::string(Texte.substr(0, p)), std::string(Texte.substr(p + kMarque.size() - 1))};
}

// Blanks are trimmed at both ends only, so " 15 " reads as 15 minutes, while "1 5" is refused
// because the parse stops at the inner blank.
std::int32_t DelaiSaisiEnSecondes(std::string_view Texte, std::int32_t DelaiPrecedentSecondes) {
    while (!Texte.empty() && Texte.front() == ' ') Texte.remove_prefix(1);
    while (!Texte.empty() && Texte.back() == ' ') Texte.remove_suffix(1);
    int minutes = 0;
    const auto [fin, erreur] = std::from_chars(Texte.data(), Texte.data() + Texte.size(), minutes);
    // Any refusal keeps the previous delay: empty text, more than four characters, a leading sign,
    // trailing characters or a negative value. from_chars accepts "-5" but not "+5". The
    // four-character bound caps the value at 9999 minutes.
    if (Texte.empty() || Texte.size() > 4 || erreur != std::errc() || fin != Texte.data() + Texte.size() ||
        minutes < 0)
        return DelaiPrecedentSecondes;
    // At most 9999 × 60 = 599940 seconds, which fits in int32. For example, "15" returns 900.
    return minutes * 60;
}
