// A translation module file: its download, its loading as data and its installation.
//
// TModuleDeRessources(file, trace) names the module file (full name) and an optional trace sink, which
// receives the progress texts in CP1252:
//   MettreAJour(prefix)  downloads prefix + the file's name without its folder. The copy replaces the file
//                        only when all of these hold: the answer's status is 200, the whole announced length
//                        arrived, the body does not begin with "<!DOCTYPE" (an HTML page in place of the
//                        module), its SHA-256 equals the digest that "Config.lng" gives for this file name
//                        (EmpreinteMiseAJourModule; no digest line: no download at all), and it reads as a
//                        module (LireModuleRcc). It is then written to a temporary file of the same folder
//                        and renamed over the file, so a failure never leaves a partial module. Traces
//                        "<file> a été mise à jour" or "Échec de la mise à jour de <file>".
//                        REQUIRES: a QCoreApplication exists (else the download fails and the file stays).
//   Charger(ceder)       loads the file as data (plateforme::ChargerModuleDonnees) when no handle is held and
//                        answers the handle, 0 when the file is missing or is not a module; with ceder the
//                        object forgets the handle, which then belongs to the caller.
//   Installer()          traces "Chargement de <file>", then makes the module the resource module of every
//                        loaded module: an earlier translation module installed there is freed; the first
//                        module receives the handle already loaded, each further one a handle of its own.
// The destructor frees the handle the object still owns.
#pragma once

#include <string>

#include "foundation/object/tobject.h"
#include "i18n/changement_de_langue.h"
#include "platform/files/modules.h"

class TModuleDeRessources : public TObject {
  public:
    TModuleDeRessources(std::string NomFichier, TSortieTrace Trace);
    ~TModuleDeRessources() override;

    bool MettreAJour(const std::string& Prefixe);
    plateforme::THandleModule Charger(bool Ceder);
    void Installer();

    const std::string& NomFichier() const { return nomFichier_; }

  private:
    void Tracer(const std::string& Texte) const;

    std::string nomFichier_;
    TSortieTrace trace_;
    plateforme::THandleModule module_ = 0;
};
