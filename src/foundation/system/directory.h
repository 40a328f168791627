// TDirectory: class-level questions about directories (module KSDirectory). Never instantiated.
//
// Names are POSIX paths, passed to the system byte for byte; symbolic links are followed.
#pragma once

#include <string>

#include "foundation/object/classe_finalisable.h"

class TDirectory : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TDirectory)

    // True when Nom names an existing directory. False for an empty name and on any system error.
    static bool Existe(const std::string& Nom);
};
