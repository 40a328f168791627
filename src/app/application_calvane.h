// TApplicationCalvane: the root of the program's one application object, its run sequence and main loop.
//
// The application object is an instance of a chain of classes, each layer adding one concern:
//   TObjetAbonne > TApplicationCalvane > TApplicationDBCalvane > TApplicationNetlib >
//   TApplicationCommuneCalvane > TApplicationZR > TApplicationZRBase > TApplicationServeurHttp
// The program's entry creates it (ObtenirApplication) and calls Executer; everything from start-up to
// shutdown goes through the chain's virtual operations.
//
// Construction is in two steps, as a virtual constructor is here: the C++ constructors set the fields, then
// AfterConstruction (run by ObtenirApplication, and by whoever creates an application object directly) calls
// the most derived DefinirIdentiteService and decides the service mode from the command line.
//
// Executer: Initialiser (an exception is logged, recorded in CodeSortie and terminates the loop at once;
// EArretDemarrage, a stop requested during the start, only terminates it), BouclerMessages, Finaliser
// (exactly once). No exception leaves it.
//
// InterrompreDemarrageSiArret: between two steps of the start, raises EArretDemarrage when a stop signal came
// (plateforme::SignalArretRecu), so that the start goes no further and the end runs in its usual order. A
// loop asked to end otherwise (a service dispatcher that cannot reach the service manager) lets the start
// finish.
//
// Initialiser / Finaliser nest: NiveauInitialisation counts the calls; only the outermost Initialiser acts
// (idle step on the platform loop, exception handler, service dispatcher in service mode), only the
// Finaliser matching it undoes them (service stopped, idle step removed, the components still owned by the
// application destroyed, last created first). Neither acts without the platform application
// (platform/application_plateforme.h), though the counter still counts.
//
// BouclerMessages: until the platform application is terminated, handles one message at a time; each time
// the queue is empty (the dispatcher is about to wait) the application services of kind 0 run, then the idle
// step SurRepos. An exception from a message's handler or from a service goes to the loop's exception
// handler (logged) and the loop goes on. After the loop the kind-0 services run once more, then every
// service is deactivated.
//
// Messages and reports go through the user-interface services (platform/interface_utilisateur.h): headless,
// each is a line on the standard error stream. The loop has no main form, hint or window procedure to run:
// the program has no window.
//
// Everything runs on the main thread, except what the service object says of its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/object/abonnement.h"
#include "foundation/object/classe_finalisable.h"

class TServiceNTCalvane;
class TApplicationCalvane;

class EArretDemarrage : public std::runtime_error {
  public:
    EArretDemarrage() : std::runtime_error("arr\xEAt demand\xE9 pendant le d\xE9marrage") {}
};

void InterrompreDemarrageSiArret();

// The idle callback: sender and Done (true on entry; false asks for the idle step again at once).
using TSurRepos = std::function<void(TObject* Sender, bool& Done)>;

// A class of application, reduced to its virtual constructor (AfterConstruction not yet run).
using TClasseApplication = std::unique_ptr<TApplicationCalvane> (*)();

template <class T>
std::unique_ptr<TApplicationCalvane> CreerApplicationDe() {
    return std::make_unique<T>();
}

// The class of the application object; set by the application unit's start-up step.
extern TClasseApplication ClasseApplication;

class TApplicationCalvane : public TObjetAbonne {
    TV_DECLARER_CLASSE(TApplicationCalvane)

    TApplicationCalvane();
    ~TApplicationCalvane() override;

    // DefinirIdentiteService, then the service mode (see above).
    void AfterConstruction() override;

    virtual void DefinirIdentiteService() {}
    // Both show Texte alone in a plain information message (the user-interface services; the title is not
    // shown at this layer). Texts are CP1252.
    virtual void AfficherMessage(const std::string& Titre, const std::string& Texte);
    virtual void AfficherRapport(const std::string& Titre, const std::string& Texte);
    virtual void EditerTraduction(const std::string& /*NomDialogue*/) {}
    // An empty title.
    virtual void LireTitreDialogue(const std::string& NomDialogue, std::string& Titre);
    // The application takes Fiche over (a form or a data module; nullptr is accepted and answers nullptr) and
    // answers it; it lives until LibererFiche or the outermost Finaliser.
    virtual TObject* CreerFiche(std::unique_ptr<TObject> Fiche);
    void Executer();
    virtual void Initialiser();
    virtual void Finaliser();
    virtual void BouclerMessages();

    // Destroys a form created by CreerFiche (nothing when the application does not own it).
    void LibererFiche(TObject* Fiche);
    // The forms owned, first created first.
    std::vector<TObject*> Fiches() const;

    void DemarrerModeService();
    void ArreterModeService();
    // Raison (when given): why the service was not created (TServiceControlManager::InstallerService).
    bool InstallerService(std::string* Raison = nullptr);
    bool SupprimerService();
    std::int32_t EtatServiceWindows();
    void SetNomService(const std::string& Valeur);
    void SetNomAffichageService(const std::string& Valeur);
    void SetDescriptionService(const std::string& Valeur);
    void SetParametresService(const std::vector<std::string>& Valeur);
    bool EnModeService() const;

    // The idle step: while Actif, SurReposApplication when assigned, then the services of kind 1.
    void SurRepos(TObject* Sender, bool& Done);

    // 0, or 1 when the start-up failed or the service dispatcher could not reach the service manager: the
    // program's exit code.
    int CodeSortie() const noexcept { return CodeSortie_; }
    void SignalerEchec() noexcept { CodeSortie_ = 1; }

    std::string NomApplication;
    bool Actif = true;
    std::unique_ptr<TServiceNTCalvane> ServiceNT;
    std::int32_t NiveauInitialisation = 0;
    TSurRepos SurReposApplication;

  private:
    std::vector<std::unique_ptr<TObject>> Fiches_;
    int CodeSortie_ = 0;
};

// The single application object: created on the first call through ClasseApplication (then
// AfterConstruction), TInstanceApplicationCalvane registered for finalisation. Throws std::logic_error when
// ClasseApplication is not set.
TApplicationCalvane* ObtenirApplication();
// True when the application object exists (without creating it).
bool ApplicationExiste() noexcept;

class TInstanceApplicationCalvane : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TInstanceApplicationCalvane)
    static TApplicationCalvane* Instance();
    // Frees the application object and clears the reference.
    static void Finaliser();
};

// Writes one log line to the standard error stream: the CP1252 text converted to UTF-8 (a text that is
// valid UTF-8 already, such as some exceptions' messages, is written as it is).
void JournaliserTexte(const std::string& Texte);

// Throws EInvalidCast.
[[noreturn]] void LeverTranstypageApplication();

// The typed accessors: the application object checked against a class (EInvalidCast when it is not one).
template <class T>
T* ObtenirApplicationComme() {
    T* application = dynamic_cast<T*>(ObtenirApplication());
    if (application == nullptr) LeverTranstypageApplication();
    return application;
}
