#include "dataengines/objectdb/columns/champ_publie.h"

#include "dataengines/objectdb/columns/methodes_item_info_acces.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TChampPublie, TProprietePubliee)
TV_DEFINIR_CLASSE(TListeChampsPublies, TListeProprietesPubliees)

TChampPublie::TChampPublie(TConstructionVierge v) : TProprietePubliee(v) {}

TChampPublie::~TChampPublie() = default;

void TChampPublie::Create(TClass ClasseProprietaire_, const std::string& Libelle_,
                          std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_, bool Stocke_) {
    TProprietePubliee::Create(ClasseProprietaire_, Libelle_, NomDuType_, TypeKind_, ClasseObjet_, Stocke_);
    ReferenceIndexee = true;
    ReferenceNulle = true;
    RegleSuppressionReference = RSR_ValeurParDefaut;
    InfosAcces.reset();
}

void TChampPublie::CreateAvecOptions(TClass ClasseProprietaire_, const std::string& Libelle_,
                                     std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_,
                                     bool Stocke_, bool ReferenceIndexee_, bool ReferenceNulle_,
                                     TypeRegleSuppressionReference Regle_,
                                     std::unique_ptr<TInfosAcces> InfosAcces_) {
    TProprietePubliee::Create(ClasseProprietaire_, Libelle_, NomDuType_, TypeKind_, ClasseObjet_, Stocke_);
    ReferenceIndexee = ReferenceIndexee_;
    ReferenceNulle = ReferenceNulle_;
    RegleSuppressionReference = Regle_;
    InfosAcces = std::move(InfosAcces_);
    if (InfosAcces != nullptr) InfosAcces->GarderFiltres();
}

void TChampPublie::SetInfosAcces(std::unique_ptr<TInfosAcces> Valeur) {
    if (Valeur.get() == InfosAcces.get()) {
        (void)Valeur.release();  // the same path: it stays owned once
        return;
    }
    InfosAcces = std::move(Valeur);
    if (InfosAcces != nullptr) InfosAcces->GarderFiltres();
    Stocke = false;
}

std::string TChampPublie::TracerProprietes(TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = TProprietePubliee::TracerProprietes(Traceur);
    texte += Traceur->TracerValeur("ReferenceIndexee", ReferenceIndexee ? "True" : "False");
    texte += Traceur->TracerValeur("ReferenceNulle", ReferenceNulle ? "True" : "False");
    texte += Traceur->TracerValeur("RegleSuppressionReference",
                                   TChaineType::NomRegleSuppression(RegleSuppressionReference));
    if (InfosAcces) texte += Traceur->TracerValeur("InfosAcces", InfosAcces->VersChaine(false));
    return texte;
}

TListeChampsPublies::TListeChampsPublies(TClass Classe, TClass ClasseDescripteur)
    : TListeProprietesPubliees(Classe,
                               ClasseDescripteur != nullptr ? ClasseDescripteur : TChampPublie::Classe()) {}

TListeChampsPublies::~TListeChampsPublies() {
    LibererDescripteurs();
}

TChampPublie* TListeChampsPublies::Champ(int32_t Position) {
    return dynamic_cast<TChampPublie*>(Descripteur(Position));
}
