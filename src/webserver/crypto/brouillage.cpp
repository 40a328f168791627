/*
 * Keeps the scrambling settings in one process-wide slot, filled at first use and guarded by a
 * single mutex. It scrambles or restores a text through an AES envelope followed by 100
 * key-chained rounds. The round keys are rebuilt on every call from a copy of the settings taken
 * at its start, so a change of settings applies from the next call. Restoring needs the same
 * settings as scrambling.
 */
#include "webserver/crypto/brouillage.h"

#include <mutex>
#include <optional>
#include <vector>

#include "platform/files/magasin_reglages.h"
#include "webserver/crypto/chiffre_blocs.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/crypto/enveloppe.h"
#include "webserver/crypto/hexa.h"

namespace {

constexpr int kNombreTours = 100;
constexpr std::string_view kQueue = "000000";

std::mutex& Verrou() {
    static std::mutex verrou;
    return verrou;
}

std::optional<TReglagesBrouillage>& Reglages() {
    static std::optional<TReglagesBrouillage> reglages;
    return reglages;
}

// An empty value keeps the defaults of TReglagesBrouillage, and only the first character of
// CaractereBrouillage is used.
TReglagesBrouillage LireReglages() {
    using plateforme::EPorteeReglages;
    TReglagesBrouillage r;
    const std::string phrase = plateforme::LireTexteReglage(EPorteeReglages::Machine, kCleReglagesServeurHttp,
                                                            "PhraseBrouillage", kPhraseBrouillageParDefaut);
    if (!phrase.empty()) r.Phrase = phrase;
    const std::string caractere = plateforme::LireTexteReglage(
        EPorteeReglages::Machine, kCleReglagesServeurHttp, "CaractereBrouillage", "");
    if (!caractere.empty()) r.Caractere = caractere[0];
    return r;
}

// The keys of rounds 0 to 100: key 0 is the passphrase, key r is made from key r - 1.
std::vector<std::string> ClesDesTours(const TReglagesBrouillage& r) {
    std::vector<std::string> cles;
    cles.reserve(kNombreTours + 1);
    cles.push_back(r.Phrase);
    for (int tour = 1; tour <= kNombreTours; ++tour) {
        std::string graine = cles.back();
        // With base '0' (48), round 1 appends byte 49 and round 100 appends byte 148; the char
        // arithmetic wraps modulo 256.
        graine += static_cast<char>(static_cast<unsigned char>(r.Caractere) + tour);
        cles.push_back(CalculerMD5(graine) + r.Phrase);
    }
    return cles;
}

}  // namespace

TReglagesBrouillage ReglagesBrouillage() {
    std::lock_guard<std::mutex> v(Verrou());
    // The first caller reads the store under the lock; every call returns a copy, so later changes
    // do not alter it.
    if (!Reglages()) Reglages() = LireReglages();
    return *Reglages();
}

void DefinirReglagesBrouillage(const TReglagesBrouillage& Reglages) {
    std::lock_guard<std::mutex> v(Verrou());
    ::Reglages() = Reglages;
}

void RelireReglagesBrouillage() {
    std::lock_guard<std::mutex> v(Verrou());
    Reglages() = LireReglages();
}

std::string BrouillerChaine(std::string_view Texte, ESensBrouillage Sens) {
    const TReglagesBrouillage reglages = ReglagesBrouillage();
    const std::vector<std::string> cles = ClesDesTours(reglages);
    if (Sens == ESensBrouillage::Brouiller) {
        std::string t = CoderEnveloppeAES(Texte, reglages.Phrase);
        t += kQueue;
        for (int tour = 1; tour <= kNombreTours; ++tour)
            t = DechiffrerChaineHexa(ChiffrerChaineHexa(t, cles[tour - 1]), cles[tour]);
        return ChaineEnHexa(t);
    }
    std::string t = HexaEnChaine(Texte);
    for (int tour = kNombreTours; tour >= 1; --tour)
        t = DechiffrerChaineHexa(ChiffrerChaineHexa(t, cles[tour]), cles[tour - 1]);
    // A text shorter than the six-character tail is answered with the empty text.
    if (t.size() < kQueue.size()) return {};
    t.resize(t.size() - kQueue.size());
    return DecoderEnveloppeAES(t, reglages.Phrase);
}
