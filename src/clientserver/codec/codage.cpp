/*
 * Implements the shared 16-bit generator, the XOR scrambler built on it, and the login and
 * password holders that store a scrambled form. The generator is one function-local state behind
 * one mutex. Each public TNombreAleatoire call and each TZoneEncryption::Crypter takes that lock,
 * and Crypter reseeds with its key before drawing, so a scrambling restarts whatever sequence was
 * under way. CoderAvec builds a per-text key from the clock, pads the text to Longueur() + 4
 * characters and scrambles it with Brouiller. Decoder undoes Brouiller and cuts at the first NUL
 * after the key. GenererCodeAleatoire draws from RAND_bytes instead.
 */
#include "clientserver/codec/codage.h"

#include <openssl/rand.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

#include "clientserver/codec/horloge.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/text/texte_locale.h"

TV_DEFINIR_CLASSE_VIERGE(TCustomCodage, TCustomSerializable)
TV_DEFINIR_CLASSE_VIERGE(TMotDePasse, TCustomCodage)
TV_DEFINIR_CLASSE_VIERGE(TLogin, TCustomCodage)

namespace {

// Suivant picks a slot with % kNombreEntreesGraine, so the constant must match the 55 entries of
// Table.
static_assert(kNombreEntreesGraine == 55, "TGraineFibonacci::Table holds the generator's table");

// A function-local static is created on first use, with initialization that C++11 makes
// thread-safe, and every caller shares it.
std::mutex& VerrouGraine() {
    static std::mutex verrou;
    return verrou;
}

TGraineFibonacci& Graine() {
    static TGraineFibonacci graine;
    return graine;
}

// x, y and c are references and are updated in place, so callers pass the generator's own fields.
std::uint16_t S(std::uint16_t& x, std::uint16_t& y, std::uint16_t& c) {
    const auto s = static_cast<std::uint16_t>(x + y + c);
    ++c;
    x = y;
    y = static_cast<std::uint16_t>((s >> 8) | (s << 8));
    return y;
}

void Initialiser(TGraineFibonacci& g, std::string_view cle) {
    g.Ax = kGraineAx;
    g.Ay = kGraineAy;
    g.Bx = kGraineBx;
    g.By = kGraineBy;
    // A's counter starts at 0 and B's at 1. Each key character adds four steps on Ac and the table
    // fill adds 55, so the empty key leaves Ac at 55. Bc is not touched here.
    g.Ac = 0;
    g.Bc = 1;
    for (const char c : cle) {
        const auto ch = static_cast<std::uint8_t>(c);
        // Each step first updates the two words it is given; the assignment then overwrites the first.
        g.Ax = static_cast<std::uint16_t>(S(g.Ax, g.Ay, g.Ac) + ch);
        g.Bx = static_cast<std::uint16_t>(S(g.Ax, g.By, g.Ac) + ch);
        g.Ay = static_cast<std::uint16_t>(S(g.Bx, g.Ay, g.Ac) + ch);
        g.By = static_cast<std::uint16_t>(S(g.Bx, g.By, g.Ac) + ch);
    }
    for (std::uint16_t& e : g.Table)
        e = S(g.Ax, g.Ay, g.Ac);
    g.Initialise = true;
}

std::uint16_t Suivant(TGraineFibonacci& g) {
    // A state that was never seeded is seeded with the empty key on its first draw.
    if (!g.Initialise) Initialiser(g, {});
    // When the counter reaches kCompteurRemiseAZero it is set to 0. The refill step below then
    // increments it, so it reads 1 after that draw.
    if (g.Ac == kCompteurRemiseAZero) g.Ac = 0;
    // B chooses the slot and A supplies its replacement, so each draw advances both counters once.
    const std::size_t i = S(g.Bx, g.By, g.Bc) % kNombreEntreesGraine;
    const std::uint16_t r = g.Table[i];
    g.Table[i] = S(g.Ax, g.Ay, g.Ac);
    return r;
}

// Uniform in 0..n-1 from RAND_bytes.
std::uint32_t Uniforme(std::uint32_t n) {
    // limite is the largest multiple of n that does not exceed UINT32_MAX. Values at or above it
    // are drawn again, so every residue is equally likely. With n = 3, UINT32_MAX % 3 = 0, so only
    // UINT32_MAX itself is redrawn.
    const std::uint32_t limite = UINT32_MAX - UINT32_MAX % n;
    for (;;) {
        std::uint8_t o[4];
        // A failing RAND_bytes throws instead of yielding a value.
        if (RAND_bytes(o, 4) != 1)
            throw std::runtime_error(
                "RAND_bytes a \xE9"
                "chou\xE9");
        const std::uint32_t v = octets_le::LireU32(o);
        if (v < limite) return v % n;
    }
}

}  // namespace

void TNombreAleatoire::InitialiserGraine(std::string_view TexteCle) {
    std::lock_guard<std::mutex> v(VerrouGraine());
    Initialiser(Graine(), TexteCle);
}

std::uint16_t TNombreAleatoire::Suivant() {
    std::lock_guard<std::mutex> v(VerrouGraine());
    return ::Suivant(Graine());
}

TGraineFibonacci TNombreAleatoire::Etat() {
    std::lock_guard<std::mutex> v(VerrouGraine());
    return Graine();
}

void TZoneEncryption::Crypter(std::uint8_t* Octets, std::size_t Taille) const {
    std::lock_guard<std::mutex> v(VerrouGraine());
    TGraineFibonacci& g = Graine();
    // Reseeding on every call makes a second Crypter with the same key draw the same values, which
    // is why it undoes the first one.
    Initialiser(g, cle_);
    // As many values are drawn as the stream has bytes; the first half of them scramble its words.
    for (std::size_t k = 0; k < Taille; ++k) {
        const std::uint16_t valeur = ::Suivant(g);
        const std::size_t i = 2 * k;
        if (i >= Taille) continue;
        Octets[i] ^= static_cast<std::uint8_t>(valeur);
        if (i + 1 < Taille) Octets[i + 1] ^= static_cast<std::uint8_t>(valeur >> 8);
    }
}

void TZoneEncryption::Crypter(std::string& Texte) const {
    Crypter(reinterpret_cast<std::uint8_t*>(Texte.data()), Texte.size());
}

std::string Brouiller(std::string_view Texte, std::size_t n) {
    std::string resultat(Texte);
    // A text of n characters or fewer comes back unchanged. Otherwise only the tail is scrambled,
    // keyed by the untouched head, so applying Brouiller twice restores the text.
    if (resultat.size() <= n) return resultat;
    std::string reste = resultat.substr(n);
    TZoneEncryption(resultat.substr(0, n)).Crypter(reste);
    resultat.replace(n, std::string::npos, reste);
    return resultat;
}

TCustomCodage::TCustomCodage(std::string_view Texte, IInterface* Controleur)
    : TCustomSerializable(Controleur) {
    // In the base constructor, the base Coder and Longueur are the ones used. TLogin therefore
    // constructs with an empty text and encodes afterwards.
    code_ = TCustomCodage::Coder(Texte, {});
}

std::string TCustomCodage::CoderAvec(std::string_view Texte, std::string_view TexteCle,
                                     std::string_view CleFixe) {
    if (Texte.empty()) return {};
    // An explicit key text replaces the holder's fixed one.
    const std::string cle(TexteCle.empty() ? CleFixe : TexteCle);
    const double maintenant = MaintenantDateHeure();
    std::uint8_t octets[8];
    octets_le::EcrireF64(octets, maintenant);
    std::string copie = cle;
    // The key is padded to at least 4 bytes, and its first 4 bytes are overwritten with the low 4
    // bytes of the TDateTime. Characters 4 to 7 of the scrambled result become K, so K changes
    // with the clock.
    if (copie.size() < 4) copie.resize(4, '\0');
    std::memcpy(copie.data(), octets, 4);
    const std::string k = Brouiller(copie + cle, 4).substr(4, 4);
    // This is the integer part of the TDateTime, written in decimal.
    const std::string jour = std::to_string(static_cast<long long>(maintenant));
    std::string forme = k;
    forme.append(Texte);
    forme += '\0';
    for (int i = 0; i < 6; ++i)
        forme += jour;
    // The form is cut or NUL-padded to Longueur() + 4 characters. For a 12-character holder that
    // is 16, so a 13-character text loses its last character and then has no NUL.
    forme.resize(static_cast<std::size_t>(Longueur()) + 4, '\0');
    return Brouiller(forme, 4);
}

std::string TCustomCodage::Coder(std::string_view Texte, std::string_view TexteCle) {
    return CoderAvec(Texte, TexteCle, ReglagesProtocole().CleCodage);
}

std::string TCustomCodage::Decoder(std::string_view TexteCode) {
    if (TexteCode.empty()) return {};
    const std::string clair = Brouiller(TexteCode, 4);
    if (clair.size() <= 4) return {};
    // The search starts at 4 so that NULs inside K are skipped. When there is no NUL, everything
    // after the key is returned.
    const std::size_t nul = clair.find('\0', 4);
    return clair.substr(4, nul == std::string::npos ? std::string::npos : nul - 4);
}

void TCustomCodage::EcrireTexte(std::string_view Texte) {
    code_ = Coder(Texte, {});
}

void TCustomCodage::SetTexteCode(std::string_view TexteCode) {
    if (TexteCode != code_) code_.assign(TexteCode);
}

void TCustomCodage::EcrireCodeBrut(const char* Caracteres, int Haut) {
    // The form is first reset to Longueur() + 4 NULs, and then at most Haut + 1 characters are
    // copied, never more than its size. With length 12 and Haut 19, 16 characters are copied.
    code_.assign(static_cast<std::size_t>(Longueur()) + 4, '\0');
    if (Caracteres == nullptr || Haut < 0) return;
    std::memcpy(code_.data(), Caracteres, std::min(code_.size(), static_cast<std::size_t>(Haut) + 1));
}

int8_t TCustomCodage::CompareTo(TObject* Autre, intptr_t) {
    auto* autre = dynamic_cast<TCustomCodage*>(Autre);
    if (autre == nullptr) {
        // An object of another kind is ordered by address, which gives a fixed but arbitrary
        // order.
        const auto a = reinterpret_cast<std::uintptr_t>(static_cast<TObject*>(this));
        const auto b = reinterpret_cast<std::uintptr_t>(Autre);
        return a < b ? -1 : (a == b ? 0 : 1);
    }
    const std::string a = LireTexte();
    const std::string b = autre->LireTexte();
    // The locale comparison comes first. Case and length are examined only when it reports the
    // texts equal.
    const int r = plateforme::ComparerTexteLocale(a, b);
    if (r != 0) return static_cast<int8_t>(r < 0 ? -1 : 1);
    // Equal but for case: lower case first, as the locale orders case.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        const bool minusculeA = a[i] >= 'a' && a[i] <= 'z';
        const bool minusculeB = b[i] >= 'a' && b[i] <= 'z';
        if (minusculeA != minusculeB) return minusculeA ? -1 : 1;
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void TCustomCodage::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomSerializable::Ecrire(Formatter, ClasseFormat);
    // The length is always written, and the bytes only when the form is not empty; Lire reads the
    // same layout back.
    Formatter->EcrireCardinal(static_cast<std::uint32_t>(code_.size()));
    if (!code_.empty()) Formatter->EcrireBloc(code_.data(), static_cast<int32_t>(code_.size()));
}

void TCustomCodage::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomSerializable::Lire(Formatter, ClasseFormat);
    std::uint32_t taille = 0;
    // LireCardinal must report 4 bytes read; any other count is a read error.
    if (Formatter->LireCardinal(taille) != 4) throw plateforme::EReadError();
    const std::int64_t reste = std::int64_t{Formatter->GetTaille()} - Formatter->GetPosition();
    // The length is checked against the bytes left before the string is allocated, so an oversized
    // length throws instead of allocating.
    if (taille > reste) throw plateforme::EReadError();
    std::string code(taille, '\0');
    if (taille != 0 &&
        Formatter->LireBloc(code.data(), static_cast<int32_t>(taille)) != static_cast<int32_t>(taille))
        throw plateforme::EReadError();
    code_ = std::move(code);
}

bool TCustomCodage::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IComparable>(this, iid, out) || TCustomSerializable::GetInterface(iid, out);
}

// The base is built with an empty text, and EcrireTexte then encodes through TLogin's Coder and
// its length of 32, now that virtual calls reach TLogin.
TLogin::TLogin(std::string_view Texte, IInterface* Controleur) : TCustomCodage({}, Controleur) {
    EcrireTexte(Texte);
}

std::string TLogin::Coder(std::string_view Texte, std::string_view TexteCle) {
    return CoderAvec(Texte, TexteCle, ReglagesProtocole().CleLogin);
}

std::string GenererCodeAleatoire(int Longueur, bool SansRepetition, bool Minuscules, bool Chiffres) {
    std::string alphabet = "ABCDEFHJKMNPQRSTUVWXYZ";
    if (Chiffres) alphabet += "2345789";
    if (Minuscules) alphabet += "abcdefhjkmnpqrstuvwxyz";
    std::string code;
    if (Longueur <= 0) return code;
    // Characters are kept unique only when the alphabet has more of them than the code needs.
    // Otherwise repeats are allowed, which keeps the loop from running forever.
    const bool unique = SansRepetition && static_cast<std::size_t>(Longueur) < alphabet.size();
    while (code.size() < static_cast<std::size_t>(Longueur)) {
        const char c = alphabet[Uniforme(static_cast<std::uint32_t>(alphabet.size()))];
        // A character already in the code is drawn again.
        if (unique && code.find(c) != std::string::npos) continue;
        code += c;
    }
    return code;
}

std::string TableauCaracteresVersChaine(const char* Caracteres, int Haut) {
    if (Haut < 0 || Caracteres == nullptr) return std::string(1, '\0');
    // The result is Haut + 1 source characters plus one NUL, so Haut 15 gives 17 characters.
    std::string texte(Caracteres, static_cast<std::size_t>(Haut) + 1);
    texte += '\0';
    return texte;
}

void InitialiserCodage() {
    EnregistrerClasse(TCustomCodage::Classe());
    EnregistrerClasse(TMotDePasse::Classe());
    EnregistrerClasse(TLogin::Classe());
    // Seeding with the empty key puts the generator in a known state before its first draw.
    TNombreAleatoire::InitialiserGraine({});
}
