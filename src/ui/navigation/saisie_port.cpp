/*
 * Ends a port entry typed in place, over a list cell or over a rectangle of a control. After the
 * generic in-place entry, ConclureSaisiePort strips blanks and ClasserPort reads the text as a
 * number or looks it up as a service name. The resulting class picks at most one information box
 * and the accepted answer. Name lookups go through ResolveurServices(), which uses the resolver
 * installed by DefinirResolveurServices when there is one and the system's otherwise. That
 * installed pointer is the only state the file shares between calls.
 */
#include "ui/navigation/saisie_port.h"

#include <QRect>
#include <QWidget>

#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"
#include "platform/network/reseau_ipv4.h"
#include "platform/text/texte_cp1252.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/lists/saisie/regles_nombre.h"
#include "ui/lists/saisie/saisie_en_place.h"

namespace {

// This is the maximum text length passed to the in-place entry.
constexpr int kLongueurMaxPort = 30;

// Forwards to the platform lookup, where an empty protocol becomes nullptr (any protocol).
class TResolveurServicesSysteme final : public IResolveurServices {
  public:
    std::optional<std::uint16_t> PortService(const std::string& Nom, const std::string& Protocole) override {
        return plateforme::PortService(Nom, Protocole.empty() ? nullptr : Protocole.c_str());
    }
};

// This pointer is not owned. While it is null, the system's resolver is used.
IResolveurServices* ResolveurInstalle_ = nullptr;

enum class ELecturePort { PasUnNombre, Nombre, HorsEntier };

// A text of decimal digits, an optional sign first, read as a 32-bit integer. A number written otherwise than
// a setting holds it (a sign, a leading zero) is no port either: HorsEntier, as one too long, so that it is
// refused under its own spelling rather than read as another number.
ELecturePort LireNombrePort(const QString& Texte, int& Valeur) {
    qsizetype i = 0;
    bool negatif = false;
    if (i < Texte.size() && (Texte[i] == QLatin1Char('+') || Texte[i] == QLatin1Char('-'))) {
        negatif = Texte[i] == QLatin1Char('-');
        ++i;
    }
    // An empty text, or a sign alone, is no number and goes on to the name lookup.
    if (i == Texte.size()) return ELecturePort::PasUnNombre;
    long long v = 0;
    bool hors = false;
    for (; i < Texte.size(); ++i) {
        const char16_t c = Texte[i].unicode();
        // Any non-digit, a second sign included, makes the whole text a name.
        if (c < u'0' || c > u'9') return ELecturePort::PasUnNombre;
        if (!hors) {
            v = v * 10 + (c - u'0');
            // Accumulation stops once past 2^31, so the value cannot overflow however many digits
            // follow. For example, "99999999999" stops at its eleventh digit.
            if (v > 2147483648LL) hors = true;
        }
    }
    // A negative number may reach 2147483648, since -2147483648 fits an int, while a positive one
    // stops at 2147483647.
    if (hors || (!negatif && v > 2147483647LL)) return ELecturePort::HorsEntier;
    // This check runs after the range check, so "018305", "00" and "+80" become HorsEntier. A lone
    // "0" reads as 0 and is classed invalid later.
    if (Texte[0] == QLatin1Char('+') || (Texte.size() > 1 && Texte[0] == QLatin1Char('0')))
        return ELecturePort::HorsEntier;
    Valeur = static_cast<int>(negatif ? -v : v);
    return ELecturePort::Nombre;
}

// A name the services database can hold: printable ASCII without blanks.
bool NomServicePossible(const QString& Nom) {
    // Values up to 0x20 cover control characters, NUL and the space, while 0x7F and above cover
    // DEL and non-ASCII. A refused name is therefore never passed to toStdString.
    for (QChar c : Nom)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return false;
    return !Nom.isEmpty();
}

// Non-positive values and values above 65535 are invalid, 1 to 49151 are reserved, and 49152 to
// 65535 are free.
int ClasserNumeroPort(int Port) {
    if (Port <= 0 || Port > 65535) return apPortInvalide;
    if (Port < 49152) return apPortReserve;
    return apPortLibre;
}

// The translation of Cle with its one argument in place of the first "%s" or "%d".
std::string MessagePort(const char* Cle, const QString& Argument) {
    std::string texte;
    Traduire(Cle, texte);
    // The translation is in CP1252, so the argument is converted to the same encoding before
    // insertion.
    const std::string valeur = plateforme::Utf16VersCp1252(Argument.toStdU16String());
    // Only the first marker is replaced, with "%s" tried before "%d". A translation with neither
    // marker is shown unchanged.
    for (const char* marque : {"%s", "%d"}) {
        const std::size_t p = texte.find(marque);
        if (p != std::string::npos) {
            texte.replace(p, 2, valeur);
            break;
        }
    }
    return texte;
}

// The warnings state what was found and ask nothing: an information box with one button to close it.
void AfficherMessagePort(const char* Cle, const QString& Argument) {
    AfficherMessage(true, MessagePort(Cle, Argument), "", std::uint8_t{plateforme::GM_Information},
                    std::uint8_t{plateforme::BM_Ok});
}

// Port is written for every number, and for a found name. When the name is not found, Port keeps
// its previous value.
int ClasserPort(const QString& Texte, const std::string& NomProto, int NumeroProto, int& Port,
                bool& HorsEntier) {
    HorsEntier = false;
    int valeur = 0;
    switch (LireNombrePort(Texte, valeur)) {
        case ELecturePort::Nombre:
            Port = valeur;
            return ClasserNumeroPort(Port);
        case ELecturePort::HorsEntier:
            HorsEntier = true;
            // HorsEntier tells the caller to show the typed text, since 0 is not what was typed.
            Port = 0;
            return apPortInvalide;
        case ELecturePort::PasUnNombre:
            break;
    }
    if (!NomServicePossible(Texte)) return apServiceNonTrouve;
    const std::string nom = Texte.toStdString();
    IResolveurServices& resolveur = ResolveurServices();
    // The service is looked up by protocol name first, then by number in decimal. For example,
    // "ancien" over UDP asks for "udp" and then "17".
    std::optional<std::uint16_t> port = resolveur.PortService(nom, NomProto);
    if (!port && NumeroProto != 0) port = resolveur.PortService(nom, std::to_string(NumeroProto));
    if (!port) return apServiceNonTrouve;
    // A service registered on port 0 is classed invalid, like the number 0.
    Port = *port;
    return ClasserNumeroPort(Port);
}

}  // namespace

IResolveurServices& ResolveurServicesSysteme() {
    // This function-local static is built on first use.
    static TResolveurServicesSysteme systeme;
    return systeme;
}

IResolveurServices& ResolveurServices() {
    return ResolveurInstalle_ != nullptr ? *ResolveurInstalle_ : ResolveurServicesSysteme();
}

void DefinirResolveurServices(IResolveurServices* Resolveur) {
    ResolveurInstalle_ = Resolveur;
}

// Other codes give "" and 0, so the lookup accepts any protocol and makes no second attempt.
std::string NomProtocole(int Protocole) {
    switch (Protocole) {
        case kProtocoleUdp:
            return "udp";
        case kProtocoleTcp:
            return "tcp";
        default:
            return {};
    }
}

int NumeroProtocole(int Protocole) {
    switch (Protocole) {
        case kProtocoleUdp:
            return 17;
        case kProtocoleTcp:
            return 6;
        default:
            return 0;
    }
}

// The HorsEntier flag is dropped here, leaving only the class and the port.
int AnalyserPort(const QString& Texte, const std::string& NomProto, int NumeroProto, int& Port) {
    bool horsEntier = false;
    return ClasserPort(Texte, NomProto, NumeroProto, Port, horsEntier);
}

bool ConclureSaisiePort(QString& Texte, int Protocole) {
    // Every blank goes, the no-break space and the tab as well as the space.
    Texte.removeIf([](QChar c) { return c.isSpace(); });
    int port = 0;
    bool horsEntier = false;
    // An unknown name is warned about but accepted, and kept as typed. An invalid port is refused.
    // A reserved port is accepted with a warning, and a free port is accepted silently.
    switch (ClasserPort(Texte, NomProtocole(Protocole), NumeroProtocole(Protocole), port, horsEntier)) {
        case apServiceNonTrouve:
            AfficherMessagePort("VclSaisiePortFormatServiceNonTrouve", Texte);
            return true;
        case apPortInvalide:
            AfficherMessagePort("VclSaisiePortFormatPortInvalide",
                                horsEntier ? Texte : QString::number(port));
            return false;
        case apPortReserve:
            AfficherMessagePort("VclSaisiePortFormatPortReserve", QString::number(port));
            return true;
        default:
            return true;
    }
}

bool SaisirPortDansCellule(QString& Texte, int Protocole, IListeSaisie& Liste, bool AvecNomService,
                           TypeToucheDeValidation& Genre, int Ligne, int Colonne) {
    // The data type is text when names are allowed and unsigned 16-bit otherwise. A cancelled
    // entry returns False here, leaving the text untouched and showing no message.
    if (!SaisirTexteDansCellule(Liste, AvecNomService ? tdsTexte : tdsEntierNonSigne16, Colonne, Texte, Genre,
                                &ValidationParRetourEtTabulation, true, true, kLongueurMaxPort, Ligne))
        return false;
    return ConclureSaisiePort(Texte, Protocole);
}

bool SaisirPortDansRectangle(QString& Texte, int Protocole, QWidget& Controle, bool AvecNomService,
                             TypeToucheDeValidation& Genre, const QRect& Rectangle) {
    // This does the same over a rectangle of a control, with the entry's options set as for a cell
    // except one flag passed False.
    if (!SaisirTexteDansRectangle(Controle, AvecNomService ? tdsTexte : tdsEntierNonSigne16, Rectangle, Texte,
                                  Genre, &ValidationParRetourEtTabulation, false, true, true,
                                  kLongueurMaxPort))
        return false;
    return ConclureSaisiePort(Texte, Protocole);
}
