// TFichierReseau: one object through which the network data files and the user-information streams read
// and write: a formatter of a chosen class over a file it opens with the right sharing, or over a stream it
// is given. The object answers IFormatter itself; every IFormatter operation is its formatter's.
//
// Formatter classes are passed as TClasseFormatter (ClasseFormatterDe<F>()): the class record, a factory
// over a stream, a factory over a file and the width of the class's block-size prefix (0 for
// TBinaryFormatter, 4 for TBinaryFormatterWithSize).
//
// Access modes (Mode): 1 read and write, exclusive (fmOpenReadWrite | fmShareExclusive); any other value
// read only, others may read and not write (fmOpenRead | fmShareDenyWrite). Sharing is the file streams'
// (platform/streams/flux_fichier.h).
//
// Create(Flux, Classe, PossedeFlux): a formatter over Flux (destroyed with the object when PossedeFlux);
//   DeclencherExceptions cleared: short reads set LectureIncomplete and raise nothing.
// CreateFichier(Nom, Reessayer, Ecraser, PeutCreer, Classe, Mode):
//   1. a missing file with PeutCreer false raises EFCreateError "Impossible de créer le fichier <Nom>";
//   2. Ecraser and an existing file: the file is deleted;
//   3. the formatter's file form opens the file (creating it when missing) with the mode above;
//   4. a failing opening is tried again when Reessayer, at most kEssaisOuverture times in all, DelaiEssaiMs
//      apart (tests set the delay to 0), then its exception reaches the caller; without Reessayer at once.
// The formatter is owned and destroyed with the object, with the stream or file it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/serialization/formatter_custom.h"

struct TClasseFormatterInfo {
    TClass Classe;
    std::unique_ptr<TCustomFormatter> (*Creer)(plateforme::TStream* Flux, IInterface* Controleur,
                                               bool Liberer);
    std::unique_ptr<TCustomFormatter> (*CreerFichier)(const std::string& Nom, IInterface* Controleur,
                                                      uint16_t Mode);
    int32_t TailleEnTete;
};
using TClasseFormatter = const TClasseFormatterInfo*;

template <class F>
TClasseFormatter ClasseFormatterDe() {
    static const TClasseFormatterInfo info{
        F::Classe(),
        [](plateforme::TStream* Flux, IInterface* Controleur, bool Liberer)
            -> std::unique_ptr<TCustomFormatter> { return std::make_unique<F>(Flux, Controleur, Liberer); },
        [](const std::string& Nom, IInterface* Controleur,
           uint16_t Mode) -> std::unique_ptr<TCustomFormatter> {
            return TCustomFormatter::CreateFichier<F>(Nom, Controleur, Mode);
        },
        std::is_base_of_v<TBinaryFormatterWithSize, F> ? 4 : 0};
    return &info;
}

class TFichierReseau : public TObjetInterfacable, public IFormatter {
    TV_DECLARER_CLASSE(TFichierReseau)

    static constexpr int32_t kEssaisOuverture = 50;
    // Delay between two openings tried again, in ms (100; tests set 0).
    static inline int32_t DelaiEssaiMs = 100;

    TFichierReseau(plateforme::TStream* Flux, TClasseFormatter Classe, bool PossedeFlux);
    static std::unique_ptr<TFichierReseau> CreateFichier(const std::string& NomFichier, bool Reessayer,
                                                         bool Ecraser, bool PeutCreer,
                                                         TClasseFormatter Classe, uint8_t Mode);
    ~TFichierReseau() override;

    // The open mode and sharing of an access mode.
    static uint16_t ModeFlux(uint8_t Mode);

    TCustomFormatter* Formatter() { return Formatter_.get(); }

    bool GetInterface(const TGUID& iid, void** out) override;

    int32_t GetPosition() override { return Formatter_->GetPosition(); }
    void SetPosition(int32_t Position) override { Formatter_->SetPosition(Position); }
    int32_t GetTaille() override { return Formatter_->GetTaille(); }
    plateforme::TStream* GetFlux() override { return Formatter_->GetFlux(); }
    bool GetLectureIncomplete() override { return Formatter_->GetLectureIncomplete(); }
    void EcrireObjet(TObject* Objet, TClasseFormat ClasseFormat) override {
        Formatter_->EcrireObjet(Objet, ClasseFormat);
    }
    TObject* LireObjet(TClasseFormat ClasseFormat, TClass ClasseAttendue = nullptr) override {
        return Formatter_->LireObjet(ClasseFormat, ClasseAttendue);
    }
    int32_t EcrireBloc(const void* Bloc, int32_t Taille) override {
        return Formatter_->EcrireBloc(Bloc, Taille);
    }
    int32_t LireBloc(void* Bloc, int32_t Taille) override { return Formatter_->LireBloc(Bloc, Taille); }
    int32_t Ecrire(const void* Tampon, int32_t Taille) override { return Formatter_->Ecrire(Tampon, Taille); }
    int32_t Lire(void* Tampon, int32_t Taille) override { return Formatter_->Lire(Tampon, Taille); }
    int32_t EcrireBooleen(bool V) override { return Formatter_->EcrireBooleen(V); }
    int32_t LireBooleen(bool& V) override { return Formatter_->LireBooleen(V); }
    int32_t EcrireCaractere(char V) override { return Formatter_->EcrireCaractere(V); }
    int32_t LireCaractere(char& V) override { return Formatter_->LireCaractere(V); }
    int32_t EcrireShortInt(int8_t V) override { return Formatter_->EcrireShortInt(V); }
    int32_t LireShortInt(int8_t& V) override { return Formatter_->LireShortInt(V); }
    int32_t EcrireSmallInt(int16_t V) override { return Formatter_->EcrireSmallInt(V); }
    int32_t LireSmallInt(int16_t& V) override { return Formatter_->LireSmallInt(V); }
    int32_t EcrireEntier(int32_t V) override { return Formatter_->EcrireEntier(V); }
    int32_t LireEntier(int32_t& V) override { return Formatter_->LireEntier(V); }
    int32_t EcrireInt64(int64_t V) override { return Formatter_->EcrireInt64(V); }
    int32_t LireInt64(int64_t& V) override { return Formatter_->LireInt64(V); }
    int32_t EcrireOctet(uint8_t V) override { return Formatter_->EcrireOctet(V); }
    int32_t LireOctet(uint8_t& V) override { return Formatter_->LireOctet(V); }
    int32_t EcrireMot(uint16_t V) override { return Formatter_->EcrireMot(V); }
    int32_t LireMot(uint16_t& V) override { return Formatter_->LireMot(V); }
    int32_t EcrireCardinal(uint32_t V) override { return Formatter_->EcrireCardinal(V); }
    int32_t LireCardinal(uint32_t& V) override { return Formatter_->LireCardinal(V); }
    int32_t EcrireDouble(double V) override { return Formatter_->EcrireDouble(V); }
    int32_t LireDouble(double& V) override { return Formatter_->LireDouble(V); }
    int32_t EcrireExtended(long double V) override { return Formatter_->EcrireExtended(V); }
    int32_t LireExtended(long double& V) override { return Formatter_->LireExtended(V); }
    int32_t EcrireChaine(const std::string& V) override { return Formatter_->EcrireChaine(V); }
    int32_t LireChaine(std::string& V) override { return Formatter_->LireChaine(V); }
    int32_t EcrireChaineWide(const std::u16string& V) override { return Formatter_->EcrireChaineWide(V); }
    int32_t LireChaineWide(std::u16string& V) override { return Formatter_->LireChaineWide(V); }
    int32_t EcrireFlux(plateforme::TStream& Source) override { return Formatter_->EcrireFlux(Source); }
    int32_t LireFlux(plateforme::TStream& Destination) override { return Formatter_->LireFlux(Destination); }

  private:
    TFichierReseau() = default;

    std::unique_ptr<TCustomFormatter> Formatter_;
};
