/*
 * Turns translated texts into the about box's contents, its label layout and the addresses a click
 * may open. ContenuAPropos fills TContenuAPropos through a key translator, and TexteAPropos reads
 * a field by label name through member pointers. DisposerAPropos stacks the kLignes lines under
 * the logo, then puts Special, LabelWeb and LabelEMail to the right of their neighbours.
 * AdresseWeb and AdresseMessagerie check a label text and give an http, https or mailto QUrl, or
 * an empty one when the text is refused.
 */
#include "app/fenetres/contenu_a_propos.h"

#include "app/identite_produit.h"

namespace {

// Lines are 18 pixels apart and each label is 16 high, 313 pixels wide between two 16-pixel
// margins. The twelve lines run from 120 down to Label2 at 120 + 11 x 18 = 318.
constexpr int kGauche = 16, kHauteurLigne = 18, kHautPremiereLigne = 120, kLargeur = 345 - 2 * kGauche;

// The labels in the order they are filled, one line each under the logo.
const char* const kLignes[] = {"ProductName", "Version",      "Copyright", "Commentaires",
                               "Societe",     "BoitePostale", "Ville",     "Telephone",
                               "Fax",         "Fax2",         "Label1",    "Label2"};

}  // namespace

const std::string& TexteAPropos(const TContenuAPropos& C, const std::string& Nom) {
    static const std::map<std::string, std::string TContenuAPropos::*> champs = {
        {"ProductName", &TContenuAPropos::ProductName},
        {"Version", &TContenuAPropos::Version},
        {"Special", &TContenuAPropos::Special},
        {"Copyright", &TContenuAPropos::Copyright},
        {"Commentaires", &TContenuAPropos::Commentaires},
        {"Societe", &TContenuAPropos::Societe},
        {"BoitePostale", &TContenuAPropos::BoitePostale},
        {"Ville", &TContenuAPropos::Ville},
        {"Telephone", &TContenuAPropos::Telephone},
        {"Fax", &TContenuAPropos::Fax},
        {"Fax2", &TContenuAPropos::Fax2},
        {"Label1", &TContenuAPropos::Label1},
        {"LabelWeb", &TContenuAPropos::LabelWeb},
        {"Label2", &TContenuAPropos::Label2},
        {"LabelEMail", &TContenuAPropos::LabelEMail}};
    static const std::string vide;
    const auto it = champs.find(Nom);
    // An unknown name gets a reference to a static empty string, so the result stays valid after
    // the call.
    return it != champs.end() ? C.*(it->second) : vide;
}

QRect PlaceLogoAPropos() {
    // At 16, 8 and 313 x 104, the logo ends at 112, above the first line at 120.
    return QRect(kGauche, 8, kLargeur, kHautPremiereLigne - 16);
}

namespace {

bool EstAdresseSimple(const QString& Texte) {
    if (Texte.isEmpty()) return false;
    for (QChar c : Texte)
        if (c.isSpace() || c == QLatin1Char('?') || c == QLatin1Char('#') || c.unicode() < 0x20) return false;
    return true;
}

}  // namespace

TContenuAPropos ContenuAPropos(const TTraducteurCle& Traduire) {
    TContenuAPropos c;
    c.Fenetre = Traduire("VelConstA_propos2");
    // Taken from the product identity rather than the translator; Special is never set here and
    // stays empty.
    c.ProductName = LibelleVersion(IdentiteServeurHttp(), false, 4);
    c.Version = Traduire("VelConstVersion1") + " " + Traduire("VelConstR\xe9seau1");
    c.Copyright = Traduire("EcrPropoCopyright") + " ";
    c.Commentaires = Traduire("EcrPropoCommentaire");
    c.Societe = Traduire("EcrPropoSociete");
    c.BoitePostale = Traduire("EcrPropoBPost");
    c.Ville = Traduire("EcrPropoVille");
    c.Telephone = Traduire("EcrPropoTelephone");
    c.Fax = Traduire("EcrPropoFax");
    c.Fax2 = Traduire("EcrPropoFax2");
    c.Label1 = Traduire("EcrPropoWeb");
    c.LabelWeb = Traduire("EcrPropoLabelWeb");
    c.Label2 = Traduire("EcrPropoEmail");
    c.LabelEMail = Traduire("EcrPropoLabelEMail");
    c.OkButton = Traduire("VelConstFermer1");
    return c;
}

std::map<std::string, QRect> DisposerAPropos(const TContenuAPropos& Contenu,
                                             const std::function<int(const std::string& Texte)>& Largeur) {
    std::map<std::string, QRect> places;
    int haut = kHautPremiereLigne;
    for (const char* nom : kLignes) {
        places[nom] = QRect(kGauche, haut, Largeur(TexteAPropos(Contenu, nom)), kHauteurLigne - 2);
        haut += kHauteurLigne;
    }
    // Special right after Version.
    const QRect& version = places["Version"];
    // Starts at Version's left plus its width: Version at 16 and 60 wide puts Special at 76.
    places["Special"] =
        QRect(version.x() + version.width(), version.y(), Largeur(Contenu.Special), version.height());
    for (const auto& [libelle, adresse] :
         {std::pair<const char*, const char*>{"Label1", "LabelWeb"}, {"Label2", "LabelEMail"}}) {
        const QRect& l = places[libelle];
        // Label1 at 16 and 40 wide puts LabelWeb at 16 + 40 + 5 = 61.
        places[adresse] =
            QRect(l.x() + l.width() + 5, l.y(), Largeur(TexteAPropos(Contenu, adresse)), l.height());
    }
    if (Contenu.BoitePostale.empty()) {
        // Societe at 192 moves to the post-box top, 210; the lines below keep their tops.
        places["Societe"].moveTop(places["BoitePostale"].top());
        places.erase("BoitePostale");
    }
    return places;
}

QUrl AdresseWeb(const QString& Texte) {
    const QString t = Texte.trimmed();
    if (!EstAdresseSimple(t.left(t.indexOf(QLatin1Char('/')) < 0 ? t.size() : t.indexOf(QLatin1Char('/')))))
        return {};
    QUrl url(t.contains(QStringLiteral("://")) ? t : QStringLiteral("http://") + t, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (schema != QStringLiteral("http") && schema != QStringLiteral("https")))
        return {};
    return url;
}

QUrl AdresseMessagerie(const QString& Texte) {
    const QString t = Texte.trimmed();
    // No ':' keeps out a scheme of its own such as http:, and exactly one '@' is required, so
    // a@b@c is refused.
    if (!EstAdresseSimple(t) || t.contains(QLatin1Char(':')) || t.count(QLatin1Char('@')) != 1) return {};
    QUrl url(QStringLiteral("mailto:") + t, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}
