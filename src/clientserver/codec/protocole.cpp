/*
 * Keeps the protocol settings in one copy that is loaded lazily and guarded by a mutex, and builds
 * the login key texts and the 16-byte wire form of a sockaddr_in. Each settings entry point takes
 * the mutex and lets ReglagesCharges load the settings from the store if they are absent. Each
 * load or replacement also copies RefuserTramesClaires into an atomic, so the check made on every
 * frame can skip the lock.
 */
#include "clientserver/codec/protocole.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>

#include "clientserver/codec/octets_le.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/magasin_reglages.h"
#include "platform/text/texte_cp1252.h"

namespace {

std::mutex& VerrouReglagesProtocole() {
    static std::mutex verrou;
    return verrou;
}

std::optional<TReglagesProtocole>& Reglages() {
    static std::optional<TReglagesProtocole> reglages;
    return reglages;
}

// Holds RefuserTramesClaires as 1 or 0. It is written under the settings mutex at each load or
// replacement, so reads need no lock.
std::atomic<int>& RefusMemorise() {
    // -1: not read yet.
    static std::atomic<int> refus{-1};
    return refus;
}

TReglagesProtocole LireReglages() {
    using plateforme::EPorteeReglages;
    TReglagesProtocole r;
    const auto texte = [](std::string_view nom, std::string_view defaut) {
        std::string t =
            plateforme::LireTexteReglage(EPorteeReglages::Machine, kCleReglagesProtocole, nom, defaut);
        // An empty fixed text would make every stored form depend on the date alone: keep the default.
        return t.empty() ? std::string(defaut) : t;
    };
    r.SentinelleMotDePasse = texte("SentinelleMotDePasse", kSentinelleMotDePasseParDefaut);
    r.CleCodage = texte("CleCodage", kCleCodageParDefaut);
    r.CleLogin = texte("CleLogin", kCleLoginParDefaut);
    std::string refus;
    r.RefuserTramesClaires = plateforme::LireBooleenReglage(EPorteeReglages::Machine, kCleReglagesProtocole,
                                                            "RefuserTramesClaires", true, refus);
    // The store's refusal text is CP1252; it is converted to UTF-8 and reported once under
    // "Reglages".
    if (!refus.empty()) SignalerErreurUneFois("Reglages", plateforme::Cp1252VersUtf8(refus));
    return r;
}

// The caller must hold the settings mutex. The first call loads the settings; later calls return
// the cached copy.
const TReglagesProtocole& ReglagesCharges() {
    if (!Reglages()) {
        Reglages() = LireReglages();
        RefusMemorise().store(Reglages()->RefuserTramesClaires ? 1 : 0);
    }
    return *Reglages();
}

std::string Couper(std::string_view texte, std::size_t longueur) {
    return std::string(texte.substr(0, longueur));
}

}  // namespace

TReglagesProtocole ReglagesProtocole() {
    std::lock_guard<std::mutex> v(VerrouReglagesProtocole());
    return ReglagesCharges();
}

void DefinirReglagesProtocole(const TReglagesProtocole& Reglages) {
    std::lock_guard<std::mutex> v(VerrouReglagesProtocole());
    ::Reglages() = Reglages;
    RefusMemorise().store(Reglages.RefuserTramesClaires ? 1 : 0);
}

void RelireReglagesProtocole() {
    std::lock_guard<std::mutex> v(VerrouReglagesProtocole());
    Reglages().reset();
    ReglagesCharges();
}

// Before any load the mirror is -1, and the fallback loads the settings under the lock, which also
// sets the mirror for later calls.
bool RefuserTramesClaires() noexcept {
    const int refus = RefusMemorise().load(std::memory_order_relaxed);
    if (refus >= 0) return refus != 0;
    return ReglagesProtocole().RefuserTramesClaires;
}

std::string TexteMotDePasseMemorise(std::string_view Texte) {
    return Texte.empty() ? ReglagesProtocole().SentinelleMotDePasse : std::string(Texte);
}

std::string TexteCleIdentification(std::string_view CodeUtilisateur, std::string_view Identifiant) {
    // substr clamps the length, so ("ABCD", "jd") gives "ABC|jd" and shorter texts pass whole.
    return Couper(CodeUtilisateur, 3) + kSeparateurCle + Couper(Identifiant, 30);
}

std::string TexteCleAuthentification(std::string_view CodeUtilisateur, std::string_view Identifiant,
                                     std::string_view TexteAcces, std::string_view MotDePasse) {
    return TexteCleIdentification(CodeUtilisateur, Identifiant) + kSeparateurCle +
           TexteMotDePasseMemorise(TexteAcces) + kSeparateurCle + TexteMotDePasseMemorise(MotDePasse);
}

// Octets must hold 16 bytes. Only the family is decoded; the port and address bytes are copied as
// they are, so they stay in network byte order. Bytes 8 to 15 are not read.
sockaddr_in LireSockaddrIn(const std::uint8_t* Octets) {
    sockaddr_in a{};
    a.sin_family = octets_le::LireU16(Octets);
    std::memcpy(&a.sin_port, Octets + 2, 2);
    std::memcpy(&a.sin_addr.s_addr, Octets + 4, 4);
    return a;
}

void EcrireSockaddrIn(std::uint8_t* Octets, const sockaddr_in& Adresse) {
    octets_le::EcrireU16(Octets, Adresse.sin_family);
    std::memcpy(Octets + 2, &Adresse.sin_port, 2);
    std::memcpy(Octets + 4, &Adresse.sin_addr.s_addr, 4);
    std::memset(Octets + 8, 0, 8);
}
