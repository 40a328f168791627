// TPath: class-level questions about paths (module KSPath). Never instantiated.
//
// Names are POSIX paths, passed to the system byte for byte; symbolic links are followed.
#pragma once

#include <string>

#include "foundation/object/classe_finalisable.h"

class TPath : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TPath)

    // True when Nom names an existing file or directory. False for an empty name and on any system error
    // (a link to nothing does not exist).
    static bool Existe(const std::string& Nom);
};
