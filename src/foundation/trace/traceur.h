// TCustomTraceur: writes trace lines, one at a time, in a fixed format.
//
// A line (TracerLigne of a text) is, in this order:
//   - when AvecCompteur, the line's number formatted "[ %5d ] " (the first line is 1; a number of more than
//   five
//     digits widens the field);
//   - when AvecHorodatage, the local date and time "dd/mm/yy hh:nn:ss" (24-hour time), then " | ";
//   - at level 0 the text; at level N > 0, N x EspacesParNiveau spaces, then the text in which every CR LF is
//     followed by those spaces too (a lone CR or LF stays as it is);
//   - CR LF.
// The line is written at the stream's position, then handed to OnTrace when set, and returned. An empty text,
// or a tracer that is not Actif, gives no line: nothing is counted, written or handed over, the result is
// empty. The counter is counted whether it is shown or not and never goes back to 0 (it wraps past 2^31-1).
//
// OuvrirBloc writes its text as a line (the tag names the block and is not written), TracerValeur writes
// "Nom = Valeur", TracerFormat formats its arguments (traceur_format.h) and writes the result, FermerBloc
// writes nothing and answers the empty text. Each answers the text it produced.
//
// The stream: a tracer given a file name writes to that file, created or emptied when opened (others may read
// it, not write it); a file that cannot be opened or created, or no file name, gives a memory stream of the
// tracer's own. The fallback is not silent: ErreurFichier keeps the reason the file could not be opened
// (the file error's message, naming the file), and the error sink receives it (results/puits_erreurs.h,
// origin "Trace"); any other error of the opening (memory exhausted) reaches the caller. A memory stream may
// be bounded (SetLimiteMemoire): when the next line would take it past the bound it is emptied first, so that
// it holds the most recent lines and never much more than the bound. A line the stream does not take whole
// (a full disk) is reported to the error sink, once for a run of such lines; the line is still handed to
// OnTrace and returned.
//
// The clock of the time stamp is the system's local time; a test can give its own (SetHorloge).
//
// A tracer takes no lock: one thread at a time uses it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/object/tobject.h"
#include "foundation/trace/traceur_format.h"
#include "platform/streams/flux.h"

// A local date and time, as the time stamp shows it.
struct THorodatage {
    int32_t Jour = 1;      // 1..31
    int32_t Mois = 1;      // 1..12
    int32_t Annee = 2000;  // full year; the stamp shows its last two digits
    int32_t Heure = 0;     // 0..23
    int32_t Minute = 0;
    int32_t Seconde = 0;
};

class TCustomTraceur : public TObject {
    TV_DECLARER_CLASSE(TCustomTraceur)

    using TOnTrace = std::function<void(TCustomTraceur* Sender, const std::string& Ligne)>;
    using THorloge = std::function<THorodatage()>;

    // NomFichier empty: a memory stream.
    explicit TCustomTraceur(const std::string& NomFichier = {});
    ~TCustomTraceur() override;

    int32_t Niveau() const noexcept { return Niveau_; }
    // A negative value sets 0.
    void SetNiveau(int32_t Valeur) noexcept { Niveau_ = Valeur < 0 ? 0 : Valeur; }
    int32_t Compteur() const noexcept { return Compteur_; }

    virtual std::string OuvrirBloc(std::string_view Balise, std::string_view Texte);
    virtual std::string TracerLigne(std::string_view Texte);
    // Raises EConvertError when the format does not fit its arguments (nothing is written then).
    virtual std::string TracerFormat(std::string_view Format,
                                     std::initializer_list<TArgumentFormat> Arguments);
    virtual std::string FermerBloc(std::string_view Balise);
    virtual std::string TracerValeur(std::string_view Nom, std::string_view Valeur);

    plateforme::TStream& Flux() noexcept { return *Flux_; }
    // True when the tracer writes to a memory stream of its own.
    bool EnMemoire() const noexcept { return EnMemoire_; }
    // Why the file given at construction could not be opened; empty when it was, or when none was given.
    const std::string& ErreurFichier() const noexcept { return ErreurFichier_; }
    // Bound of the memory stream in bytes; 0 (at creation): none. No effect on a file.
    void SetLimiteMemoire(int64_t Octets) noexcept { LimiteMemoire_ = Octets < 0 ? 0 : Octets; }
    int64_t LimiteMemoire() const noexcept { return LimiteMemoire_; }

    // nullptr restores the system's local time.
    void SetHorloge(THorloge Horloge) { Horloge_ = std::move(Horloge); }

    bool Actif = true;
    int32_t EspacesParNiveau = 2;
    bool AvecCompteur = false;
    bool AvecHorodatage = false;
    TOnTrace OnTrace;

  private:
    THorodatage Maintenant() const;

    int32_t Niveau_ = 0;
    int32_t Compteur_ = 0;
    std::unique_ptr<plateforme::TStream> Flux_;
    bool EnMemoire_ = false;
    bool EcritureEnEchec_ = false;  // the last line was not written whole
    bool LigneCoupee_ = false;      // the stream ends with a line cut short
    std::string ErreurFichier_;
    int64_t LimiteMemoire_ = 0;
    THorloge Horloge_;
};
