// Named objects kept for the per-user settings (TProprietes): one list sorted by name, without regard to
// ASCII case, each name with an object attached that the list owns.
//
// Ajouter refuses a name already there by throwing EProprieteEnDouble (nothing changed, the object given is
// destroyed); Objet answers the object of a name (nullptr when absent); Vider destroys every attached object
// and empties the list; destroying the list empties it. Main thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object/tobject.h"

class EProprieteEnDouble : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TProprietes {
  public:
    TProprietes() = default;
    ~TProprietes() { Vider(); }
    TProprietes(const TProprietes&) = delete;
    TProprietes& operator=(const TProprietes&) = delete;

    // The index of the new name in the sorted list.
    int Ajouter(const std::string& Nom, std::unique_ptr<TObject> Objet);
    TObject* Objet(const std::string& Nom) const;
    int IndexDe(const std::string& Nom) const;
    int Nombre() const { return static_cast<int>(Entrees_.size()); }
    // The name and the object at an index of the sorted list. REQUIRES: 0 <= Index < Nombre().
    const std::string& Nom(int Index) const { return Entrees_.at(static_cast<std::size_t>(Index)).first; }
    TObject* ObjetIndex(int Index) const { return Entrees_.at(static_cast<std::size_t>(Index)).second.get(); }
    void Vider();

  private:
    // The position of Nom, or where it would go.
    std::size_t Position(const std::string& Nom) const;

    std::vector<std::pair<std::string, std::unique_ptr<TObject>>> Entrees_;
};
