/*
 * Holds a skin's pictures, entries, named bitmaps, fonts and font colours, and recolours pictures
 * between colour sets. Every recolouring ends in the vector overload of RecolorerBitmaps, which
 * seeds one TBitmapChangeColor with the seven pairs of two sets and runs it over each target.
 * SetSkinJeuxCouleurs records the first set it gets, optionally keeping original copies and a
 * memorised copy under the set's key; each later set is applied from a memorised copy when its key
 * matches, otherwise from the originals when kept, else from the current set.
 */
#include "ui/skin/skin_data.h"

#include <algorithm>
#include <cctype>

#include "foundation/text/majuscules_locale.h"
#include "ui/skin/bitmap_change_color.h"

namespace {

QFont PoliceParDefaut(bool Gras) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    police.setBold(Gras);
    return police;
}

}  // namespace

TKSbsSkinData::TKSbsSkinData(QObject* Owner) : QObject(Owner) {
    // Fonts 3, 5 and 6 are bold (title bands); font 3 is white, the others black.
    for (int i = 0; i < 7; ++i) {
        Polices_[i] = PoliceParDefaut(i == 3 || i == 5 || i == 6);
        CouleursPolices_[i] = i == 3 ? QColor(Qt::white) : QColor(Qt::black);
    }
}

TKSbsSkinData::~TKSbsSkinData() = default;

// An index never set gets a default non-bold font, inserted into Polices_, which is why the call
// is not const.
QFont TKSbsSkinData::Police(int Index) {
    auto it = Polices_.find(Index);
    if (it == Polices_.end()) it = Polices_.emplace(Index, PoliceParDefaut(false)).first;
    return it->second;
}

void TKSbsSkinData::DefinirPolice(const QFont& Police, int Index) {
    Polices_[Index] = Police;
}

QColor TKSbsSkinData::CouleurPolice(int Index) const {
    auto it = CouleursPolices_.find(Index);
    // Unlike Police, an unknown index inserts nothing and reads black.
    return it == CouleursPolices_.end() ? QColor(Qt::black) : it->second;
}

void TKSbsSkinData::DefinirCouleurPolice(const QColor& Couleur, int Index) {
    CouleursPolices_[Index] = Couleur;
}

bool TKSbsSkinData::EstBitmapExclu(std::string_view Nom) {
    const std::string nom = MajusculesLocale(Nom);
    // Matched on the upper-cased name, so "ci_fond" or "BtnMask" is excluded; the exclusion
    // applies only to skin pictures.
    return nom.find("MASK") != std::string::npos || nom.find("CI_") != std::string::npos;
}

int TKSbsSkinData::IndexEntree(std::string_view Nom) const {
    for (std::size_t i = 0; i < Entrees.size(); ++i)
        if (Entrees[i].Nom == Nom) return static_cast<int>(i);
    return -1;
}

// Both names are upper-cased, so the search ignores case; the first match wins.
QImage* TKSbsSkinData::ChercherBitmap(std::string_view Nom) {
    const std::string nom = MajusculesLocale(Nom);
    for (TBitmapNomme& b : BitmapsNommes)
        if (MajusculesLocale(b.Nom) == nom) return &b.Bitmap;
    return nullptr;
}

void TKSbsSkinData::AjouterBitmap(QImage Bitmap, const std::string& Nom, bool Recolorer,
                                  const TJeuxCouleurs* JeuOrigine) {
    // Transparent over magenta: the mask of the key colour becomes the picture's alpha.
    if (!Bitmap.isNull() && !Bitmap.hasAlphaChannel()) {
        // Only pixels exactly #FF00FF become fully transparent; the rest keep the opaque alpha the
        // conversion gives. Pictures that already have alpha are left as they are.
        QImage rgb = Bitmap.convertToFormat(QImage::Format_RGB32);
        QImage avecAlpha = rgb.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < avecAlpha.height(); ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(avecAlpha.scanLine(y));
            for (int x = 0; x < avecAlpha.width(); ++x)
                if ((ligne[x] & 0xFFFFFF) == 0xFF00FF) ligne[x] = 0x00FF00FF;
        }
        Bitmap = avecAlpha;
    }
    // With no origin given, the picture is taken as drawn in the reference set 3.
    const TJeuxCouleurs& origine = JeuOrigine ? *JeuOrigine : JeuPredefini(kJeuReference);
    // Added after the first set: its original, in the colours of the kept originals, joins them, so that the
    // next set recolours it from there like the others.
    if (OriginauxNommes) {
        QImage original = Bitmap;
        if (Recolorer && !origine.MemesCouleurs(JeuOriginal))
            RecolorerBitmaps(original, origine, false, &JeuOriginal);
        OriginauxNommes->push_back({Nom, std::move(original)});
    }
    // No target set is passed, so this recolours into the current set SkinJeuxCouleurs_.
    if (Recolorer) RecolorerBitmaps(Bitmap, origine, false);
    BitmapsNommes.push_back({Nom, std::move(Bitmap)});
}

std::vector<TCibleRecoloration> TKSbsSkinData::CiblesDuSkin() {
    // Skin pictures are flagged so the exclusion by name applies; one without a name at its rank
    // gets nullptr and is never excluded.
    std::vector<TCibleRecoloration> cibles;
    for (std::size_t i = 0; i < Images.size(); ++i)
        cibles.push_back({&Images[i], i < NomsImages.size() ? &NomsImages[i] : nullptr, true});
    for (TBitmapNomme& b : BitmapsNommes)
        cibles.push_back({&b.Bitmap, &b.Nom, false});
    return cibles;
}

bool TKSbsSkinData::RecolorerBitmaps(const std::vector<TCibleRecoloration>& Cibles,
                                     const TJeuxCouleurs& JeuSource, bool SeulementConnues,
                                     const TJeuxCouleurs* JeuCible) {
    const TJeuxCouleurs& cible = JeuCible ? *JeuCible : SkinJeuxCouleurs_;
    TBitmapChangeColor recoloreur;
    // A grey darkest target, such as set 0, also maps grey pixels, which are otherwise left alone.
    if (TUtilitairesCouleur::EstGris(cible[6])) recoloreur.IgnorerGris = false;
    recoloreur.SeulementConnues = SeulementConnues;
    // One recolourer serves all targets, so a colour converted in one picture is reused in the
    // next.
    for (int k = 6; k >= 0; --k)
        recoloreur.AjouterCorrespondance(JeuSource[static_cast<std::size_t>(k)],
                                         cible[static_cast<std::size_t>(k)]);
    for (const TCibleRecoloration& c : Cibles) {
        if (c.ImageDuSkin && c.Nom != nullptr && EstBitmapExclu(*c.Nom)) continue;
        // A null or empty picture stops the run and returns false; later targets keep their
        // colours.
        if (c.Bitmap == nullptr || !recoloreur.ChangerCouleurs(*c.Bitmap)) return false;
    }
    return true;
}

bool TKSbsSkinData::RecolorerBitmaps(QImage& Cible, const TJeuxCouleurs& JeuSource, bool SeulementConnues,
                                     const TJeuxCouleurs* JeuCible) {
    // Not flagged as a skin picture, so no name exclusion.
    return RecolorerBitmaps({{&Cible, nullptr, false}}, JeuSource, SeulementConnues, JeuCible);
}

bool TKSbsSkinData::RecolorerBitmaps(TBitmapsNommes& Cible, const TJeuxCouleurs& JeuSource,
                                     bool SeulementConnues, const TJeuxCouleurs* JeuCible) {
    std::vector<TCibleRecoloration> cibles;
    for (TBitmapNomme& b : Cible)
        cibles.push_back({&b.Bitmap, &b.Nom, false});
    return RecolorerBitmaps(cibles, JeuSource, SeulementConnues, JeuCible);
}

bool TKSbsSkinData::RecolorerCouleur(const std::vector<QImage*>& Cible, TCouleur Source,
                                     bool SeulementConnues, TCouleur Destination) {
    TBitmapChangeColor recoloreur;
    recoloreur.SeulementConnues = SeulementConnues;
    // One pair: with SeulementConnues only the exact Source colour changes; otherwise other
    // colours are converted through maps built from that pair and the 0 and 100 ends.
    recoloreur.AjouterCorrespondance(Source, Destination);
    for (QImage* image : Cible)
        if (image == nullptr || !recoloreur.ChangerCouleurs(*image)) return false;
    return true;
}

void TKSbsSkinData::MemoriserJeu(const TJeuxCouleurs& Jeu) {
    // Appended, not replaced: a key stored twice keeps both copies and SetSkinJeuxCouleurs takes
    // the first.
    JeuxMemorises.emplace_back(CleJeuCouleurs(Jeu), Images);
}

void TKSbsSkinData::SetSkinJeuxCouleurs(const TJeuxCouleurs& Jeu) {
    // First set: the pictures are taken as already drawn in it, so nothing is recoloured; the
    // originals and the memorised copy are snapshots of this moment.
    if (SkinJeuxCouleurs_.EstVide()) {
        SkinJeuxCouleurs_ = Jeu;
        if (Options.ConserverOriginaux) {
            JeuOriginal = Jeu;
            Originaux = Images;
            OriginauxNommes = BitmapsNommes;
        }
        if (Options.MemoriserJeux) MemoriserJeu(Jeu);
        return;
    }
    const auto restaurerOriginaux = [this] {
        // The current set goes back to the original one so the next recolouring starts from the
        // original pictures, not from an already recoloured state.
        SkinJeuxCouleurs_ = JeuOriginal;
        // Assigned item by item onto the lists of the same index (pictures added since keep their state).
        if (Originaux)
            for (std::size_t i = 0; i < Originaux->size() && i < Images.size(); ++i)
                Images[i] = (*Originaux)[i];
        if (OriginauxNommes)
            for (std::size_t i = 0; i < OriginauxNommes->size() && i < BitmapsNommes.size(); ++i)
                BitmapsNommes[i] = (*OriginauxNommes)[i];
    };
    if (Options.MemoriserJeux && !JeuxMemorises.empty()) {
        const std::string cle = CleJeuCouleurs(Jeu);
        for (const auto& [cleMemoire, images] : JeuxMemorises) {
            if (cleMemoire != cle) continue;
            // Skin pictures come from the memorised copy; named bitmaps are recoloured, from the
            // originals when kept, otherwise from the current set.
            for (std::size_t i = 0; i < images.size() && i < Images.size(); ++i)
                Images[i] = images[i];
            if (Options.ConserverOriginaux) {
                SkinJeuxCouleurs_ = JeuOriginal;
                if (OriginauxNommes)
                    for (std::size_t i = 0; i < OriginauxNommes->size() && i < BitmapsNommes.size(); ++i)
                        BitmapsNommes[i] = (*OriginauxNommes)[i];
            }
            RecolorerBitmaps(BitmapsNommes, SkinJeuxCouleurs_, false, &Jeu);
            SkinJeuxCouleurs_ = Jeu;
            return;
        }
    }
    // Without kept originals the pictures are recoloured from the current set, so each change
    // builds on the previous one.
    if (Options.ConserverOriginaux) restaurerOriginaux();
    RecolorerBitmaps(CiblesDuSkin(), SkinJeuxCouleurs_, false, &Jeu);
    SkinJeuxCouleurs_ = Jeu;
}
