/*
 * Implements the tree item's navigation: position and visible rank in the owning collection, the
 * parent through the collection's owner, a recursive enabled check, and a two-pass Activer. The
 * first pass polls every SurAvantActivation along the chain, and only then does the second
 * deactivate, switch and activate level by level. Also converts palette colours to colour values
 * and raises the class-mismatch error used by the typed accessors.
 */
#include "ui/navigation/affichages/objet_affichage.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <stdexcept>
#include <vector>

TV_DEFINIR_CLASSE(TObjetAffichage, TObjetInterfacable)

namespace {

// Red goes in the low byte, green in the next and blue in the third; alpha is dropped. E.g.
// QColor(0, 0, 200) gives 200 << 16 = 13107200.
TCouleur CouleurDeQColor(const QColor& Couleur) {
    return static_cast<TCouleur>(Couleur.red()) | (static_cast<TCouleur>(Couleur.green()) << 8) |
           (static_cast<TCouleur>(Couleur.blue()) << 16);
}

TObjetAffichage* CourantDeCollection(const TCollectionAffichage* Collection) {
    return Collection != nullptr ? Collection->Courant() : nullptr;
}

// The object and its current descendants, from the top down, told that they stop being current. A copy of
// the handler is called, so that a handler may replace itself.
void NotifierDesactivation(TObjetAffichage* Objet, bool Indicateur) {
    // Stops at the first level that has no collection or no current object.
    for (; Objet != nullptr; Objet = CourantDeCollection(Objet->Enfants())) {
        const TObjetAffichage::TSurDesactivation gestionnaire = Objet->SurDesactivation;
        if (gestionnaire) gestionnaire(*Objet, Indicateur);
    }
}

}  // namespace

void ErreurClasseAffichage(const TObjetAffichage& Objet, const char* Attendue) {
    throw std::logic_error(std::string("display object \"") + Objet.Nom() + "\" is not a " + Attendue);
}

TCouleur CouleurSystemeFaceBouton() {
    return CouleurDeQColor(QGuiApplication::palette().color(QPalette::Button));
}

TCouleur CouleurSystemeSurbrillance() {
    return CouleurDeQColor(QGuiApplication::palette().color(QPalette::Highlight));
}

TObjetAffichage::TObjetAffichage(std::string Nom) : Nom_(std::move(Nom)) {}

TObjetAffichage::~TObjetAffichage() = default;

void TObjetAffichage::DefinirEnfants(std::unique_ptr<TCollectionAffichage> Enfants) {
    Enfants_ = std::move(Enfants);
}

int TObjetAffichage::Index() const {
    return Collection_ != nullptr ? Collection_->IndexDe(this) : -1;
}

// Example: at index 3 with objects 0 and 2 hidden, the rank is 3 - 2 = 1.
int TObjetAffichage::RangVisible() const {
    if (Collection_ == nullptr) return -1;
    const int index = Index();
    int rang = index;
    for (int i = 0; i < index; ++i)
        if (!Collection_->Objet(i)->Visible) --rang;
    return rang;
}

bool TObjetAffichage::EstCourant() const {
    return Collection_ != nullptr && Collection_->Courant() == this;
}

TObjetAffichage* TObjetAffichage::Parent() const {
    return Collection_ != nullptr ? Collection_->Proprietaire() : nullptr;
}

bool TObjetAffichage::EstActifAvecParents() const {
    if (!Actif || !Visible) return false;
    const TObjetAffichage* parent = Parent();
    return parent == nullptr || parent->EstActifAvecParents();
}

bool TObjetAffichage::Activer(bool AvecParents, bool ParUtilisateur) {
    std::vector<TObjetAffichage*> chaine;
    // Each ancestor is inserted at the front, so the chain reads root first; the current
    // descendants are gathered before any handler runs.
    if (AvecParents)
        for (TObjetAffichage* p = Parent(); p != nullptr; p = p->Parent())
            chaine.insert(chaine.begin(), p);
    chaine.push_back(this);
    for (TObjetAffichage* d = CourantDeCollection(Enfants()); d != nullptr;
         d = CourantDeCollection(d->Enfants()))
        chaine.push_back(d);

    // A pass of its own ahead of the switching loop: merged with it, a refusal low in the chain
    // would leave the upper levels already switched.
    for (TObjetAffichage* objet : chaine) {
        // Copied before the call so that the handler may reassign SurAvantActivation on its own
        // object while it runs.
        const TSurAvantActivation gestionnaire = objet->SurAvantActivation;
        if (!gestionnaire) continue;
        bool autoriser = true;
        gestionnaire(*objet, ParUtilisateur, autoriser);
        if (!autoriser) return false;
    }

    for (TObjetAffichage* objet : chaine) {
        TCollectionAffichage* collection = objet->Collection();
        if (collection == nullptr) continue;
        const bool demande = objet == this;
        // The outgoing object is notified before SetCourant, so its SurDesactivation still finds
        // it current.
        NotifierDesactivation(collection->Courant(), ParUtilisateur && demande);
        collection->SetCourant(objet);
        const TSurActivation gestionnaire = objet->SurActivation;
        if (gestionnaire) gestionnaire(*objet, ParUtilisateur, demande);
    }
    return true;
}

// Climbs one level at a time. E.g. for a display whose tab is disabled, the answer is the first
// other enabled, visible tab of the work group, the tab itself and not a display in it.
TObjetAffichage* TObjetAffichage::AutreObjetActivable() const {
    auto premierAutre = [this]() -> TObjetAffichage* {
        if (Collection_ == nullptr) return nullptr;
        for (int i = 0; i < Collection_->Nombre(); ++i) {
            TObjetAffichage* objet = Collection_->Objet(i);
            if (objet != this && objet->Actif && objet->Visible) return objet;
        }
        return nullptr;
    };
    const TObjetAffichage* parent = Parent();
    if (parent == nullptr) return premierAutre();
    if (parent->Visible && parent->Actif)
        if (TObjetAffichage* frere = premierAutre()) return frere;
    return parent->AutreObjetActivable();
}

TCouleur TObjetAffichage::CouleurFond() const {
    return CouleurSystemeFaceBouton();
}

TCouleur TObjetAffichage::CouleurSelection() const {
    return CouleurSystemeSurbrillance();
}

TCouleur TObjetAffichage::CouleurBordure() const {
    return kCouleurNoire;
}

const QImage* TObjetAffichage::Icone() const {
    return nullptr;
}
