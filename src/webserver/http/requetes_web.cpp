#include "webserver/http/requetes_web.h"

#include "platform/text/texte_locale.h"
#include "webserver/http/outils_http.h"

namespace {

bool MemeNom(const std::string& A, const std::string& B) {
    return plateforme::ComparerTexteLocale(A, B) == 0;
}

}  // namespace

TRequete::TRequete(TListeRequetes& Collection) : collection_(&Collection) {
    for (int n = 1;; ++n) {
        const std::string nom = "Requete " + std::to_string(n);
        if (Collection.Chercher(nom) == nullptr) {
            name_ = nom;
            break;
        }
    }
}

void TRequete::Changed() {
    if (collection_->SurModification) collection_->SurModification(*this);
}

void TRequete::SetName(const std::string& Valeur) {
    if (MemeNom(Valeur, name_)) return;
    for (const auto& autre : collection_->items_)
        if (autre.get() != this && MemeNom(autre->name_, Valeur)) throw ENomRequeteDuplique();
    if (motCle_ == name_) motCle_ = Valeur;
    name_ = Valeur;
    Changed();
}

void TRequete::SetMotCle(const std::string& Valeur) {
    if (EgalSansCasse(Valeur, motCle_)) return;
    motCle_ = Valeur;
    Changed();
}

void TRequete::SetDefault(bool Valeur) {
    if (Valeur == default_) return;
    if (Valeur) {
        for (const auto& autre : collection_->items_)
            if (autre.get() != this && autre->default_) {
                autre->default_ = false;
                autre->Changed();
            }
    }
    default_ = Valeur;
    Changed();
}

void TRequete::SetEnabled(bool Valeur) {
    if (Valeur == enabled_) return;
    enabled_ = Valeur;
    Changed();
}

void TRequete::SetVisible(bool Valeur) {
    if (Valeur == visible_) return;
    visible_ = Valeur;
    Changed();
}

void TRequete::SetCommentaire(const std::string& Valeur) {
    if (Valeur == commentaire_) return;
    commentaire_ = Valeur;
    Changed();
}

void TRequete::Assign(const TRequete& Source) {
    SetName(Source.name_);
    motCle_ = Source.motCle_;
    TypeRequete = Source.TypeRequete;
    OnComposePageHtml = Source.OnComposePageHtml;
    SetDefault(Source.default_);
    enabled_ = Source.enabled_;
    visible_ = Source.visible_;
    commentaire_ = Source.commentaire_;
    SurActivation = Source.SurActivation;
    SurDesactivation = Source.SurDesactivation;
    Changed();
}

TRequete& TListeRequetes::Add() {
    items_.push_back(std::unique_ptr<TRequete>(new TRequete(*this)));
    return *items_.back();
}

void TListeRequetes::Delete(std::size_t Index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Index));
}

void TListeRequetes::Clear() {
    items_.clear();
}

void TListeRequetes::Assign(const TListeRequetes& Source) {
    if (&Source == this) return;
    Clear();
    for (const auto& item : Source.items_) {
        TRequete& copie = Add();
        copie.Assign(*item);
    }
}

TRequete* TListeRequetes::Chercher(const std::string& Nom) const {
    for (const auto& item : items_)
        if (MemeNom(item->name_, Nom)) return item.get();
    return nullptr;
}

std::string TListeRequetes::TitreColonne(int Colonne) {
    switch (Colonne) {
        case 0:
            return plateforme::ChargerChaineRessource(RequetesWeb_RS_ColonneMotCle);
        case 1:
            return plateforme::ChargerChaineRessource(RequetesWeb_RS_ColonneActive);
        case 2:
            return plateforme::ChargerChaineRessource(RequetesWeb_RS_ColonneDefaut);
        case 3:
            return plateforme::ChargerChaineRessource(RequetesWeb_RS_ColonneMethode);
        case 4:
            return plateforme::ChargerChaineRessource(RequetesWeb_RS_ColonneCommentaire);
        default:
            return {};
    }
}

std::string TListeRequetes::TexteCellule(std::size_t Index, int Colonne) const {
    const TRequete& r = Items(Index);
    switch (Colonne) {
        case 0:
            return r.MotCle();
        case 1:
            return r.Enabled() ? "True" : "False";
        case 2:
            return r.Default() ? "*" : "";
        case 3:
            return r.TypeRequete == TTypeRequete::GET ? "GET" : "POST";
        case 4:
            return r.Commentaire();
        default:
            return {};
    }
}
