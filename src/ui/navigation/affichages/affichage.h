// The leaves of the main window's tree of screens: a display (TAffichage), one frame of the main window, and
// a tab's collection of displays (TAffichages).
//
// A display has no children. Its picture (Image) is a horizontal strip of five square pictures whose side is
// the strip's height. By default the display owns an empty picture (ImagePropre) that its owner may load
// (ImageModifiable); a derived display that takes its picture elsewhere passes ImagePropre false (Image is
// then nullptr until SetImage). SetImage destroys the picture owned, if any, and shows the one given
// without owning it (the main window keeps one picture per resource name and shares it between displays);
// nullptr shows none.
//
// Icone: on the first request, the strip painted over CouleurTransparente with that colour made transparent,
// then the fifth square (x from 4H to 5H - 1, H the strip's height) copied into an H x H picture; its pixels
// of CouleurTransparente stay transparent when Transparent is set and become opaque otherwise. The icon is
// kept: later requests answer it unchanged, even after SetImage. nullptr without any picture.
//
// Colours: CouleurCourant is its work group's (0 without one), the others are the base answers. GetOnglet
// is the owner of its collection, GroupeDeTravail that tab's work group (nullptr when missing). The typed
// accessors of TAffichages throw std::logic_error when the object found is not a display. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "ui/navigation/affichages/collection_affichage.h"
#include "ui/navigation/affichages/objet_affichage.h"

class QImage;
class TAffichage;
class TGroupeDeTravail;
class TOnglet;

class TAffichages : public TCollectionAffichage {
  public:
    explicit TAffichages(TOnglet* Onglet);

    TAffichage* Objet(int Index) const;
    TAffichage* ChercherParNom(const std::string& Nom) const;
    TAffichage* GetCourant() const;
    // Sets the current display without any event.
    void SetCourant(TAffichage* Affichage);
    // A new display of that name, owned by the collection; nullptr when the name is taken. Creer<T>(...)
    // makes a derived one the same way.
    using TCollectionAffichage::Creer;
    TAffichage* Creer(const std::string& Nom);
};

class TAffichage : public TObjetAffichage {
    TV_DECLARER_CLASSE(TAffichage)

    explicit TAffichage(std::string Nom, bool ImagePropre = true);
    ~TAffichage() override;

    TOnglet* GetOnglet() const;
    TGroupeDeTravail* GroupeDeTravail() const;

    const QImage* Image() const { return Image_; }
    bool ImagePropre() const { return ImagePropre_ != nullptr; }
    // The picture owned, to load; nullptr when the picture shown is not the display's.
    QImage* ImageModifiable() { return ImagePropre_.get(); }
    void SetImage(const QImage* Image);

    bool Transparent = true;
    TCouleur CouleurTransparente = 0xFF00FF;

    TCouleur CouleurCourant() const override;
    const QImage* Icone() const override;

  private:
    std::unique_ptr<QImage> ImagePropre_;
    const QImage* Image_ = nullptr;
    mutable std::unique_ptr<QImage> IconeCache_;
};

// The icon of a strip of square pictures: the fifth square over Transparente (see TAffichage::Icone).
QImage IconeBandeau(const QImage& Bandeau, bool Transparent, TCouleur Transparente);
