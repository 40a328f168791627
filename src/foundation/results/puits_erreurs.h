// The error sink: where library code reports an error that no caller up its stack can take: a thread's
// failure, an exception stopped at an event handler, a failed write of a trace, a record refused while a
// stream goes on. Library code never writes on stderr itself: it calls SignalerErreur.
//
// One sink per process. The program sets its own at start (DefinirPuitsErreurs: the errors go to its log and
// its journals) and takes it back before it goes; a test's fixture sets a collecting sink through the same
// call (TRemplacementPuitsErreurs for a scope, TPuitsErreursCollecteur to read what came). Until one is set,
// the default sink writes each error as one line on stderr, "<origin> : <text>" (the text alone when there is
// no origin), converted to UTF-8.
//
// An error: its origin (the unit or routine that reports it: "HTTP", "TKsClient.RecevoirReponseOrdreReseau";
// may be empty) and its text, in the program's code page (CP1252), or already in UTF-8 when it comes from a
// library or an exception's message (TexteErreurUtf8 tells the two apart): a text is one or the other, so a
// program text joined to an exception's message is written in UTF-8.
//
// Errors come from any thread: a sink takes calls from several threads at once. SignalerErreur never raises:
// when the sink in place raises, the error and the sink's own failure are written by the default sink.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct TErreurSignalee {
    std::string Origine;
    std::string Texte;
    bool operator==(const TErreurSignalee&) const = default;
};

class IPuitsErreurs {
  public:
    virtual ~IPuitsErreurs() = default;
    virtual void Recevoir(const TErreurSignalee& Erreur) = 0;
};

// Reports one error to the sink in place.
void SignalerErreur(std::string_view Origine, std::string_view Texte) noexcept;
// Reports an error once: the same origin and text again is dropped until another sink is installed (a setting
// whose value is refused each time it is read, by every reader of it, is said once).
void SignalerErreurUneFois(std::string_view Origine, std::string_view Texte) noexcept;

// Installs a sink (not owned: it must outlive its installation; nullptr puts the default back) and answers
// the one it replaces (nullptr for the default). It returns once no other thread is still inside the sink it
// replaces, so that its owner may destroy it at once while other threads go on reporting.
IPuitsErreurs* DefinirPuitsErreurs(IPuitsErreurs* Puits) noexcept;

// The line the default sink writes, without its line end: "<origin> : <text>" in UTF-8.
std::string LigneErreur(const TErreurSignalee& Erreur);

// The text in UTF-8: as it is when it already is (valid UTF-8 with a byte past ASCII, which a CP1252 text
// of the program hardly ever is), else converted from CP1252.
std::string TexteErreurUtf8(std::string_view Texte);
// The same text in the program's code page: converted from UTF-8 when it is UTF-8 (a character CP1252 lacks
// becomes "?"), else as it is. A line joined from a program text and a reason of any origin converts the
// reason with it, so that the line is in one code page and converted once.
std::string TexteErreurCp1252(std::string_view Texte);

// Installs a sink for a scope and puts the previous one back when it ends.
class TRemplacementPuitsErreurs {
  public:
    explicit TRemplacementPuitsErreurs(IPuitsErreurs& Puits) : precedent_(DefinirPuitsErreurs(&Puits)) {}
    ~TRemplacementPuitsErreurs() { DefinirPuitsErreurs(precedent_); }
    TRemplacementPuitsErreurs(const TRemplacementPuitsErreurs&) = delete;
    TRemplacementPuitsErreurs& operator=(const TRemplacementPuitsErreurs&) = delete;

  private:
    IPuitsErreurs* precedent_;
};

// A sink that keeps every error in order, and installs itself for its lifetime.
class TPuitsErreursCollecteur : public IPuitsErreurs {
  public:
    TPuitsErreursCollecteur() : remplacement_(*this) {}
    void Recevoir(const TErreurSignalee& Erreur) override;
    std::vector<TErreurSignalee> Erreurs() const;
    // The texts of the errors, in order.
    std::vector<std::string> Textes() const;
    void Vider();

  private:
    mutable std::mutex verrou_;
    std::vector<TErreurSignalee> erreurs_;
    TRemplacementPuitsErreurs remplacement_;
};

// A sink that keeps nothing, for the fuzz targets, whose inputs fail on purpose by the million.
class TPuitsErreursMuet : public IPuitsErreurs {
  public:
    void Recevoir(const TErreurSignalee&) override {}
};
