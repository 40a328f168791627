/*
 * Builds the main window's work group (tabs and displays, with their translated captions and
 * pictures) and owns the pictures its displays point to.
 */
#include "app/fenetres/principale/groupe_travail_zr.h"

#include <QImage>

#include <string_view>

#include "app/fenetres/principale/affichages_principaux.h"
#include "i18n/dictionnaire.h"
#include "platform/text/texte_cp1252.h"
#include "ui/images/images_module.h"

namespace {

// The model's captions and hints are UTF-8 (the tab strips draw them as such); the module's texts are CP1252.
std::string TraductionGroupe(const char* Cle) {
    // Traduire fills texte in CP1252; the conversion gives the UTF-8 the model expects.
    std::string texte;
    Traduire(Cle, texte);
    return plateforme::Cp1252VersUtf8(texte);
}

TOnglet* CreerOnglet(TOnglets& Onglets, const TOngletPrincipal& Ligne) {
    const std::string_view classe = Ligne.Classe;
    // Any class name other than the first three creates a TOngletParametresPublication.
    if (classe == "TOngletPlannings") return Onglets.Creer<TOngletPlannings>(Ligne.Nom);
    if (classe == "TOngletUtilisateurs") return Onglets.Creer<TOngletUtilisateurs>(Ligne.Nom);
    if (classe == "TOngletParametresConnexion") return Onglets.Creer<TOngletParametresConnexion>(Ligne.Nom);
    return Onglets.Creer<TOngletParametresPublication>(Ligne.Nom);
}

}  // namespace

TGroupeDeTravailZR::~TGroupeDeTravailZR() {
    // The displays show the group's pictures: they forget them before the pictures go.
    TOnglets& onglets = GetOnglets();
    // This body runs before the Images_ member is destroyed, so no display is left holding a
    // picture that is already gone.
    for (int i = 0; i < onglets.Nombre(); ++i) {
        TAffichages& affichages = onglets.Objet(i)->GetAffichages();
        for (int j = 0; j < affichages.Nombre(); ++j)
            affichages.Objet(j)->SetImage(nullptr);
    }
}

const QImage* TGroupeDeTravailZR::Image(const std::string& Nom) {
    // operator[] inserts an empty entry on the first request; the loaded image is kept even when
    // the resource was missing (a null QImage), so that load is never retried.
    std::unique_ptr<QImage>& image = Images_[Nom];
    if (image == nullptr) image = std::make_unique<QImage>(ChargerImageRessource(TClasseGraphique::Png, Nom));
    return image.get();
}

std::unique_ptr<TGroupeDeTravailZR> CreerGroupePrincipal() {
    auto groupe = std::make_unique<TGroupeDeTravailZR>(kGroupeDeTravailPrincipal);
    TOnglets& onglets = groupe->GetOnglets();
    for (const TOngletPrincipal& ligne : OngletsPrincipaux()) {
        TOnglet* onglet = CreerOnglet(onglets, ligne);
        onglet->Libelle = TraductionGroupe(ligne.CleLibelle);
        TAffichages& affichages = onglet->GetAffichages();
        for (const TAffichagePrincipal& a : ligne.Affichages) {
            TAffichageZR* affichage = affichages.Creer<TAffichageZR>(a.Nom, a.ClasseFrame);
            affichage->Libelle = TraductionGroupe(a.CleLibelle);
            affichage->Bulle = TraductionGroupe(a.CleBulle);
            // Every display points into the group's own map, which keeps the picture at the same
            // address for the group's lifetime.
            affichage->SetImage(groupe->Image(a.Image));
        }
        affichages.SetCourant(affichages.Objet(0));
    }
    // Relies on the table holding the tabs PLANGS and PRM_PUB and a display LISTE under PLANGS.
    TOnglet* plannings = onglets.ChercherParNom("PLANGS");
    plannings->GetAffichages().SetCourant(plannings->GetAffichages().ChercherParNom("LISTE"));
    onglets.SetCourant(plannings);
    onglets.ChercherParNom("PRM_PUB")->Actif = false;
    return groupe;
}
