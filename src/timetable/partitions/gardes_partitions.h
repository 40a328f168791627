// Scope guards of this theme's walks: each saves a table's current row on the table's own stack of
// current rows and reads it again when the scope ends (exceptions included).
#pragma once

template <void (*Sauver)(), void (*Restaurer)()>
class TGardeCurseur {
  public:
    TGardeCurseur() { Sauver(); }
    ~TGardeCurseur() { Restaurer(); }
    TGardeCurseur(const TGardeCurseur&) = delete;
    TGardeCurseur& operator=(const TGardeCurseur&) = delete;
};
