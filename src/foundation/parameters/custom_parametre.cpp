#include "foundation/parameters/custom_parametre.h"

#include "foundation/services/ramasse_miettes.h"

TV_DEFINIR_CLASSE_VIERGE(TCustomParametre, TCustomSerializable)

TCustomParametre::TCustomParametre(bool Temporaire) {
    if (Temporaire) RendreTemporaire();
}

TCustomParametre::TCustomParametre(std::string Nom, bool Temporaire) : Nom(std::move(Nom)) {
    if (Temporaire) RendreTemporaire();
}

// Also when the flag is clear: the parameter may have been handed to the collector directly.
TCustomParametre::~TCustomParametre() {
    TSingletonRamasseMiettes::Retirer(this);
    LibererCompagnonTrace();
}

void TCustomParametre::Ecrire(IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireChaine(Nom);
    Formatter->EcrireEntier(Indice);
    Formatter->EcrireBooleen(Temporaire_);
}

void TCustomParametre::Lire(IFormatter* Formatter, TClasseFormat) {
    Formatter->LireChaine(Nom);
    Formatter->LireEntier(Indice);
    bool temporaire = false;
    Formatter->LireBooleen(temporaire);
    if (temporaire) RendreTemporaire();
}

void TCustomParametre::CreateNomme(const std::string& NomParametre, bool Temporaire) {
    Nom = NomParametre;
    if (Temporaire) RendreTemporaire();
}

void TCustomParametre::Assigner(TCustomParametre& Autre) {
    Nom = Autre.Nom;
}

std::string TCustomParametre::TracerProprietes(TCustomTraceur*) {
    return {};
}

std::string TCustomParametre::TracerContenu(bool, TCustomTraceur*) {
    return {};
}

std::string TCustomParametre::Tracer(bool Detail, TCustomTraceur* Traceur) {
    return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
}

std::string TCustomParametre::TexteTrace() {
    if (!GetTraceActive()) return {};
    return Tracer(false, nullptr);
}

void TCustomParametre::RendreTemporaire() {
    TSingletonRamasseMiettes::Ajouter(this);
    Temporaire_ = true;
}

void TCustomParametre::RendrePermanent() {
    TSingletonRamasseMiettes::Retirer(this);
    Temporaire_ = false;
}

bool TCustomParametre::EstTemporaire() {
    return TSingletonRamasseMiettes::IndiceDe(this) >= 0;
}

bool TCustomParametre::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<ITracable>(this, iid, out) || OffrirInterface<IObjetTemporaire>(this, iid, out) ||
           TCustomSerializable::GetInterface(iid, out);
}

std::unique_ptr<TCustomParametre> TCustomParametre::CreerParametre(TClass Classe, const std::string& Nom,
                                                                   bool Temporaire) {
    if (Classe == nullptr || !Classe->InheritsFrom(TCustomParametre::Classe()) ||
        Classe->CreerVierge == nullptr)
        throw std::invalid_argument("CreerParametre : classe de paramètre invalide");
    std::unique_ptr<TCustomParametre> parametre(static_cast<TCustomParametre*>(Classe->CreerVierge()));
    parametre->CreateNomme(Nom, Temporaire);
    parametre->AfterConstruction();
    return parametre;
}
