/*
 * Keeps one process-wide table from class name to class record. The first Enregistrer call creates
 * it and enrolls the registry for finalisation. Finaliser drops the table, and the next
 * Enregistrer builds a fresh one and enrolls again. Lookups never create the table, so before any
 * registration they answer nullptr.
 */
#include "foundation/object/gestionnaire_noms_de_classe.h"

#include <memory>

#include "foundation/containers/associations/association_string_class.h"

TV_DEFINIR_CLASSE(TGestionnaireNomsDeClasse, TClasseFinalisable)

namespace {

// A function-local static is initialised on first call, so the pointer exists whenever a unit
// initialisation first calls Enregistrer; it stays empty until then.
std::unique_ptr<TAssociationStringClass>& Table() {
    static std::unique_ptr<TAssociationStringClass> table;
    return table;
}

}  // namespace

EClasseInconnue::EClasseInconnue(std::string_view Nom)
    : std::runtime_error("Classe non enregistrée : " + std::string(Nom)), Nom_(Nom) {}

void TGestionnaireNomsDeClasse::Enregistrer(TClass Classe) {
    if (Classe == nullptr)
        throw std::invalid_argument("TGestionnaireNomsDeClasse::Enregistrer : classe nulle");
    auto& table = Table();
    if (!table) {
        table = std::make_unique<TAssociationStringClass>(false, false);
        TClasseFinalisable::Enregistrer<TGestionnaireNomsDeClasse>();
    }
    table->Ecrire(Classe->NomClasse, Classe);
}

TClass TGestionnaireNomsDeClasse::Trouver(std::string_view Nom) {
    const auto& table = Table();
    return table ? table->Lire(Nom) : nullptr;
}

TClass TGestionnaireNomsDeClasse::TrouverOuErreur(std::string_view Nom) {
    TClass classe = Trouver(Nom);
    if (classe == nullptr) throw EClasseInconnue(Nom);
    return classe;
}

void TGestionnaireNomsDeClasse::Finaliser() {
    Table().reset();
}

void EnregistrerClasse(TClass Classe) {
    TGestionnaireNomsDeClasse::Enregistrer(Classe);
}
