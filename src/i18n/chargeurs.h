// The replacement loaders: how the program's resources are read once the localisation layer stands.
//
// InstallerChargeurs() puts them in place of the platform's default loaders (platform/text/chaine_ressource.h,
// platform/files/modules.h); the localisation layer's start-up calls it, which is what "redirected loaders" means
// here. RetirerChargeurs() puts the defaults back.
//
//   LoadResourceModuleModifiee(file)  runs ChangerDeLangue for the user's default locale without a trace
//                                     sink (which chooses, may update, loads and installs the translation
//                                     module), then answers the resource module of the first loaded module
//                                     whose file name equals the given one exactly, else 0.
//   LoadResStringModifiee(rec)        outside a lookup of this thread: TraduireRessource(id, module, 0)
//                                     under a per-thread re-entry guard; inside one (a resource string asked
//                                     for while the dictionary is being created or searched on this thread):
//                                     the owning module's own string table, buffer of 4096 characters.
//   LoadStrModifiee(id)               the string tables of the loaded modules' own instances, in list order,
//                                     buffer of 1024; the first non-empty text, else empty. Not translated.
//   FmtLoadStrModifiee(id, args)      LoadStrModifiee, then FormaterTexte with the arguments.
//   InternalReadComponentResModifiee(name, reader)
//                                     a window's resource is read from the executable (the module that holds
//                                     every window class here), never from the translation module: False when
//                                     the executable has no RCDATA resource of that name, else the reader is
//                                     called with its bytes and True is answered.
//   DemarrerTraduction(trace)         the translation start hook: nothing when UNatureExecutable is 1;
//                                     otherwise it installs the loaders itself.
//
// GardeRessourceActive() tells whether the calling thread is inside a dictionary lookup or creation; the
// dictionary sets the guard around its creation with TGardeRessource.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/trace/traceur_format.h"
#include "i18n/changement_de_langue.h"
#include "platform/text/chaine_ressource.h"

plateforme::THandleModule LoadResourceModuleModifiee(const std::string& NomFichier);
std::string LoadResStringModifiee(const plateforme::TResStringRec& Rec);
std::string LoadStrModifiee(std::int32_t Identifiant);
std::string FmtLoadStrModifiee(std::int32_t Identifiant, std::span<const TArgumentFormat> Arguments);
bool InternalReadComponentResModifiee(std::string_view NomRessource,
                                      const std::function<void(const std::string& Octets)>& Lecteur);
void DemarrerTraduction(const TSortieTrace& Trace);

void InstallerChargeurs();
void RetirerChargeurs();

bool GardeRessourceActive();

// Sets the calling thread's re-entry guard for its lifetime (restores the previous state after).
class TGardeRessource {
  public:
    TGardeRessource();
    ~TGardeRessource();
    TGardeRessource(const TGardeRessource&) = delete;
    TGardeRessource& operator=(const TGardeRessource&) = delete;

  private:
    bool precedente_;
};
