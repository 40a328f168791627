// TTraceSimple: an append-only trace file whose level of detail is set at run time, and the network trace.
//
// A line is written when its level is within the trace's level (level 0: the trace is off and a line costs
// one comparison). Each line opens the file, goes to its end, writes, and closes it, so the file can be read
// or removed while the program runs; a missing folder is created again. A missing file and its folders are
// made as the program makes every file as the superuser (platform/files/proprietaire_herite.h: the owner and
// group of the folder that holds them), so that a service's account keeps writing a trace a window run as
// root started in its folder. Line format:
//   with the time-stamp option     "dd/mm/yyyy hh:nn:ss : " + indentation + text + CR LF
//   without it                     indentation + text + CR LF
// where the indentation is that many spaces (Indenter / Desindenter move it by 2, never below 0). A file that
// cannot be opened, created or written loses the line, and the loss goes to the error sink
// (foundation/results/puits_erreurs.h, origin "Trace <name>", naming the file and the reason), once for a
// run of lost lines; nothing is raised: a trace must never stop the program.
//
// SetNiveau writes the state line "Trace activée (%d)." when the level changes to 1 or more and the
// state-lines option is set.
//
// Every trace created is kept in a process-wide list (Traces); its destructor removes it. The list and the
// traces left in it stay usable to the end of the process (the process's exit releases them), so that code
// running during static destruction can still write.
//
// The network trace (TraceReseau): named "Reseau", both options set, the file named after the executable
// with its extension replaced by ".Reseau.traces", in the program folder. Its level is the integer value
// "Reseau" under "Software\Ombrelys\Traces" in the machine scope of the settings store (LireNiveauTrace),
// read when the trace is first used and again by RelireNiveauTraceReseau. The transports write at level 1 the
// activation lines, at 2 the socket connection lines, at 9 every order sent and dispatched.
//
// Secrets (key texts, envelopes, passwords) are never written to a trace.
//
// Thread-safe: lines are written under the trace's own lock.
#pragma once

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/trace/traceur_format.h"

class TTraceSimple {
  public:
    TTraceSimple(std::string Nom, bool LignesEtat, bool Horodatage, std::string NomFichier);
    ~TTraceSimple();
    TTraceSimple(const TTraceSimple&) = delete;
    TTraceSimple& operator=(const TTraceSimple&) = delete;

    const std::string& Nom() const noexcept { return nom_; }
    std::string NomFichier();
    // Writes to another file from the next line on (a test, or a program folder chosen after start-up).
    void DefinirNomFichier(std::string NomFichier);
    int Niveau() const noexcept { return niveau_.load(std::memory_order_relaxed); }
    int Indentation() const noexcept { return indentation_.load(std::memory_order_relaxed); }
    bool EstActif(int NiveauLigne) const noexcept { return NiveauLigne <= Niveau() && Niveau() > 0; }

    void SetNiveau(int Niveau);
    void Desactiver() { SetNiveau(0); }
    void Indenter() noexcept;
    void Desindenter() noexcept;

    void Tracer(std::string_view Texte, int NiveauLigne);
    // Formats (traceur_format.h) only when the line is written.
    void TracerFormat(std::string_view Format, std::initializer_list<TArgumentFormat> Arguments,
                      int NiveauLigne);
    void TracerEtat(std::string_view Texte, bool Option, int NiveauLigne);

    // The traces alive, in creation order.
    static std::vector<TTraceSimple*> Traces();

  private:
    void Ecrire(std::string_view texte);

    std::string nom_;
    std::string fichier_;
    std::atomic<int> niveau_{0};
    std::atomic<int> indentation_{0};
    bool lignesEtat_;
    bool horodatage_;
    bool enEchec_ = false;  // the last line was lost (under verrou_)
    std::mutex verrou_;
};

// The registry key and value of the network trace's level.
inline constexpr std::string_view kCleNiveauTraces = "Software\\Ombrelys\\Traces";
inline constexpr std::string_view kNomNiveauTraceReseau = "Reseau";
inline constexpr std::string_view kExtensionTraceReseau = ".Reseau.traces";

// The highest level a trace writes at (every order sent and dispatched).
inline constexpr int kNiveauTraceMax = 9;
// The level of the trace Nom: the integer value Nom under kCleNiveauTraces in the machine scope, a 32-bit
// unsigned number (0 to 4294967295); kNiveauTraceMax and above write everything and read as kNiveauTraceMax;
// 0 (off) when absent, and when it is no such number, with a notice that names it to the error sink (origin
// "Reglages").
int LireNiveauTrace(std::string_view Nom);

// The network trace, created at first use.
TTraceSimple& TraceReseau();
// Reads the network trace's level from the settings store again.
void RelireNiveauTraceReseau();
// The network trace's file name for an executable path and a program folder.
std::string NomFichierTraceReseau(std::string_view CheminExecutable, std::string_view DossierProgramme);
