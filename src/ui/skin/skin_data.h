// The skin data of the windows: the skin's pictures (one per entry of the skin package, with a parallel list
// of names), the application's named glyphs, seven fonts, and the colour set the pictures are drawn in.
//
// Colour sets (SetSkinJeuxCouleurs):
//   - the first set applied (the current set still all zero) is taken to be the one the pictures are drawn
//   in:
//     nothing is recoloured; with ConserverOriginaux the originals are copied (skin pictures and named
//     glyphs) and JeuOriginal records the set; with MemoriserJeux the pictures are memorised under the set's
//     key;
//   - every later set is applied from the untouched originals (with ConserverOriginaux), so that changing
//   sets
//     back and forth does not drift; with MemoriserJeux a set met before costs only picture copies.
// RecolorerBitmaps(Cibles, JeuSource, SeulementConnues, JeuCible): a recolourer seeded with source colour k
// -> target colour k for k = 6 down to 0, grey pixels recoloured only when the target's colour 6 is grey. The
// targets are walked in order; a skin picture whose name EstBitmapExclu is skipped; after the first failure
// (an empty picture counts as one) the rest are left as they are and the answer is false.
// EstBitmapExclu: the upper-cased name contains "MASK" or "CI_" (masks and pictures that keep their colours).
//
// Fonts: index 0..6, each with its colour (Police creates a default font, Arial 8, at a missing index;
// CouleurPolice answers black for an index without a colour of its own). Defaults: 0, 1, 2 and 4 regular
// black (radio buttons, check boxes, -, group boxes), 3 bold white (main title bands, the active band of
// skinned forms), 5 bold black (secondary title bands), 6 bold in the default text colour, black (the
// inactive band of skinned forms). The skin data is a QObject so that the components holding it (controls,
// the colour dialog) forget it when it is destroyed.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/paquet_skin.h"

struct TBitmapNomme {
    std::string Nom;
    QImage Bitmap;
};
using TBitmapsNommes = std::vector<TBitmapNomme>;

// One picture to recolour, and whether it is one of the skin's own (which the exclusion rule applies to).
struct TCibleRecoloration {
    QImage* Bitmap = nullptr;
    const std::string* Nom = nullptr;
    bool ImageDuSkin = false;
};

class TKSbsSkinData : public QObject {
  public:
    explicit TKSbsSkinData(QObject* Owner = nullptr);
    ~TKSbsSkinData() override;

    struct TOptions {
        bool ConserverOriginaux = true;
        bool MemoriserJeux = false;
    };

    const TJeuxCouleurs& SkinJeuxCouleurs() const noexcept { return SkinJeuxCouleurs_; }
    void SetSkinJeuxCouleurs(const TJeuxCouleurs& Jeu);

    // Makes the picture transparent over #FF00FF, recolours it from JeuOrigine (set 3 when nullptr) to the
    // current set when Recolorer, and appends it under Nom. After the first set its original (in the colours
    // of JeuOriginal) joins the kept originals.
    void AjouterBitmap(QImage Bitmap, const std::string& Nom, bool Recolorer,
                       const TJeuxCouleurs* JeuOrigine = nullptr);
    // The first named glyph of that name (any letter case), or nullptr.
    QImage* ChercherBitmap(std::string_view Nom);

    // The skin's pictures then the named glyphs.
    std::vector<TCibleRecoloration> CiblesDuSkin();
    bool RecolorerBitmaps(const std::vector<TCibleRecoloration>& Cibles, const TJeuxCouleurs& JeuSource,
                          bool SeulementConnues, const TJeuxCouleurs* JeuCible = nullptr);
    bool RecolorerBitmaps(QImage& Cible, const TJeuxCouleurs& JeuSource, bool SeulementConnues,
                          const TJeuxCouleurs* JeuCible = nullptr);
    bool RecolorerBitmaps(TBitmapsNommes& Cible, const TJeuxCouleurs& JeuSource, bool SeulementConnues,
                          const TJeuxCouleurs* JeuCible = nullptr);
    // The single seeded pair Source -> Destination (the skinned gauge); an empty list answers true.
    bool RecolorerCouleur(const std::vector<QImage*>& Cible, TCouleur Source, bool SeulementConnues,
                          TCouleur Destination);

    static bool EstBitmapExclu(std::string_view Nom);

    QFont Police(int Index);
    void DefinirPolice(const QFont& Police, int Index);
    QColor CouleurPolice(int Index) const;
    void DefinirCouleurPolice(const QColor& Couleur, int Index);

    // The skin's pictures and their names (parallel lists), filled from the skin package.
    std::vector<QImage> Images;
    std::vector<std::string> NomsImages;
    bool EnableSkinEffects = true;
    // The control entries of the skin package (paquet_skin.h).
    std::vector<TEntreeSkin> Entrees;
    // The index of an entry by its name, -1 when the skin has none.
    int IndexEntree(std::string_view Nom) const;

    TJeuxCouleurs JeuOriginal;
    TOptions Options;
    std::optional<std::vector<QImage>> Originaux;
    TBitmapsNommes BitmapsNommes;
    std::optional<TBitmapsNommes> OriginauxNommes;
    std::vector<std::pair<std::string, std::vector<QImage>>> JeuxMemorises;

  private:
    void MemoriserJeu(const TJeuxCouleurs& Jeu);

    TJeuxCouleurs SkinJeuxCouleurs_;
    std::map<int, QFont> Polices_;
    std::map<int, QColor> CouleursPolices_;
};
