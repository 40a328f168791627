// Pictures from the translation module: every picture the windows show is a resource of the module, so that
// a translated module carries its own pictures.
//
// ChargerImageRessource(Classe, Nom): the picture of that graphic class from the resource of its type
// ("BITMAP", "ICON", "PNG", "JPEG", "CURSOR") in the resource module of the program. The resource name is
// "Daltonien" + Nom when the colour-blind mode is on and the pair was declared (DeclarerVarianteDaltonien),
// Nom otherwise. A missing resource or one that does not decode gives a blank 2 x 2 picture, never an error.
// A cursor's hot spot is read from the picture's text keys "HotSpotX" and "HotSpotY".
//
// EcrireTexteSurImage: the text drawn over the picture, centred at x = width / 2 - text width / 2, y = height
// / 2 - text height / 2 (integer halves rounded toward zero, so a caption wider than its picture starts at a
// negative x), on the picture itself (its alpha keeps its transparent part). Text sizes come from a measurer
// (the fonts of the machine by default).
// PeindreSurBitmapTransparent(Image, Bitmap, Couleur): Bitmap becomes the picture's size filled with
// Couleur, the picture drawn over it; the pixels of Couleur are then transparent.
// TTraitementImageEcriture: a treatment that loads a picture and writes a caption on it.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <string>

#include "foundation/colour/utilitaires_couleur.h"

enum class TClasseGraphique { Bitmap, Icone, Png, Jpeg, Curseur };

// The class name used in the registrations ("TBitmap", "TIcon", "TKSPngObject", "TJPEGImage", "TCursor") and
// the resource type of a class.
const char* NomClasseGraphique(TClasseGraphique Classe);
const char* TypeRessourceGraphique(TClasseGraphique Classe);

void DefinirModeDaltonien(bool Actif);
bool ModeDaltonien();
void DeclarerVarianteDaltonien(TClasseGraphique Classe, const std::string& Nom);
bool EstVarianteDaltonien(TClasseGraphique Classe, const std::string& Nom);
// The resource name ChargerImageRessource reads for that picture.
std::string NomRessourceImage(TClasseGraphique Classe, const std::string& Nom);

// The blank 2 x 2 picture that stands for a missing one.
QImage ImageDeRemplacement();
QImage ChargerImageRessource(TClasseGraphique Classe, const std::string& Nom);
// The hot spot of a cursor picture (0, 0 when it has none).
QPoint PointChaudCurseur(const QImage& Curseur);

// Text width and height in a font.
using TMesureurCaption = std::function<QSize(const QFont& Police, const QString& Texte)>;
TMesureurCaption MesureurCaptionPolice();
QPoint PositionCaption(QSize Image, QSize Texte);
void EcrireTexteSurImage(QImage& Image, const QString& Texte, const QFont& Police, TCouleur Couleur,
                         const TMesureurCaption& Mesureur = MesureurCaptionPolice());
void PeindreSurBitmapTransparent(const QImage& Image, QImage& Bitmap, TCouleur Couleur);

class TTraitementImage {
  public:
    virtual ~TTraitementImage() = default;
    virtual QImage Executer() = 0;
};

class TTraitementImageEcriture : public TTraitementImage {
  public:
    TTraitementImageEcriture(TClasseGraphique Classe, std::string NomRessource, QString Texte, QFont Police,
                             TCouleur Couleur)
        : Classe_(Classe),
          NomRessource_(std::move(NomRessource)),
          Texte_(std::move(Texte)),
          Police_(std::move(Police)),
          Couleur_(Couleur) {}
    QImage Executer() override;

  private:
    TClasseGraphique Classe_;
    std::string NomRessource_;
    QString Texte_;
    QFont Police_;
    TCouleur Couleur_;
};
