/*
 * Implements the display leaf and its typed collection. The collection's typed accessors take the
 * untyped answers of TCollectionAffichage and pass them through ConvertirObjetAffichage with the
 * expected class name "TAffichage". A display finds its tab, work group and current colour by
 * walking up through Parent. Its picture is either owned (ImagePropre_, with Image_ pointing into
 * it) or borrowed through SetImage. Icone builds its cached icon with IconeBandeau from whichever
 * picture Image_ points to at the first call that has one.
 */
#include "ui/navigation/affichages/affichage.h"

#include <QImage>

#include "ui/images/images_module.h"
#include "ui/navigation/affichages/groupe_de_travail.h"

TV_DEFINIR_CLASSE(TAffichage, TObjetAffichage)

TAffichages::TAffichages(TOnglet* Onglet) : TCollectionAffichage(Onglet) {}

TAffichage* TAffichages::Objet(int Index) const {
    return ConvertirObjetAffichage<TAffichage>(TCollectionAffichage::Objet(Index), "TAffichage");
}

TAffichage* TAffichages::ChercherParNom(const std::string& Nom) const {
    return ConvertirObjetAffichage<TAffichage>(TCollectionAffichage::ChercherParNom(Nom), "TAffichage");
}

TAffichage* TAffichages::GetCourant() const {
    return ConvertirObjetAffichage<TAffichage>(Courant(), "TAffichage");
}

void TAffichages::SetCourant(TAffichage* Affichage) {
    TCollectionAffichage::SetCourant(Affichage);
}

TAffichage* TAffichages::Creer(const std::string& Nom) {
    return TCollectionAffichage::Creer<TAffichage>(Nom);
}

// Image_ points at the owned picture, so Image() is a non-null but empty QImage until the owner
// loads it through ImageModifiable; with ImagePropre false both stay nullptr.
TAffichage::TAffichage(std::string Nom, bool ImagePropre) : TObjetAffichage(std::move(Nom)) {
    if (ImagePropre) {
        ImagePropre_ = std::make_unique<QImage>();
        Image_ = ImagePropre_.get();
    }
}

TAffichage::~TAffichage() = default;

// nullptr when the display is in no collection or when its parent is not a TOnglet.
TOnglet* TAffichage::GetOnglet() const {
    return dynamic_cast<TOnglet*>(Parent());
}

TGroupeDeTravail* TAffichage::GroupeDeTravail() const {
    const TOnglet* onglet = GetOnglet();
    return onglet != nullptr ? onglet->GroupeDeTravail() : nullptr;
}

void TAffichage::SetImage(const QImage* Image) {
    // Releasing the owned picture first means a display that switched to a borrowed picture never
    // owns one again: ImageModifiable stays nullptr from then on.
    ImagePropre_.reset();
    Image_ = Image;
}

TCouleur TAffichage::CouleurCourant() const {
    const TGroupeDeTravail* groupe = GroupeDeTravail();
    // 0 when no work group is reachable, the same base answer a lone tab gives.
    return groupe != nullptr ? groupe->CouleurCourant() : 0;
}

const QImage* TAffichage::Icone() const {
    // Built once: the cache is never reset, so a later SetImage leaves the icon as it was; with no
    // picture nothing is cached, and a later call can still build it.
    if (IconeCache_ == nullptr && Image_ != nullptr)
        IconeCache_ = std::make_unique<QImage>(IconeBandeau(*Image_, Transparent, CouleurTransparente));
    return IconeCache_.get();
}

QImage IconeBandeau(const QImage& Bandeau, bool Transparent, TCouleur Transparente) {
    QImage peint;
    PeindreSurBitmapTransparent(Bandeau, peint, Transparente);
    // The square side is the painted strip's height; for the 100 x 20 test strip h = 20 and the
    // copy is the square from x = 80 to x = 99.
    const int h = peint.height();
    // Outside a strip shorter than five squares the copy is transparent.
    QImage icone = peint.copy(4 * h, 0, h, h);
    // Opaque mode forces alpha to 255 on every pixel, so pixels of the transparent colour come
    // back as that colour itself; each scanline is written as QRgb words, which assumes a 32-bit
    // format for icone.
    if (!Transparent) {
        for (int y = 0; y < icone.height(); ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(icone.scanLine(y));
            for (int x = 0; x < icone.width(); ++x)
                ligne[x] |= 0xFF000000u;
        }
    }
    return icone;
}
