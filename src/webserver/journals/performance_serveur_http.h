// Class_Performance_Serveurhttp: the load recorder of the web server. It accumulates, per clock minute, the
// time spent answering requests and the bytes received and sent, and when a later minute begins it appends
// the finished minute to two daily log files under journaux/performance/ of the program folder:
//   "cpu_yyyy-mm-dd.log"       one processor line per minute: the share of the minute spent answering;
//   "bandwith_yyyy-mm-dd.log"  two bandwidth lines per minute: average rate received, then sent (kbit/s).
// Both are HTML pages: created with a page header and a script, then one script call per line, each
// followed by an empty line:
//   <script>document.write (Afficher_Ligne_Cpu (14.05,50));</script>
//   <script>AjouterEvenementEntrant (14.05,1000);</script>
//   <script>AjouterEvenementSortant (14.05,3);</script>
// The time is the hour, "." and the two-digit minute (14.05, 9.07); the processor value is the request
// microseconds div 600000 (600000 µs is 1 % of a minute); the rates are bytes x 8 div 60000 in unsigned
// 32-bit arithmetic, as the counters are.
//
// The minute rolls over in each add operation: when the clock's minute (year, month, day, hour and minute)
// is the stored one, the value is added; otherwise the stored minute is written (Vider), the new minute
// stored, and the counters start again with the value. A minute without requests writes nothing. The files
// are named with the stored minute's own date, so the lines of 23:59 written after midnight go to that
// day's files. The unfinished minute is not written at destruction.
//
// Errors: a folder that cannot be created or a log that cannot be written raises EInOutError
// (fichier_journal.h) from the add operation that made the minute roll over; the new minute is stored all
// the same, so the next request does not retry the failed one.
//
// Main thread only; one recorder per process (held by the HTTP data module).
#pragma once

#include <cstdint>
#include <string>

#include "webserver/journals/horloge_journal.h"

class Class_Performance_Serveurhttp {
  public:
    // Starts with the clock's current minute and zero counters. Horloge (not owned) nullptr: the system's
    // local time.
    explicit Class_Performance_Serveurhttp(const journaux::THorlogeJournal* Horloge = nullptr);

    void AjouterTemps(std::uint32_t Microsecondes);
    void AjouterFluxEntrant(std::uint32_t Octets);
    void AjouterFluxSortant(std::uint32_t Octets);
    // Writes the stored minute: the bandwidth lines first, then the processor line.
    void Vider();

    // The page header and script of each file, as written at the top of a new file.
    static std::string ComposerEntete();
    static std::string ComposerScriptCpu();
    static std::string ComposerScriptDebit();
    // The time of a line: 14.35, 14.05, 9.07.
    static std::string TexteHeure(std::uint32_t Heure, std::uint32_t Minute);

    // The minute being accumulated and its counters.
    std::uint32_t Annee() const { return annee_; }
    std::uint32_t Mois() const { return mois_; }
    std::uint32_t Jour() const { return jour_; }
    std::uint32_t Heure() const { return heure_; }
    std::uint32_t Minute() const { return minute_; }
    std::uint32_t Temps() const { return temps_; }
    std::uint32_t FluxEntrant() const { return fluxEntrant_; }
    std::uint32_t FluxSortant() const { return fluxSortant_; }

  private:
    enum Compteur { cTemps, cEntrant, cSortant };
    void Ajouter(Compteur Quel, std::uint32_t Valeur);
    std::string NomFichier(const std::string& Dossier, const char* Prefixe) const;

    const journaux::THorlogeJournal* horloge_;
    std::uint32_t annee_ = 0;
    std::uint32_t mois_ = 0;
    std::uint32_t jour_ = 0;
    std::uint32_t heure_ = 0;
    std::uint32_t minute_ = 0;
    std::uint32_t temps_ = 0;
    std::uint32_t fluxEntrant_ = 0;
    std::uint32_t fluxSortant_ = 0;
};
