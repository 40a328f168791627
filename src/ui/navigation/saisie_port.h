// Port entry: a TCP or UDP port typed in place over a list cell or a rectangle of a control, as a number or,
// where allowed, as a service name of the local services database; the text is normalised, a service name
// resolved, the port classified and the user warned about reserved and invalid ports.
//
// Protocol codes: 0 UDP ("udp", number 17), 1 TCP ("tcp", number 6), any other value no protocol (a service
// of any protocol matches).
//
// AnalyserPort(Texte, NomProtocole, NumeroProtocole, Port), the class of the port:
//   apPortLibre 0         a free (dynamic) port, 49152 to 65535
//   apServiceNonTrouve 1  a name the services database does not know
//   apPortInvalide 2      0, or outside 0..65535
//   apPortReserve 3       1 to 49151
// A text of decimal digits is the port; one too long for a 32-bit integer, or written with a sign or a
// leading zero ("+80", "018305": not the spelling a setting holds) is an invalid port (Port 0), never read as
// a name nor as another number; a negative number is the invalid port it names. Any other text is a service
// name: looked up for NomProtocole, then, when not found and NumeroProtocole is not 0, with the number
// written in decimal as protocol name; the service's port (machine order) is the port. The resolver is given
// the typed name and nothing else; a name holding a character the services database cannot hold (a control
// character or one outside ASCII) is not looked up and is not found.
//
// SaisirPortDansCellule / SaisirPortDansRectangle: the in-place entry (saisie_en_place.h) over the cell or
// the rectangle, required, everything selected on focus, at most 30 characters, validated by Enter or Tab
// (tvRetour, tvTabulationAvant: a Tab that had nowhere to go would leave the entry open, its text shown as
// if taken), the data type text with AvecNomService, else the unsigned 16-bit whole number
// (tdsEntierNonSigne16). A cancelled entry answers False with the text untouched. Otherwise, whichever key
// or focus loss validated it, every blank (the space, the no-break space, the tab) is removed and the text
// becomes the caller's, then by class: 1 shows the translation of "VclSaisiePortFormatServiceNonTrouve" with
// the text and answers True (the name stays as typed: a caller that cannot take a name its system does not
// know refuses it without a box of its own, this one having said why); 2 shows "VclSaisiePortFormatPortInvalide" with
// the port (the text when it is no number) and answers False; 3 shows "VclSaisiePortFormatPortReserve" with
// the port and answers True; 0 answers True silently. Messages are statements without title, information
// boxes (AfficherMessage, GM_Information) with one button: one box at most per entry.
//
// Main thread only (the system's services database reader is not reentrant).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "ui/lists/touche_validation.h"

class IListeSaisie;
class QRect;
class QWidget;

enum : int {
    apPortLibre = 0,
    apServiceNonTrouve = 1,
    apPortInvalide = 2,
    apPortReserve = 3,
};

enum : int {
    kProtocoleUdp = 0,
    kProtocoleTcp = 1,
};

// The services database as the port entry reads it.
class IResolveurServices {
  public:
    virtual ~IResolveurServices() = default;
    // The port (machine order) of the service Nom for Protocole (a protocol name, a protocol number in
    // decimal, or empty for any protocol); none when the database does not have it.
    virtual std::optional<std::uint16_t> PortService(const std::string& Nom,
                                                     const std::string& Protocole) = 0;
};

// The system's services database (platform/network/reseau_ipv4.h).
IResolveurServices& ResolveurServicesSysteme();
// The resolver the port entry uses: the system's unless another is installed (not owned; nullptr puts the
// system's back).
IResolveurServices& ResolveurServices();
void DefinirResolveurServices(IResolveurServices* Resolveur);

// The protocol name and number of a protocol code ("" and 0 for none).
std::string NomProtocole(int Protocole);
int NumeroProtocole(int Protocole);

int AnalyserPort(const QString& Texte, const std::string& NomProtocole, int NumeroProtocole, int& Port);

bool SaisirPortDansCellule(QString& Texte, int Protocole, IListeSaisie& Liste, bool AvecNomService,
                           TypeToucheDeValidation& Genre, int Ligne, int Colonne);
bool SaisirPortDansRectangle(QString& Texte, int Protocole, QWidget& Controle, bool AvecNomService,
                             TypeToucheDeValidation& Genre, const QRect& Rectangle);

// What the entry does with a validated text (the steps after the entry, without widgets): the spaces
// removed into Texte, the class, and the message shown. True when accepted.
bool ConclureSaisiePort(QString& Texte, int Protocole);
