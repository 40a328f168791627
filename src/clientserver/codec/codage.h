// Login and password holders, and the program's own generator and XOR scrambler under them.
//
// The generator (TNombreAleatoire, its state TGraineFibonacci) is one process-wide state: two generators A
// and B of two 16-bit words and a 16-bit counter each, and a table of kNombreEntreesGraine words. Seeding
// with a key text sets the fixed seed words (protocole.h), mixes in each CP1252 byte of the key, and fills
// the table; Suivant draws from the table by B and refills by A. The step S(x, y, c): s = x + y + c, c + 1, x
// = y, y = s with its bytes swapped, answering the new y (16-bit, wrapping).
//
// TZoneEncryption scrambles a byte string in place: it seeds the generator with its key text and XORs the
// string, taken as little-endian 16-bit words (a last odd byte the low half of a last word), with the values
// drawn; the operation is its own inverse. Brouiller keeps the first n characters and scrambles the rest
// under them.
//
// Scrambled form of a plain text P in a holder of length limit L (12 for TCustomCodage and TMotDePasse, 32
// for TLogin): characters 1-4 the per-text key K (the holder's fixed key text scrambled under the first 4
// bytes of the current TDateTime), then P, a NUL and the day number written six times, cut to L characters,
// scrambled under K. An empty text has an empty form. This hides the stored form; it is not encryption.
//
// Serial form (after TCustomSerializable's): the form's length as a Cardinal, then, when not 0, its bytes as
// a block. Reading refuses (EReadError) a length beyond the bytes left.
//
// Plain texts are CP1252; they never reach a trace or a log. The fixed key texts are settings (protocole.h).
// The generator is shared: the scramblings take one lock around a seeding and its draws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/object/comparable.h"
#include "foundation/serialization/custom_serializable.h"

struct TGraineFibonacci {
    std::uint16_t Ax = 0, Ay = 0, Ac = 0;
    std::uint16_t Bx = 0, By = 0, Bc = 0;
    std::uint16_t Table[55] = {};
    bool Initialise = false;
};

class TNombreAleatoire {
  public:
    static void InitialiserGraine(std::string_view TexteCle);
    static std::uint16_t Suivant();
    // A copy of the state (tests).
    static TGraineFibonacci Etat();
};

class TZoneEncryption {
  public:
    explicit TZoneEncryption(std::string TexteCle) : cle_(std::move(TexteCle)) {}
    void Crypter(std::string& Texte) const;
    void Crypter(std::uint8_t* Octets, std::size_t Taille) const;

  private:
    std::string cle_;
};

// The first n characters as they are, the rest scrambled with them as key text.
std::string Brouiller(std::string_view Texte, std::size_t n);

class TCustomCodage : public TCustomSerializable, public IComparable {
    TV_DECLARER_CLASSE(TCustomCodage)

    explicit TCustomCodage(std::string_view Texte = {}, IInterface* Controleur = nullptr);
    explicit TCustomCodage(TConstructionVierge v) : TCustomSerializable(v) {}

    virtual int Longueur() const { return 12; }
    virtual std::string Coder(std::string_view Texte, std::string_view TexteCle);
    virtual std::string Decoder(std::string_view TexteCode);

    void EcrireTexte(std::string_view Texte);
    std::string LireTexte() { return Decoder(code_); }
    const std::string& TexteCode() const noexcept { return code_; }
    // Stores a scrambled form as it is given, when it differs from the current one.
    void SetTexteCode(std::string_view TexteCode);
    // The form becomes Longueur() + 4 characters (zero), characters 0 to Haut copied into it.
    void EcrireCodeBrut(const char* Caracteres, int Haut);

    // Compares the plain texts in the locale order, case-sensitive. Another kind of object compares by
    // address.
    int8_t CompareTo(TObject* Autre, intptr_t Parametre) override;

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    bool GetInterface(const TGUID& iid, void** out) override;

  protected:
    // The common work of Coder, with the holder's fixed key text.
    std::string CoderAvec(std::string_view Texte, std::string_view TexteCle, std::string_view CleFixe);

  private:
    std::string code_;
};

class TMotDePasse : public TCustomCodage {
    TV_DECLARER_CLASSE(TMotDePasse)

    explicit TMotDePasse(std::string_view Texte = {}, IInterface* Controleur = nullptr)
        : TCustomCodage(Texte, Controleur) {}
    explicit TMotDePasse(TConstructionVierge v) : TCustomCodage(v) {}
};

class TLogin : public TCustomCodage {
    TV_DECLARER_CLASSE(TLogin)

    explicit TLogin(std::string_view Texte = {}, IInterface* Controleur = nullptr);
    explicit TLogin(TConstructionVierge v) : TCustomCodage(v) {}

    int Longueur() const override { return 32; }
    std::string Coder(std::string_view Texte, std::string_view TexteCle) override;
};

// Random code of Longueur characters from "ABCDEFHJKMNPQRSTUVWXYZ", plus "2345789" with Chiffres and
// "abcdefhjkmnpqrstuvwxyz" with Minuscules; with SansRepetition and a length below the alphabet's size, no
// character twice. Drawn with RAND_bytes.
std::string GenererCodeAleatoire(int Longueur, bool SansRepetition, bool Minuscules, bool Chiffres);

// A text of Haut + 2 characters: characters 0 to Haut of the source, then a 0 character.
std::string TableauCaracteresVersChaine(const char* Caracteres, int Haut);

// Registers the holder classes for reading by name and seeds the generator with the empty key text.
void InitialiserCodage();
