// TModeleParametresClient: the rules of the connection settings frame, without widgets: the connection state
// shown, the address and TCP port of the database server the data client connects to directly (connection
// mode 2), the connect / disconnect button, and the settings written to the settings store when the model is
// freed (the frame owns it, so they are written when the frame is freed).
//
// Display (Actualiser of the frame):
//   - the state sentence is the main window's (IEcranPrincipal::TexteEtat);
//   - the button reads "EcrParametresServeurSeDeconnecter" in states above 2, else
//     "EcrParametresServeurSeConnecter";
//   - the search panel is coloured from the frame's skin set in states 8, 10 and 22 to 30, else from the
//     predefined colour set 4 (CouleurRechercheSkin);
//   - the indeterminate gauge shows in states 9, 20 and 21 (while the server is searched for or joined);
//   - the server radio button is checked in mode 2; the address and port show the data client's and are
//     enabled while it is checked.
//
// AppliquerAdresse(Texte): the blanks are removed from a copy; when the copy is four dotted decimal groups,
// the client's address becomes its dotted form without leading zeros, read as decimal ("192.168.001.010"
// gives "192.168.1.10", as a masked entry of four three-digit groups means it); any other text becomes the
// address as typed, so that the other numeric forms the system's parser would take ("10.1", "0x7f.0.0.1")
// are refused by the rule below, as the settings file's are. At most 100 characters are taken (the entry's
// own bound).
// AppliquerPort(Texte): the port the port entry accepted becomes the client's TCP port.
// Both then apply the setting's rule, the one its reading applies (fiche_net_client_http.h): an IPv4 dotted
// quad or a host name (plateforme::AdresseReglage), a port 1 to 65535 (plateforme::PortReglage). A text
// that breaks it changes nothing: the answer is false and Refus() is the notice that quotes it (cut) and
// says the previous value stays; an accepted text clears Refus(). A value accepted, and the mode chosen, are
// the administrator's: saved even when equal to the default that stood in for a refused hand-edited one
// (TFicheNetClientHttp::ReglageChoisi).
// ReglagePermis(Controle): asked before the mode (RBConnexionAuServeur), the address
// (PanelSaisieAdresseIpServeur) or the port (PanelSaisiePortTcpServeur) is changed, before its entry opens:
// the main window's answer (IEcranPrincipal::AutoriserReglage). A locked window asks an administrator's
// login first: a passer-by cannot send the program, with the login it kept, to another server.
// Connecter (the button) asks nothing: it connects to the saved server. In states 2 and below, the module's
// connection error flags are cleared and the state becomes 2 (the state machine then connects). Above state 2
// the button reads "disconnect" and disconnects: the error flags are cleared and the data client's TCP and
// UDP communications deactivated (cause 3); the lost connection then stops publication, closes the base and
// leaves the state at 0 (done here at once when the client was not active, so that the button never leaves
// the state above 2).
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class IEcranPrincipal;
class TFicheNetClientHttp;

class TModeleParametresClient {
  public:
    static constexpr std::size_t kLongueurAdresse = 100;
    static constexpr int kJeuRecherche = 4;

    // Both not owned; they outlive the model.
    TModeleParametresClient(TFicheNetClientHttp& Module, IEcranPrincipal& Ecran);
    // Writes the connection settings (EnregistrerParametresConnexion).
    ~TModeleParametresClient();
    TModeleParametresClient(const TModeleParametresClient&) = delete;
    TModeleParametresClient& operator=(const TModeleParametresClient&) = delete;

    std::uint8_t Etat() const;
    std::string TexteEtat() const;
    bool Connecte() const { return Etat() > 2; }
    const char* CleBouton() const;
    bool CouleurRechercheSkin() const;
    bool JaugeVisible() const;

    bool ConnexionAuServeur() const;
    void ChoisirConnexionAuServeur();
    std::string Adresse() const;
    std::string Port() const;
    bool AppliquerAdresse(const std::string& Texte);
    bool AppliquerPort(const std::string& Texte);
    const std::string& Refus() const { return refus_; }
    bool ReglagePermis(std::string_view Controle);

    void Connecter();

  private:
    // Accepte as it is; refused, Refus() names the value and the previous one kept.
    bool Regle(std::string_view Nom, std::string_view Texte, bool Accepte, std::string_view Raison,
               const std::string& Ancien);

    TFicheNetClientHttp& module_;
    IEcranPrincipal& ecran_;
    std::string refus_;
};
