// TCustomFormatter: the base of the formatters; a formatter over one stream, which it may own.
//
// Construction, everywhere in the program: TXxxFormatter(Flux, Controleur, LibererFlux)
//   - Flux: the stream, or nullptr for an empty memory stream of the formatter's own (owned whatever
//     LibererFlux says);
//   - Controleur: the controller the formatter is aggregated into, or nullptr;
//   - LibererFlux: true when the formatter owns Flux and destroys it with itself.
// The file form is TCustomFormatter::CreateFichier<TXxxFormatter>(NomFichier, Controleur, Mode): creates the
// file empty when it does not exist, then opens it as a file stream with Mode (open and share bits of
// platform/streams/flux_fichier.h) that the formatter owns; a file error (EFCreateError, EFOpenError) reaches the
// caller and no formatter results.
//
// DeclencherExceptions is false at construction; callers set it directly when they want a short raw read or
// write to raise EReadError ("Erreur de lecture du flux") or EWriteError ("Erreur d'écriture dans le
// flux"). LectureIncomplete reflects the last raw read only.
//
// Write errors are sticky: a write that moves fewer bytes than asked (a full disk, a fixed-size stream), or a
// stream copy that fails part-way, marks the formatter for good (GetEcritureEchouee), whether or not it
// raised, so that a caller who ignores the counts still learns of it once. Where the formatter's output is
// finished (the file or message complete), its owner calls Terminer, which raises EWriteError naming the
// stream when any write has failed since construction, and does nothing otherwise.
//
// Objects. EcrireObjet(Objet, ClasseFormat):
//   - nullptr: the string "NIL";
//   - an object answering ISerializable (queried through its controller when it has one): its class name as
//     a string, then, without format class, "NIL" and ISerializable::Ecrire(this formatter, nullptr); with a
//     format class, that class's name and its Ecrire(Objet, this formatter);
//   - any other object: nothing.
// LireObjet(ClasseFormat, ClasseAttendue) reads the class name S1 ("NIL": nullptr, nothing more read), the
// class C registered under S1, the format name S2, then: S2 "NIL", a blank instance of C (its class
// record's factory: no constructor side effect, then the after-construction step) that reads itself through
// ISerializable::Lire(this formatter, nullptr); otherwise the registered format class named S2 answers
// CreerEtLire(C, this formatter). Input from a peer or a file is not trusted, so each of these is a read
// error (EReadError, whatever DeclencherExceptions says, since no object can be answered): a class name or
// format name cut short by the end of the stream, a name that is not registered (a format name that is not a
// registered format class), a class that cannot be created blank or does not answer ISerializable, a class
// (or an object from CreerEtLire) that does not derive from ClasseAttendue, and objects nested more than
// kProfondeurMaximaleObjets deep. An object half read when an error rises is destroyed.
//
// A formatter belongs to one thread at a time; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/formatter.h"
#include "platform/streams/flux.h"

class TCustomFormatter : public TObjetInterfacable, public IFormatter {
    TV_DECLARER_CLASSE(TCustomFormatter)

    // Objects read inside objects, at most this deep.
    static constexpr int32_t kProfondeurMaximaleObjets = 256;

    TCustomFormatter(plateforme::TStream* Flux, IInterface* Controleur, bool LibererFlux);
    ~TCustomFormatter() override;

    // The formatter F over the file NomFichier; see the header comment.
    template <class F>
    static std::unique_ptr<F> CreateFichier(const std::string& NomFichier, IInterface* Controleur,
                                            uint16_t Mode) {
        std::unique_ptr<plateforme::TStream> flux = OuvrirFichier(NomFichier, Mode);
        auto formatter = std::make_unique<F>(flux.get(), Controleur, true);
        flux.release();  // the formatter owns it now
        return formatter;
    }

    // Width of the size prefix of blocks and streams: 0, 4 in the with-size formatter.
    virtual int32_t TailleEnTete() const { return 0; }

    bool GetInterface(const TGUID& iid, void** out) override;

    int32_t GetPosition() override;
    void SetPosition(int32_t Position) override;
    int32_t GetTaille() override;
    plateforme::TStream* GetFlux() override { return Flux_; }
    bool GetLectureIncomplete() override { return LectureIncomplete; }

    void EcrireObjet(TObject* Objet, TClasseFormat ClasseFormat) override;
    TObject* LireObjet(TClasseFormat ClasseFormat, TClass ClasseAttendue = nullptr) override;

    // The first byte of the stream when it is a memory stream, else nullptr.
    const uint8_t* GetMemoire() const;

    bool GetLibererFlux() const noexcept { return LibererFlux_; }

    bool DeclencherExceptions = false;

    // True once any write has failed (see the header comment); never cleared.
    bool GetEcritureEchouee() const noexcept { return EcritureEchouee; }
    // The output is finished: raises EWriteError when a write has failed.
    void Terminer() const;

  protected:
    // The bytes the stream still holds after its position (0 at or past the end).
    int64_t OctetsRestants();

    bool LectureIncomplete = false;
    // Set by every write that fell short (see the header comment).
    bool EcritureEchouee = false;
    plateforme::TStream* Flux_;

  private:
    static std::unique_ptr<plateforme::TStream> OuvrirFichier(const std::string& NomFichier, uint16_t Mode);

    // S1 or S2 of LireObjet: a read error when it is cut short.
    std::string LireNom();

    bool LibererFlux_;
    std::unique_ptr<plateforme::TStream> FluxPossede_;
    int32_t Profondeur_ = 0;  // LireObjet calls under way on this formatter
};
