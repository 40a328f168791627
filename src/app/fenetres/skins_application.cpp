/*
 * Builds and holds the application's four skin data sets and the fixed tables that describe them.
 * GlyphesJeuSkin picks a set's glyph names from a table by index. ActualiserFichierSkin refreshes
 * the local skin file from a folder named in the user settings, and TrouverFichierSkin adds the
 * absence signal to it. TSkinsApplication keeps the bytes that DefinirFichierSkin reads and loads
 * them into every set that Creer builds afterwards, so DefinirFichierSkin must come first for a
 * set to get the skin file. DonneesSkin, CopierJeuCouleurs and Image only read the sets, and
 * Liberer frees them all.
 */
#include "app/fenetres/skins_application.h"

#include <QImage>

#include <filesystem>
#include <system_error>

#include "app/registre.h"
#include "platform/files/copie_fichier.h"
#include "platform/files/lecture_fiable.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur.h"
#include "ui/images/images_module.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/paquet_skin.h"
#include "ui/skin/skin_data.h"

namespace {

namespace fs = std::filesystem;

// Holds one row per skin set, in index order: row 0 has 18 names, row 1 has 36, row 2 has 2 and
// row 3 has 3. GlyphesJeuSkin indexes it with any index below kNombreJeuxSkin, so the table needs
// at least that many rows. It is built on the first call and kept for the program's life.
const std::vector<std::vector<std::string>>& TableGlyphes() {
    static const std::vector<std::vector<std::string>> table = {
        {"+AjoutItem", "+RetraitItem", "BtnVide", "Btn3Points", "Btn3PointsPetit", "ModifEnMultiSelection",
         "FlecheVersLeHautPourListe", "FlecheVersLeBasPourListe", "crayon", "DeployerDetailLigne",
         "choixFamille", "IntervertirColonne", "CumulSombre", "CumulFonce", "CumulMoyen", "CumulClair",
         "CumulLight", "BtnPeriodeSkine"},
        {"+AjoutItem",
         "+RetraitItem",
         "BtnVide",
         "Btn3Points",
         "Btn3PointsPetit",
         "ModifEnMultiSelection",
         "TriCurseur",
         "FlecheVersLeHautPourListe",
         "FlecheVersLeBasPourListe",
         "AgrandissementFicheCours",
         "crayon",
         "DeployerDetailLigne",
         "Impportrait1KRN",
         "Impportrait2KRNHorizontal",
         "Impportrait2KRNVertical",
         "Impportrait3KRNHorizontal",
         "Impportrait3KRNVertical",
         "Impportrait4KRN",
         "Impportrait6KRNHorizontal",
         "Impportrait6KRNVertical",
         "ImpPaysage1KRN",
         "ImpPaysage2KRNHorizontal",
         "ImpPaysage2KRNVertical",
         "ImpPaysage3KRNHorizontal",
         "ImpPaysage3KRNVertical",
         "ImpPaysage4KRN",
         "ImpPaysage6KRNHorizontal",
         "ImpPaysage6KRNVertical",
         "CumulFonce",
         "CumulMoyen",
         "CumulClair",
         "CumulLight",
         "BtnPeriodeSkine",
         "choixFamille",
         "IntervertirColonne",
         "FlechePermutationVerticale"},
        {"Btn3PointsPetit", "BtnPeriodeSkine"},
        {"+AjoutItem", "BtnPeriodeSkine", "AgrandissementFicheCours"},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& GlyphesJeuSkin(int Indice) {
    static const std::vector<std::string> aucun;
    // The bounds check keeps negative or too large indices off the table: GlyphesJeuSkin(4) or
    // GlyphesJeuSkin(-1) returns the shared empty list instead of reading past the rows.
    return Indice >= 0 && Indice < kNombreJeuxSkin ? TableGlyphes()[static_cast<std::size_t>(Indice)] : aucun;
}

// Returns 37 picture names by reference to one static list built on the first call, so the
// reference stays valid for the program's life.
const std::vector<std::string>& ImagesAvecVarianteDaltonien() {
    static const std::vector<std::string> images = {"AbsProfMotifAdministratif",
                                                    "AbsProfMotifPersonnel",
                                                    "CoursExportDVCours",
                                                    "CoursExportDVCours&Service",
                                                    "CoursExportDVCours&ServiceRouge",
                                                    "CoursExportDVCoursRouge",
                                                    "CoursExportSTSExportable",
                                                    "CoursExportSTSNonExportable",
                                                    "CoursPerso",
                                                    "CoursPersoFils",
                                                    "CoursPersoFilsMalPrecise",
                                                    "CoursPersoMalPrecise",
                                                    "DiagFicheCoursDemiIndispo",
                                                    "DiagFicheCoursDemiIndispoOptionnelle",
                                                    "DiagFicheCoursDemiVoeu",
                                                    "DiagFicheCoursIndispo",
                                                    "DiagFicheCoursIndispoOptionnelle",
                                                    "DiagFicheCoursVoeu",
                                                    "EtatEnEchec",
                                                    "i+Rouge",
                                                    "i+Vert",
                                                    "PinceauBleu",
                                                    "PinceauBleuClair",
                                                    "PinceauMagenta",
                                                    "PinceauOrange",
                                                    "PinceauRouge",
                                                    "PinceauVert",
                                                    "PinceauViolet",
                                                    "RencontrePasDeRencontre",
                                                    "RencontrePrioritaire",
                                                    "RencontreSouhaitee",
                                                    "VerrouRouge",
                                                    "VerrouRougeBarre",
                                                    "VerrouRougePetit",
                                                    "VerrouVert",
                                                    "VerrouVertBarre",
                                                    "VerrouVertPetit"};
    return images;
}

// Lists 18 letter images, each giving its base picture, a size (9, 7 or 8 here) and a letter
// colour; rouge is 0x0000FF, which is 255.
const std::vector<TDefinitionImageLettre>& DefinitionsImagesLettres() {
    constexpr TCouleur noir = 0x000000, blanc = 0xFFFFFF, rouge = 0x0000FF;  // colours are 0x00BBGGRR
    static const std::vector<TDefinitionImageLettre> images = {
        {"CoursCumulable", "CarreBlanc16", 9, noir},
        {"CoursFixe", "CarreOrange16", 9, blanc},
        {"CoursMobile", "CarreBlanc16", 9, noir},
        {"CoursVariable", "CarreMarron16", 9, blanc},
        {"JoursFeries", "DiagFicheCoursBlanc", 7, rouge},
        {"PauseDejeuner", "DiagFicheCoursMarron", 7, blanc},
        {"IncompatibiliteMatiere", "DiagFicheCoursBleuClair", 7, noir},
        {"Intercours", "DiagFicheCoursMarron", 7, blanc},
        {"IncompatibiliteSite", "DiagFicheCoursRose", 7, blanc},
        {"MaximumHoraireRessourceJour", "DiagFicheCoursJaune", 7, noir},
        {"MaximumHoraireMatiereJour", "DiagFicheCoursBleuClair", 7, noir},
        {"MaximumHoraireRessourceHebdo", "DiagFicheCoursJaune", 7, noir},
        {"MaximumHoraireMatiereHebdo", "DiagFicheCoursBleuClair", 7, noir},
        {"GroupeSalle", "DiagFicheCoursBlanc", 9, noir},
        {"CoursCumulable12Encadrer", "CarreBlanc12", 8, noir},
        {"CoursFixe12Encadrer", "CarreOrange12", 8, blanc},
        {"CoursMobile12Encadrer", "CarreBlanc12", 8, noir},
        {"CoursVariable12Encadrer", "CarreMarron12", 8, blanc},
    };
    return images;
}

// Example: "CoursFixe" gives the PNG class name, then "-#", then the name, which makes
// "TKSPngObject-#CoursFixe".
std::string CleImageLettre(const std::string& Nom) {
    return std::string(NomClasseGraphique(TClasseGraphique::Png)) + "-#" + Nom;
}

std::string CleTexteImageLettre(const std::string& Nom) {
    return "ApplicationZRImageLettre" + Nom;
}

// The returned reader captures nothing. Each call opens a fresh registry object rooted at the skin
// key and reads a user-scope text value, with an empty string when the value is absent, and
// ActualiserFichierSkin reads that empty string as "no folder".
TLecteurReglageSkin LecteurReglageSkinUtilisateur() {
    return [](const std::string& Nom) {
        TRegistre registre;
        registre.SetRacine(kCleReglagesSkin);
        return registre.LireChaineUtilisateur(Nom, std::string());
    };
}

std::string ActualiserFichierSkin(const std::string& DossierProgramme, const std::string& CheminExecutable,
                                  const TLecteurReglageSkin& Lire) {
    const fs::path local = fs::path(DossierProgramme) / kFichierSkin;
    // The first lookup is by the executable's full path. A null reader reads nothing at all, so
    // the function can then only answer an existing local file. An empty answer falls back to the
    // value named after the skin file's name without its extension.
    std::string dossier = Lire ? Lire(CheminExecutable) : std::string();
    if (dossier.empty() && Lire) dossier = Lire(fs::path(kFichierSkin).stem().string());
    // One error code serves every filesystem call below, so none of them throws; a failed query
    // reads as false, or as the minimum file time.
    std::error_code e;
    if (!dossier.empty()) {
        const fs::path source = fs::path(dossier) / kFichierSkin;
        if (fs::is_regular_file(source, e)) {
            const bool localExiste = fs::exists(local, e);
            // The local file's time is read only when the local file exists. Example: a local file
            // written at T and a source written at T+100 s give true, and the source is copied;
            // equal times or an older source give false, and the local file stays.
            const bool plusRecent =
                !localExiste || fs::last_write_time(local, e) < fs::last_write_time(source, e);
            // A new file renamed over the local copy, never written through a link of another account, nor
            // read through one (copie_fichier.h): the program folder may be the service account's.
            std::string refus;
            // After a successful copy the owner-write bit is added, so a later newer source can
            // replace the file. A refusal is logged; a failed copy with no reason, or no copy
            // because the local file is current, stays silent.
            if (plusRecent && plateforme::CopierFichier(source.string(), local.string(), true, &refus))
                fs::permissions(local, fs::perms::owner_write, fs::perm_options::add, e);
            else if (!refus.empty())
                plateforme::JournaliserLigne("Skin : \"" + source.string() +
                                             "\" n'est pas copi\xC3\xA9 : " + refus);
        }
    }
    // Whatever stands at the name is the skin file: what is no regular file, or is reached through another
    // account's link, is refused and said when it is read (DefinirFichierSkin).
    return fs::exists(local, e) ? local.string() : std::string();
}

std::string TrouverFichierSkin(const std::string& DossierProgramme, const std::string& CheminExecutable,
                               const TLecteurReglageSkin& Lire,
                               const std::function<void()>& SignalerAbsence) {
    std::string fichier = ActualiserFichierSkin(DossierProgramme, CheminExecutable, Lire);
    // SignalerAbsence is optional and is called at most once per lookup, only when nothing stands
    // at the local name.
    if (fichier.empty() && SignalerAbsence) SignalerAbsence();
    return fichier;
}

TSkinsApplication::TSkinsApplication() {
    // All four slots start empty, so DonneesSkin can index any in-range slot before Creer has
    // filled it.
    Jeux_.resize(kNombreJeuxSkin);
}

TSkinsApplication::~TSkinsApplication() = default;

void TSkinsApplication::DefinirFichierSkin(const std::string& Chemin) {
    // Cleared first, so an empty path or a failed read leaves no bytes from an earlier file. Sets
    // already built keep what they loaded; only later Creer calls see the change.
    Octets_.clear();
    if (Chemin.empty()) return;
    // Read as every file read by name (lecture_fiable.h): through trusted links only, a regular file only,
    // never waited on; a refusal is said, and the sets go without skin file.
    std::string refus;
    // A nonzero code is turned into the logged reason by RaisonLecture, together with the refusal
    // text.
    if (const int erreur = plateforme::LireFichierParChemin(Chemin, Octets_, refus); erreur != 0)
        plateforme::JournaliserLigne("Skin : \"" + Chemin +
                                     "\" n'est pas lu : " + plateforme::RaisonLecture(erreur, refus));
}

TKSbsSkinData* TSkinsApplication::Creer(int Indice, const TJeuxCouleurs& Jeu) {
    // Unlike DonneesSkin, Creer applies no modulo: 128, or any index outside 0..3, gives nullptr
    // and touches no slot.
    if (Indice < 0 || Indice >= kNombreJeuxSkin) return nullptr;
    auto& place = Jeux_[static_cast<std::size_t>(Indice)];
    // The old set of this index is freed before the new one is built, so any pointer handed out
    // earlier for it, by Creer, DonneesSkin or Image, dangles from here on.
    place.reset();
    auto skin = std::make_unique<TKSbsSkinData>();
    // The skin file is loaded only when DefinirFichierSkin read bytes; otherwise the set has no
    // skin pictures.
    if (!Octets_.empty()) ChargerPaquetSkin(Octets_, *skin, nullptr);
    skin->EnableSkinEffects = false;
    // Glyphs are added in table order, so the set's named bitmaps keep that order; the colour set
    // is applied after them.
    for (const std::string& nom : GlyphesJeuSkin(Indice))
        skin->AjouterBitmap(ChargerImageRessource(TClasseGraphique::Bitmap, nom), nom, false);
    skin->SetSkinJeuxCouleurs(Jeu);
    // The slot owns the set. Callers get a borrowed pointer, valid until the next Creer for this
    // index or until Liberer.
    place = std::move(skin);
    return place.get();
}

TKSbsSkinData* TSkinsApplication::DonneesSkin(int Indice) const {
    // C++ keeps the sign of the dividend here, so -1 stays -1 and is rejected; 129 becomes 1, and
    // 132 becomes 4, which is out of range.
    const int i = Indice % 128;
    return i >= 0 && i < kNombreJeuxSkin ? Jeux_[static_cast<std::size_t>(i)].get() : nullptr;
}

bool TSkinsApplication::CopierJeuCouleurs(int Indice, TJeuxCouleurs& Jeu) const {
    const TKSbsSkinData* skin = DonneesSkin(Indice);
    if (skin == nullptr) return false;
    // Copies the set's current colour set into Jeu; on false, Jeu is left untouched.
    Jeu = skin->SkinJeuxCouleurs();
    return true;
}

QImage* TSkinsApplication::Image(const std::string& Nom, int Indice) const {
    TKSbsSkinData* skin = DonneesSkin(Indice);
    // Uses the same modulo 128 as DonneesSkin, so Image(Nom, 129) searches set 1.
    return skin != nullptr ? skin->ChercherBitmap(Nom) : nullptr;
}

// Slots are emptied but kept, so Creer can rebuild any index afterwards; every pointer handed out
// before this call is invalid.
void TSkinsApplication::Liberer() {
    for (auto& jeu : Jeux_)
        jeu.reset();
}
