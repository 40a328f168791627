// TFichier: one file of the application (the base file, its configuration and export files) with its name,
// its folder and state flags, telling its owner when they change. TKSStream: writes a memory buffer to a
// stream as a sized block.
//
// TFichier's values (all empty / False when created):
//   NomFichier  setting a different value fires OnNomFichier;
//   Repertoire  stored without its trailing separator ("\" or "/"), except a drive root of three characters
//               ("C:\") and the root "/", which stay as given; setting a value that differs after that
//               normalisation fires OnNomFichier;
//   Modifie     setting a different value fires OnModifie;
//   Charge      setting a different value fires OnCharge; clearing it also clears Modifie (OnModifie fired
//               after OnCharge when Modifie was set);
//   Active      setting a different value calls the activation notification with the component and the
//               integer given to the setter;
//   Consulte    a plain value, no event.
// Events fire after the new value is stored. Destroying the component clears Charge, Modifie and Active
// without firing anything.
//
// TKSStream::EcrireTampon(Flux, Tampon, Longueur): a TBinaryFormatterWithSize over the stream (no controller,
// the stream not owned) writes the block (its length as 4 little-endian bytes, then the bytes); True when the
// formatter reports exactly Longueur written.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plateforme {
class TStream;
}

class TFichier {
  public:
    using TEvenement = std::function<void(TFichier& Emetteur)>;
    using TActivation = std::function<void(TFichier& Emetteur, std::int32_t Argument)>;

    TFichier() = default;
    ~TFichier();
    TFichier(const TFichier&) = delete;
    TFichier& operator=(const TFichier&) = delete;

    const std::string& NomFichier() const { return nomFichier_; }
    const std::string& Repertoire() const { return repertoire_; }
    bool Modifie() const { return modifie_; }
    bool Charge() const { return charge_; }
    bool Active() const { return active_; }
    bool Consulte() const { return consulte_; }

    void SetNomFichier(std::string_view Valeur);
    void SetRepertoire(std::string_view Valeur);
    void SetModifie(bool Valeur);
    void SetCharge(bool Valeur);
    void SetActive(bool Valeur, std::int32_t Argument = 0);
    void SetConsulte(bool Valeur) { consulte_ = Valeur; }

    // The folder as stored: without its trailing separator, except a drive root or "/".
    static std::string NormaliserRepertoire(std::string_view Valeur);

    TEvenement OnNomFichier, OnModifie, OnCharge;
    TActivation NotificationActivation;

  private:
    std::string nomFichier_, repertoire_;
    bool modifie_ = false, charge_ = false, active_ = false, consulte_ = false;
};

class TKSStream {
  public:
    TKSStream() = delete;
    static bool EcrireTampon(plateforme::TStream& Flux, const void* Tampon, std::int32_t Longueur);
};
