// TGestionnaireNomsDeClasse: finds a class by its name when an object is read back from a stream.
//
// Names are the classes' own names as declared (TClassInfo::NomClasse, "TErreur"), compared as byte strings:
// case matters. The table is created by the first registration, which also puts the registry in the
// finalisation list; its Finaliser destroys the table, after which Trouver answers nullptr until a class is
// registered again. Registering a class again changes nothing; a different class under the same name replaces
// the earlier one. Classes are not owned. Main thread only; nothing is locked.
//
// An unknown name is an explicit failure: Trouver answers nullptr for the caller to test, and
// TrouverOuErreur throws EClasseInconnue, which the stream readers turn into a read error.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/object/classe_finalisable.h"
#include "foundation/object/tobject.h"

// A class name that no class is registered under.
class EClasseInconnue : public std::runtime_error {
  public:
    explicit EClasseInconnue(std::string_view Nom);
    const std::string& NomClasse() const noexcept { return Nom_; }

  private:
    std::string Nom_;
};

class TGestionnaireNomsDeClasse : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TGestionnaireNomsDeClasse)

    // Stores Classe under its own name.
    // REQUIRES: Classe != nullptr (std::invalid_argument otherwise).
    static void Enregistrer(TClass Classe);
    // The class registered under exactly Nom, or nullptr (also when nothing was ever registered).
    static TClass Trouver(std::string_view Nom);
    // The class registered under exactly Nom; throws EClasseInconnue when there is none.
    static TClass TrouverOuErreur(std::string_view Nom);
    // Destroys the table.
    static void Finaliser();
};

// What unit initialisations call: TGestionnaireNomsDeClasse::Enregistrer.
void EnregistrerClasse(TClass Classe);
