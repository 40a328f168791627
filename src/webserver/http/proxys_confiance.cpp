/*
 * Reads the list of trusted proxies and derives a request's client address from its peer and its
 * X-Forwarded-For values. Adresse parses one word into a QHostAddress with stricter rules than
 * Qt's, and it folds IPv4-mapped addresses to IPv4, so that NormaliserAdresse, Lire and Contient
 * share one form. Lire stores each entry as normalised text with a prefix length, or -1 for a
 * single address. Contient parses the stored entries again on each call. AdresseClient walks the
 * hops from the right, calling Contient on each one.
 */
#include "webserver/http/proxys_confiance.h"

#include <QHostAddress>

#include <algorithm>
#include <charconv>

namespace {

bool Separateur(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

// The words of Texte between separators (blanks, tabs and commas).
std::vector<std::string_view> Mots(std::string_view Texte) {
    std::vector<std::string_view> mots;
    std::size_t i = 0;
    // Leading, repeated and trailing separators give no empty word, so " , " yields none.
    while (i < Texte.size()) {
        while (i < Texte.size() && Separateur(Texte[i]))
            ++i;
        const std::size_t debut = i;
        while (i < Texte.size() && !Separateur(Texte[i]))
            ++i;
        if (i > debut) mots.push_back(Texte.substr(debut, i - debut));
    }
    return mots;
}

QHostAddress Adresse(std::string_view Texte) {
    QHostAddress a;
    // IPv4 in its four dotted numbers only (Qt would read "1.2.3" or "0x7f.1" as well).
    if (Texte.find(':') == std::string_view::npos &&
        (std::count(Texte.begin(), Texte.end(), '.') != 3 ||
         Texte.find_first_not_of("0123456789.") != std::string_view::npos))
        return {};
    if (Texte.empty() ||
        !a.setAddress(QString::fromLatin1(Texte.data(), static_cast<qsizetype>(Texte.size()))))
        return {};
    // An address with a scope ("fe80::1%eth0") is refused: the text would differ per interface.
    if (!a.scopeId().isEmpty()) return {};
    bool ipv4 = false;
    const quint32 v4 = a.toIPv4Address(&ipv4);
    if (ipv4 && a.protocol() == QAbstractSocket::IPv6Protocol) return QHostAddress(v4);
    return a;
}

// An entry of X-Forwarded-For without its brackets or an IPv4 port.
std::string_view SansDecoration(std::string_view Texte) {
    // "[2001:db8::5]:4711" gives "2001:db8::5". With no closing bracket the view is empty, which
    // Adresse refuses.
    if (!Texte.empty() && Texte.front() == '[') {
        const std::size_t fin = Texte.find(']');
        return fin == std::string_view::npos ? std::string_view() : Texte.substr(1, fin - 1);
    }
    const std::size_t deuxPoints = Texte.find(':');
    if (deuxPoints != std::string_view::npos && Texte.find(':', deuxPoints + 1) == std::string_view::npos)
        return Texte.substr(0, deuxPoints);
    return Texte;
}

}  // namespace

std::string NormaliserAdresse(std::string_view Texte) {
    const QHostAddress a = Adresse(Texte);
    // Every form that Adresse refuses comes out as an empty string, which AdresseClient takes as
    // "not an address".
    return a.isNull() ? std::string() : a.toString().toStdString();
}

std::optional<TProxysDeConfiance> TProxysDeConfiance::Lire(std::string_view Liste, std::string& Erreur) {
    TProxysDeConfiance proxys;
    for (const std::string_view mot : Mots(Liste)) {
        TReseau reseau;
        const std::size_t barre = mot.find('/');
        // With no '/', substr(0, npos) is the whole word.
        const QHostAddress a = Adresse(mot.substr(0, barre));
        bool valide = !a.isNull();
        if (valide && barre != std::string_view::npos) {
            const std::string_view longueur = mot.substr(barre + 1);
            const int max = a.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
            const auto [fin, erreur] =
                std::from_chars(longueur.data(), longueur.data() + longueur.size(), reseau.Longueur);
            valide = !longueur.empty() && erreur == std::errc() && fin == longueur.data() + longueur.size() &&
                     reseau.Longueur >= 0 && reseau.Longueur <= max;
        }
        if (!valide) {
            Erreur = std::string(mot);
            return std::nullopt;
        }
        // Stored as Qt's text so that Contient can parse it again. Longueur stays -1 when the word
        // has no '/'.
        reseau.Adresse = a.toString().toStdString();
        proxys.reseaux_.push_back(std::move(reseau));
    }
    return proxys;
}

bool TProxysDeConfiance::Contient(std::string_view Texte) const {
    const QHostAddress a = Adresse(Texte);
    if (a.isNull()) return false;
    for (const TReseau& r : reseaux_) {
        const QHostAddress reseau(QString::fromStdString(r.Adresse));
        if (r.Longueur < 0 ? a == reseau : a.isInSubnet(reseau, r.Longueur)) return true;
    }
    return false;
}

std::string TProxysDeConfiance::AdresseClient(const std::string& Pair,
                                              const std::vector<std::string>& Xff) const {
    if (!Contient(Pair)) return Pair;
    // The header lines are joined in arrival order, so the last word of the last line is the
    // nearest hop.
    std::vector<std::string_view> sauts;
    for (const std::string& valeur : Xff)
        for (const std::string_view mot : Mots(valeur))
            sauts.push_back(mot);
    std::string client = Pair;
    for (auto saut = sauts.rbegin(); saut != sauts.rend(); ++saut) {
        const std::string adresse = NormaliserAdresse(SansDecoration(*saut));
        // An entry that is no address ends the walk with the peer, even after trusted hops were
        // passed. "<script>" alone therefore gives Pair.
        if (adresse.empty()) return Pair;
        client = adresse;
        // The first hop that is not trusted is the client. A trusted hop is kept in client and the
        // walk goes on, so when every hop is trusted the leftmost one remains.
        if (!Contient(adresse)) break;
    }
    // With a trusted peer and no hops the loop never runs, and Pair is returned.
    return client;
}
