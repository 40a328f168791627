// Service mode on systemd: the service object of the application, its dispatcher thread, and the control
// operations (install, find, delete, query) over systemctl.
//
// Identity: NomService (".NETZR60Service" or ".NETZR60Service<profile number>"), NomAffichage (the display
// name, "Calvane - Serveur Http ZR60 ..."), Description, Parametres (the arguments placed between the
// executable and "-svc": the profile name). The systemd unit is named after the service: NomUnite gives the
// service name lower-cased without its leading dot, followed by ".service".
//
// The unit written by InstallerService (file <DossierUnites>/<unit>; platform/systemd.h):
//   Description=<display name>, a comment line with the description;
//   ExecStart=<executable> <each parameter> -svc, every argument quoted and escaped for systemd, so that a
//   profile name holding quotes, "%", "$" or "\" reaches the program unchanged;
//   the credentials of the login (Identifiants: the text "%d %s%s" of the length of the user code, the code
//   and the password) never on the command line: they go to a root-only file (mode 0600) in
//   DossierIdentifiants, encrypted with the host's credential key by systemd-creds when it can
//   (LoadCredentialEncrypted=), else in clear (LoadCredential=), which the unit hands to the service under
//   the name "identifiants" (systemd gives the clear text in $CREDENTIALS_DIRECTORY, readable by the
//   service alone);
//   User= the owner of the executable's folder (the program writes its journals there), or the account
//   "nobody" when that owner is root; the service holds CAP_NET_BIND_SERVICE and nothing else
//   (AmbientCapabilities, CapabilityBoundingSet, NoNewPrivileges); LimitNOFILE=65536 lets it hold many
//   clients at once (each holds a descriptor).
// Then "systemctl daemon-reload" and "systemctl enable <unit>" (automatic start). Any failure removes what
// was written and answers false, with why (the file and the system's reason, or the command and what it
// said) for the caller's box.
//
// Running as a service ("-svc" or "/svc" in any case on the command line, and a service name): Demarrer
// starts TServiceStartThread, the dispatcher. The service manager is reached when the process runs under
// systemd (INVOCATION_ID set); otherwise the dispatcher fails at once (Retour 1), as one started outside the
// service manager does, and ends the main loop. Under systemd the service reports "running", then waits for
// the stop request: SIGTERM (or SIGINT, SIGHUP) is the stop control, TraiterControle(1) reports "stopped";
// the thread then ends and terminates the main loop, and the shutdown order runs. Arreter (from Finaliser)
// reports "stopped" when not yet done, wakes the thread and waits for it.
//
// States (EtatService): 0 not found, 1 stopped, 2 start pending, 3 stop pending, 4 running, 5 continue
// pending (systemd's "reloading"), from "systemctl show -p LoadState -p ActiveState".
//
// Statut and Arrete are written by the dispatcher thread and the main thread: they are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plateforme {
class TAttenteArret;
}

// The status record of the service: the state, the accepted controls, the exit codes and the progress it
// reports to the service manager.
struct TStatutService {
    std::atomic<std::uint32_t> TypeService{0};
    std::atomic<std::uint32_t> EtatCourant{0};
    std::atomic<std::uint32_t> ControlesAcceptes{0};
    std::atomic<std::uint32_t> CodeSortieWin32{0};
    std::atomic<std::uint32_t> CodeSortieService{0};
    std::atomic<std::uint32_t> PointControle{0};
    std::atomic<std::uint32_t> AttenteIndiquee{0};
};

class TServiceNTCalvane;

class TServiceStartThread {
  public:
    // Starts the thread at once. REQUIRES: Service outlives the thread.
    explicit TServiceStartThread(TServiceNTCalvane& Service);
    // Wakes and joins the thread when still running.
    ~TServiceStartThread();
    void Reveiller() noexcept;
    void Attendre();
    // 0, or 1 when the service manager could not be reached. Read after Attendre.
    int Retour() const noexcept { return Retour_.load(); }

  private:
    void Execute();

    TServiceNTCalvane& Service_;
    std::unique_ptr<plateforme::TAttenteArret> Arret_;
    std::atomic<int> Retour_{0};
    std::thread Thread_;
};

class TServiceNTCalvane {
  public:
    TServiceNTCalvane();
    ~TServiceNTCalvane();

    // ModeService := a name is set and an argument after the first is "svc" introduced by "-" or "/", in any
    // case.
    void DeterminerModeService(const std::vector<std::string>& LigneDeCommande);
    void Demarrer();
    void TraiterControle(std::uint32_t Code);
    // Answers the dispatcher thread's Retour (0 without a thread).
    int Arreter();
    // The entry of the service: reports "running" (called by the dispatcher thread).
    void DemarrerService();

    std::string NomService;
    std::string NomAffichage;
    std::string Description;
    std::vector<std::string> Parametres;
    // Plain credentials for the root-only credential file; never logged.
    std::string Identifiants;
    std::atomic<bool> Arrete{false};
    bool ModeService = false;
    TStatutService Statut;
    std::unique_ptr<TServiceStartThread> Thread;
};

// The unit name of a service name (see above); a name already ending in ".service" is kept.
std::string NomUnite(const std::string& NomService);

// The control operations. Every one answers false, 0 or nothing when systemctl cannot be run.
class TServiceControlManager {
  public:
    // Whether this process may write the unit folder and the credential folder (each, or its nearest existing
    // parent when it is still to be made); false with Dossier the first one it may not. Installing and
    // removing refuse at once without these rights, before anything is written or disabled.
    static bool DroitsServices(std::string& Dossier);
    // Raison (when given; CP1252): why the service was not created (the program run as a service, a name
    // that is no unit name, the rights, a file not written, a systemctl command failed), empty on success.
    static bool InstallerService(TServiceNTCalvane& Service, std::string* Raison = nullptr);
    static bool SupprimerService(TServiceNTCalvane& Service);
    // Disables the unit, removes its file and its credential file, reloads systemd; true when the unit file
    // was removed and systemd reloaded.
    static bool SupprimerServiceNomme(const std::string& Nom);
    static std::int32_t EtatService(const std::string& Nom);
    // The services whose display name begins with "Calvane -" and contains Texte (case-sensitive; every one
    // when Texte is empty), and with Chemin not empty only those whose program path begins with Chemin,
    // bare or between double quotes, in any letter case. Noms gets unit names, NomsAffichage display names
    // (CP1252). True when any was found.
    static bool ChercherServices(std::vector<std::string>& Noms, std::vector<std::string>& NomsAffichage,
                                 const std::string& Chemin, const std::string& Texte);
    static bool ExisteServices(const std::string& Texte, const std::string& Chemin);
    // Deletes every service ChercherServices finds for Texte, waits DelaiApresSuppression ms after each,
    // and reports each one's state afterwards through the application's AfficherMessage, one line each.
    static void SupprimerServices(const std::string& Texte);

    // The wait after each deletion in SupprimerServices (tests shorten it).
    static inline std::int32_t DelaiApresSuppression = 1000;
};

// The text of the unit file of a service (see above): Executable is the program's full path, Utilisateur
// the account it runs as, Identifiants the credential file's path (empty: none), Chiffres whether that file
// is encrypted for systemd (LoadCredentialEncrypted= instead of LoadCredential=).
std::string TexteUniteService(const TServiceNTCalvane& Service, const std::string& Executable,
                              const std::string& Utilisateur, const std::string& Identifiants,
                              bool Chiffres = false);
