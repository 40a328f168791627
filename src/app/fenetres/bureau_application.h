// The application's desktop layer, owned by the application object and built only with a window: the skin
// sets (skins_application.h), the hint manager, the letter images, and the toolkit's host interface
// (IKSApplicationBoiteOutils) answered from them.
//
// InitialiserSkins(FichierSkin): creates sets 0, 1, 2 and 3 with the skin file (empty: none), each in the
// predefined colour set 3, and installs the host as the toolkit's application once set 1 exists, so that the
// toolkit's default skin data is set 1. ColorerJeu(Indice, Jeu): applies the predefined colour set Jeu to an
// existing skin set (the start-up colours set 0 with the main set and set 1 with the secondary one).
// InitialiserBulles: the hint manager's default class is the balloon, the named-column lists take the white
// rounded hint, and the manager filters the application's tool-tip events. The host shows a window's help
// (a title band's help button) as the translation module's description of its help identifier, in its box.
// DeclarerImages: the colour-blind variants declared to the image loader (the mode itself stays off) and the
// letter images made from the translation module. Liberer (shutdown): the host removed from the toolkit,
// the skin sets, the hint manager and the letter images freed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QImage;
class QWidget;
class TKSbsSkinData;
class THintManager;
class TSkinsApplication;
class TTraitementImage;
struct TJeuxCouleurs;

class TBureauApplication {
  public:
    // The application's answers for the host interface.
    struct THote {
        std::function<std::string()> NomApplication;
        std::function<QWidget*()> FenetrePrincipale;
    };
    explicit TBureauApplication(THote Hote);
    ~TBureauApplication();
    TBureauApplication(const TBureauApplication&) = delete;
    TBureauApplication& operator=(const TBureauApplication&) = delete;

    void InitialiserSkins(const std::string& FichierSkin);
    void ColorerJeu(int Indice, int Jeu);
    void InitialiserBulles();
    void DeclarerImages();
    void Liberer();

    TKSbsSkinData* DonneesSkin(int Indice) const;
    bool CopierJeuCouleursSkin(int Indice, TJeuxCouleurs& Jeu) const;
    // Gives the form (and its skinnable descendants) the skin set; nothing when the set does not exist.
    void AppliquerSkin(QWidget* Fiche, int Indice) const;
    QImage* ImageSkin(const std::string& Nom, int Indice) const;
    THintManager* GestionnaireBulles() const { return Bulles_.get(); }
    // The keys of the letter images (CleImageLettre), in the table's order.
    std::vector<std::string> ClesImagesLettres() const;
    // The letter image of that key drawn now; a blank picture for an unknown key.
    QImage ImageLettre(const std::string& Cle) const;

  private:
    class THoteBoiteOutils;
    THote Hote_;
    std::unique_ptr<TSkinsApplication> Skins_;
    std::unique_ptr<THintManager> Bulles_;
    std::unique_ptr<THoteBoiteOutils> HoteBoiteOutils_;
    std::vector<std::pair<std::string, std::unique_ptr<TTraitementImage>>> Lettres_;
};
