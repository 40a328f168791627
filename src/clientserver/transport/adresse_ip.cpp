/*
 * Builds and checks IPv4 addresses from text, serialises endpoints and turns port texts into
 * numbers. DepuisChaine strips blanks and hands the text to the platform parser, and
 * VerifierChaine reuses it only to decide whether to build an error. TIPEndPoint::Ecrire and Lire
 * keep the same field order: the address, then the port only for the IPv4 family.
 */
#include "clientserver/transport/adresse_ip.h"

#include <charconv>

#include "foundation/results/erreur.h"
#include "foundation/trace/traceur_format.h"
#include "platform/network/reseau_ipv4.h"

TV_DEFINIR_CLASSE_VIERGE(TIPEndPoint, TCustomSerializable)

std::unique_ptr<TIPAddress> TIPAddress::Aucune() {
    return std::make_unique<TIPAddress>(0);
}

std::unique_ptr<TIPAddress> TIPAddress::Diffusion() {
    return std::make_unique<TIPAddress>(0xFFFFFFFFu);
}

std::unique_ptr<TIPAddress> TIPAddress::Locale() {
    // The constant is in host order; converting it puts 127 in the lowest byte, where the parser
    // puts the first dotted number.
    return std::make_unique<TIPAddress>(plateforme::VersOrdreReseau32(0x7F000001u));
}

// Only the space character is removed; any other whitespace is left for the parser to judge.
std::string SansBlancs(std::string_view Texte) {
    std::string t;
    for (char c : Texte)
        if (c != ' ') t += c;
    return t;
}

std::unique_ptr<TIPAddress> TIPAddress::DepuisChaine(std::string_view Texte) {
    const std::string t = SansBlancs(Texte);
    if (t == "255.255.255.255") return Diffusion();
    const std::optional<std::uint32_t> valeur = plateforme::LireAdresseIPv4(t);
    if (!valeur) return nullptr;
    return std::make_unique<TIPAddress>(*valeur);
}

TErreur* TIPAddress::VerifierChaine(std::string_view Texte) {
    // The parsed address is thrown away, since only success matters here; the message gets the
    // text as passed, not the stripped one.
    if (DepuisChaine(Texte)) return nullptr;
    const std::string format = plateforme::ChargerChaineRessource(AdresseIp_RS_AdresseInvalide);
    return TErreur::Creer(FormaterTexte(format, {std::string(Texte)}));
}

std::string TIPAddress::VersChaine() const {
    return plateforme::TexteAdresseIPv4(valeur_);
}

TIPEndPoint::TIPEndPoint(const TIPAddress& Adresse, std::uint16_t Port)
    : adresse_(std::make_unique<TIPAddress>(Adresse)), port_(Port) {}

sockaddr_in TIPEndPoint::VersSockAddr() const noexcept {
    return plateforme::AdresseSocketIPv4(adresse_->Valeur(), port_);
}

void TIPEndPoint::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomSerializable::Ecrire(Formatter, ClasseFormat);
    // The value in network order written little-endian: the bytes in dotted order.
    Formatter->EcrireCardinal(adresse_->Valeur());
    if (adresse_->Famille() == TIPAddress::kFamilleIPv4)
        Formatter->EcrireMot(plateforme::VersOrdreReseau16(port_));
}

void TIPEndPoint::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomSerializable::Lire(Formatter, ClasseFormat);
    std::uint32_t valeur = 0;
    Formatter->LireCardinal(valeur);
    adresse_ = std::make_unique<TIPAddress>(valeur);
    std::uint16_t port = 0;
    // Mirrors the family test in Ecrire, so reading takes exactly the bytes that were written; a
    // port that is not read stays 0.
    if (adresse_->Famille() == TIPAddress::kFamilleIPv4) Formatter->LireMot(port);
    port_ = plateforme::DepuisOrdreReseau16(port);
}

bool EstNumeroPort(std::string_view Texte) {
    unsigned valeur = 0;
    const auto r = std::from_chars(Texte.data(), Texte.data() + Texte.size(), valeur);
    // The whole text must be digits within range: "12a" stops early at 'a', "65536" is over 65535,
    // and from_chars accepts no sign or leading blank.
    return !Texte.empty() && r.ec == std::errc{} && r.ptr == Texte.data() + Texte.size() && valeur <= 65535;
}

std::optional<std::uint16_t> ResoudrePort(std::string_view Texte, const char* Protocole) {
    const std::string t = SansBlancs(Texte);
    if (EstNumeroPort(t)) return static_cast<std::uint16_t>(std::stoul(t));
    // Checked after the number test, so an empty text never reaches the service lookup.
    if (t.empty()) return std::nullopt;
    return plateforme::PortService(t, Protocole);
}
