// The application's skin sets: four skin data sets (indices 0..3) with the named glyphs each takes, the
// colour set each is drawn in, the skin file they load, and the tables the start-up declares to the image
// loader (the pictures with a colour-blind variant, the letter images).
//
// Skin file lookup (ActualiserFichierSkin): the skin file is "ZRSkin2008.skn" in the program folder. The
// user settings key "Software\Ombrelys\Skin" names a source folder: the value named by the executable's full
// path, or, when absent or empty, the value named "ZRSkin2008". When that folder holds the skin file, it is
// copied over the local one unless the local one exists and is not older (a newer file replaces the local
// copy at the next start, an older one does not); the copy is made writable by its owner. The source is read
// through trusted links only (platform/files/copie_fichier.h): a refused one is not copied, said through
// plateforme::JournaliserLigne ("Skin : "<source>" n'est pas copié : <reason>"). The answer is the local
// file's path, or empty when nothing is at its name afterwards (the caller then shows the absence message
// once and the sets stay without skin file). No failure throws.
//
// TSkinsApplication owns the four sets. DefinirFichierSkin(Chemin) reads the skin file as every file read by
// name (platform/files/lecture_fiable.h: through trusted links only, a regular file only, never waited on);
// one that cannot be read is said through plateforme::JournaliserLigne ("Skin : "<file>" n'est pas lu :
// <reason>") and the sets go without skin file. Creer(Indice, Jeu): frees a set of that index, makes a new
// one, loads the skin file when one was found, turns skin effects off, adds the set's glyphs (loaded from
// the translation module as bitmaps of the same name, never recoloured), applies the colour set.
// DonneesSkin(Indice): the set at Indice modulo 128 when it exists, else nullptr. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/colour/utilitaires_couleur.h"

class QImage;
class TKSbsSkinData;
struct TJeuxCouleurs;

inline constexpr int kNombreJeuxSkin = 4;
inline constexpr const char* kCleReglagesSkin = "Software\\Ombrelys\\Skin";

// The named glyphs of a skin set, in the order they are added; empty for an index outside 0..3.
const std::vector<std::string>& GlyphesJeuSkin(int Indice);

// The pictures declared with a colour-blind variant (PNG class).
const std::vector<std::string>& ImagesAvecVarianteDaltonien();

// A letter image: a translated letter written in Arial over a base picture of the module.
struct TDefinitionImageLettre {
    std::string Nom;
    std::string Base;
    int Taille = 0;
    TCouleur Couleur = 0;
};
const std::vector<TDefinitionImageLettre>& DefinitionsImagesLettres();
// "TKSPngObject-#" followed by the image name: the key the image loader registers it under.
std::string CleImageLettre(const std::string& Nom);
// The translation key of its letter: "ApplicationZRImageLettre" followed by the image name.
std::string CleTexteImageLettre(const std::string& Nom);

// Reads a text value of the skin settings key (name, default empty).
using TLecteurReglageSkin = std::function<std::string(const std::string& Nom)>;
// The user-scope reader of the settings store.
TLecteurReglageSkin LecteurReglageSkinUtilisateur();
std::string ActualiserFichierSkin(const std::string& DossierProgramme, const std::string& CheminExecutable,
                                  const TLecteurReglageSkin& Lire);
// ActualiserFichierSkin, then SignalerAbsence called once when there is no skin file.
std::string TrouverFichierSkin(const std::string& DossierProgramme, const std::string& CheminExecutable,
                               const TLecteurReglageSkin& Lire, const std::function<void()>& SignalerAbsence);

class TSkinsApplication {
  public:
    TSkinsApplication();
    ~TSkinsApplication();
    TSkinsApplication(const TSkinsApplication&) = delete;
    TSkinsApplication& operator=(const TSkinsApplication&) = delete;

    // The skin file loaded into every set created afterwards (empty: none).
    void DefinirFichierSkin(const std::string& Chemin);
    TKSbsSkinData* Creer(int Indice, const TJeuxCouleurs& Jeu);
    TKSbsSkinData* DonneesSkin(int Indice) const;
    // The colour set currently applied to the set; false when the set does not exist.
    bool CopierJeuCouleurs(int Indice, TJeuxCouleurs& Jeu) const;
    // The named glyph of the set; nullptr when the set or the glyph does not exist.
    QImage* Image(const std::string& Nom, int Indice) const;
    void Liberer();

  private:
    std::string Octets_;
    std::vector<std::unique_ptr<TKSbsSkinData>> Jeux_;
};
