// TAssociationNomClasse: the parameter-type registry, from a property type name to the parameter class that
// holds values of that type (custom_parametre.h).
//
// Names are stored upper-cased (ASCII letters only) and looked up exactly, as byte strings: callers pass the
// upper-cased names that the property descriptions hold, so "LongInt" registered is found by "LONGINT" and
// not by "LongInt". Registering a name again replaces its class: the later registration wins. Classes are
// not owned.
//
// The table is created by the first registration, which also puts the registry in the finalisation list
// (classe_finalisable.h); its Finaliser destroys the table, after which nothing is found until a class is
// registered again. The registry is filled by the start-up steps of the modules, on the main thread; nothing
// is locked.
#pragma once

#include <string>
#include <string_view>

#include "foundation/object/classe_finalisable.h"
#include "foundation/object/tobject.h"

class TAssociationNomClasse : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TAssociationNomClasse)

    // Destroys the table.
    static void Finaliser();
};

// Stores Classe under the upper-cased NomType. REQUIRES: Classe != nullptr (std::invalid_argument otherwise).
void EnregistrerClasseParametre(TClass Classe, std::string_view NomType);
// The class stored under exactly NomType; nullptr when there is none or nothing was ever registered.
TClass TrouverClasseParametre(std::string_view NomType);
