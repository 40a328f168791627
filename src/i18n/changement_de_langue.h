// The language change: the parties that take part in installing a translation module.
//
// INotifiableChangementDeLangue is what a party implements: PreparerChangement(Module) reads what it needs
// from the new module (its resources are readable through plateforme::TrouverRessource) and answers False to
// refuse the change; AppliquerChangement(Module) switches to what it prepared.
//
// TListeNotifiables is the language-change list: interface references without duplicates, in registration
// order. One process-wide instance exists only while it has members (created on the first registration,
// freed whenever it is found empty after a registration, an unregistration or a change).
//
// TListeNotifiables::ChangerModule(file, address prefix, trace sink) is the two-phase change:
//   1. a TModuleDeRessources for the file; 2. when the prefix is not empty, its MettreAJour (a failure keeps
//   the file there); 3. Charger(keep): no handle (missing or unreadable file) answers False; 4. every party,
//   in registration order, prepares with the handle: one refusal destroys the module object (the handle is
//   freed) and answers False, the parties asked before keep their prepared state; 5. Installer; 6. every
//   party applies, in order; 7. True.
// Steps 4 to 6 run under the dictionary's lock (dictionnaire.h), so that no translation sees a half-made
// change; the download and the loading of the file run before it is taken.
//
// Thread-safety: registration, unregistration and changes are serialised by the dictionary's lock.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/object/interface.h"
#include "platform/files/modules.h"

// Receives the progress texts of a module change (CP1252); may be empty.
using TSortieTrace = std::function<void(const std::string& Texte)>;

struct INotifiableChangementDeLangue : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{6A839580-0498-4E00-B216-1882F1485993}");
    virtual bool PreparerChangement(plateforme::THandleModule Module) = 0;
    virtual void AppliquerChangement(plateforme::THandleModule Module) = 0;

  protected:
    ~INotifiableChangementDeLangue() = default;
};

// Class operations on the process-wide language-change list.
class TChangementDeLangue {
  public:
    // Adds the party to the list; True when added (False when it is there already or is nullptr).
    static bool EnregistrerNotifiable(INotifiableChangementDeLangue* Notifiable);
    // Removes the party from the list (nothing when absent).
    static void RetirerNotifiable(INotifiableChangementDeLangue* Notifiable);
    // The number of registered parties (0 when the list does not exist).
    static int NombreNotifiables();
};

class TListeNotifiables {
  public:
    // The two-phase change described in the header comment.
    static bool ChangerModule(const std::string& Fichier, const std::string& Prefixe,
                              const TSortieTrace& Trace);
};
