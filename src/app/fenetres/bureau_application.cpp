/*
 * Implements the desktop layer, which owns the skin sets, the hint manager, the letter images and
 * an inner adapter. The adapter answers the toolkit's host interface from the THote callbacks and
 * the skin sets. InitialiserSkins creates the sets and installs the adapter as the toolkit's
 * application. The adapter holds a reference to this object, so Liberer takes it out of the
 * toolkit before freeing it, and the destructor calls Liberer.
 */
#include "app/fenetres/bureau_application.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include "app/fenetres/skins_application.h"
#include "i18n/dictionnaire.h"
#include "ui/application_boite_outils.h"
#include "ui/controls/hints.h"
#include "ui/dialogs/formes/editer_traduction.h"
#include "ui/images/images_module.h"
#include "ui/lists/krn_string_list.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"
#include "ui/skin/skinnable.h"
#include "ui/texte_qt.h"

// Keeps a reference to the bureau; Liberer, called by the destructor at the latest, frees it
// before the bureau goes.
class TBureauApplication::THoteBoiteOutils : public IKSApplicationBoiteOutils {
  public:
    explicit THoteBoiteOutils(const TBureauApplication& Bureau) : Bureau_(Bureau) {}
    QString NomApplication() const override {
        // An unset callback gives an empty name; the test builds the bureau with empty callbacks.
        return Bureau_.Hote_.NomApplication ? TexteQtCp1252(Bureau_.Hote_.NomApplication()) : QString();
    }
    // Always empty; help is shown through AfficherAide instead.
    QString TexteAide(const QString&) override { return {}; }
    // The help of a window is the description of that name in the translation module, shown in its box
    // (the help-assistant box) over the application, in skin set 1.
    void AfficherAide(const QString& Identifiant) override {
        EditerTraductionDialogue(Identifiant, Bureau_.DonneesSkin(1));
    }
    TKSbsSkinData* DonneesSkin(int Index) override { return Bureau_.DonneesSkin(Index); }
    QWidget* CreerFicheSkinnee(QWidget* Parent) override {
        // A top-level window owned by Parent, given skin set 1 before it is returned.
        auto* fiche = new QWidget(Parent, Qt::Window);
        Bureau_.AppliquerSkin(fiche, 1);
        return fiche;
    }
    QWidget* FenetrePrincipale() const override {
        return Bureau_.Hote_.FenetrePrincipale ? Bureau_.Hote_.FenetrePrincipale() : nullptr;
    }

  private:
    const TBureauApplication& Bureau_;
};

TBureauApplication::TBureauApplication(THote Hote)
    : Hote_(std::move(Hote)), Skins_(std::make_unique<TSkinsApplication>()) {}

TBureauApplication::~TBureauApplication() {
    Liberer();
}

void TBureauApplication::InitialiserSkins(const std::string& FichierSkin) {
    Skins_->DefinirFichierSkin(FichierSkin);
    // The host is installed inside the loop, right after set 1 exists, and only once, so a second
    // call keeps the first host.
    for (int i = 0; i < kNombreJeuxSkin; ++i) {
        Skins_->Creer(i, JeuPredefini(kJeuReference));
        if (i == 1 && !HoteBoiteOutils_) {
            HoteBoiteOutils_ = std::make_unique<THoteBoiteOutils>(*this);
            DefinirApplicationBoiteOutils(HoteBoiteOutils_.get());
        }
    }
}

void TBureauApplication::ColorerJeu(int Indice, int Jeu) {
    TKSbsSkinData* skin = DonneesSkin(Indice);
    // A missing set or a colour set outside 0 to kNombreJeuxPredefinis - 1 is ignored, so Jeu = -1
    // changes nothing.
    if (skin != nullptr && Jeu >= 0 && Jeu < kNombreJeuxPredefinis)
        skin->SetSkinJeuxCouleurs(JeuPredefini(Jeu));
}

void TBureauApplication::InitialiserBulles() {
    // A second call reuses the manager and sets its classes again before installing it.
    if (!Bulles_) Bulles_ = std::make_unique<THintManager>();
    Bulles_->ClasseParDefaut = ClasseHint<TKSHintBulle>();
    Bulles_->ClassesParClasse[std::type_index(typeid(TKrnStringList))] = ClasseHint<TKSHintArrondiBlanc>();
    Bulles_->Installer();
}

void TBureauApplication::DeclarerImages() {
    for (const std::string& nom : ImagesAvecVarianteDaltonien())
        DeclarerVarianteDaltonien(TClasseGraphique::Png, nom);
    // Cleared first, so calling DeclarerImages again rebuilds the list instead of adding to it.
    Lettres_.clear();
    for (const TDefinitionImageLettre& d : DefinitionsImagesLettres()) {
        std::string lettre;
        Traduire(CleTexteImageLettre(d.Nom), lettre);
        QFont police(QStringLiteral("Arial"));
        police.setPointSize(d.Taille);
        // Only the recipe is stored: base image, translated letter, Arial at d.Taille points and
        // colour. ImageLettre draws it on each call.
        Lettres_.emplace_back(CleImageLettre(d.Nom),
                              std::make_unique<TTraitementImageEcriture>(
                                  TClasseGraphique::Png, d.Base, TexteQtCp1252(lettre), police, d.Couleur));
    }
}

void TBureauApplication::Liberer() {
    // Cleared only while the toolkit still points at this host, so another application installed
    // since then is left in place.
    if (HoteBoiteOutils_ && ApplicationBoiteOutils() == HoteBoiteOutils_.get())
        DefinirApplicationBoiteOutils(nullptr);
    HoteBoiteOutils_.reset();
    if (Skins_) Skins_->Liberer();
    Bulles_.reset();
    Lettres_.clear();
}

TKSbsSkinData* TBureauApplication::DonneesSkin(int Indice) const {
    return Skins_->DonneesSkin(Indice);
}

bool TBureauApplication::CopierJeuCouleursSkin(int Indice, TJeuxCouleurs& Jeu) const {
    return Skins_->CopierJeuCouleurs(Indice, Jeu);
}

void TBureauApplication::AppliquerSkin(QWidget* Fiche, int Indice) const {
    TKSbsSkinData* skin = DonneesSkin(Indice);
    if (Fiche == nullptr || skin == nullptr) return;
    // A skinnable form takes the data itself; any other widget passes it to its descendants.
    if (auto* skinnable = dynamic_cast<IKSSkinnable*>(Fiche))
        skinnable->SetKSSkinData(skin);
    else
        TOutilSkinnable::AppliquerAuxEnfants(Fiche, skin);
}

QImage* TBureauApplication::ImageSkin(const std::string& Nom, int Indice) const {
    return Skins_->Image(Nom, Indice);
}

std::vector<std::string> TBureauApplication::ClesImagesLettres() const {
    std::vector<std::string> cles;
    for (const auto& [cle, traitement] : Lettres_)
        cles.push_back(cle);
    return cles;
}

QImage TBureauApplication::ImageLettre(const std::string& Cle) const {
    for (const auto& [cle, traitement] : Lettres_)
        if (cle == Cle) return traitement->Executer();
    return ImageDeRemplacement();
}
