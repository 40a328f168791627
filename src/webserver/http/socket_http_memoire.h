// A socket in memory for driving an HTTP connection without a network: the tests and the fuzz targets.
//
// Arriver adds bytes that the peer sends; the connection reads them. What the connection writes goes to
// Sortie at its Vider, unless Bloque is set: then it stays in the send buffer, offered and left (a peer that
// does not read), until Debloquer. With VidageDiffere, Vider hands the bytes over in a deferred call instead
// (a socket whose hand-over waits for its event loop): until then they wait unoffered. Calls the connection
// defers are queued and run by ExecuterDifferes, in order. FileSysteme stands for the system's send queue
// (NonPrisParPair): the bytes the system took and the peer has not; the test lowers it as a peer that reads
// slowly would, -1 (the default) for a system that cannot tell. Acquittes stands for what the peer took since
// the connection opened (PrisParPair), raised by the test as the peer takes bytes; -1 (the default) for a
// system that cannot tell; AppelsPrisParPair counts its calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "webserver/http/socket_http.h"

class THttpConnection;

class TSocketHttpMemoire : public ISocketHttp {
  public:
    std::int64_t Lire(char* Tampon, std::int64_t Taille) override;
    void Ecrire(const char* Octets, std::int64_t Taille) override;
    std::int64_t EnAttente() const override { return static_cast<std::int64_t>(tamponEnvoi_.size()); }
    std::int64_t EnAttentePair() const override { return static_cast<std::int64_t>(offerts_); }
    void Vider() override;
    void FermerEnvoi() override;
    void Abandonner() override { Abandonne = true; }
    bool Connecte() const override { return !Abandonne; }
    void Differer(std::function<void()> Appel) override { differes_.push_back(std::move(Appel)); }
    std::string AdressePair() const override { return Adresse; }
    bool OctetsArrives() const override { return !entree_.empty(); }
    bool FinEntree() const override { return Fin; }
    std::int64_t NonPrisParPair() const override { return Abandonne ? 0 : FileSysteme; }
    std::int64_t PrisParPair() const override {
        ++AppelsPrisParPair;
        return Abandonne ? -1 : Acquittes;
    }

    void Arriver(std::string_view Octets) { entree_.append(Octets); }
    // Bytes sent that the connection has not read yet.
    std::size_t NonLus() const { return entree_.size(); }
    // Releases the send buffer into Sortie.
    void Debloquer();
    // Runs the deferred calls until none is left (calls queued meanwhile included).
    void ExecuterDifferes();

    std::string Sortie;
    std::string Adresse = "127.0.0.1";  // the peer address it answers
    bool Bloque = false;
    bool VidageDiffere = false;
    bool EnvoiFerme = false;  // the sending side was shut down (after the send buffer drained)
    bool Abandonne = false;
    bool Fin = false;  // the peer ended its input (FinEntree)
    std::int64_t FileSysteme = -1;
    std::int64_t Acquittes = -1;
    mutable int AppelsPrisParPair = 0;  // the calls of PrisParPair (each a system call on a real socket)

  private:
    std::string entree_;
    void Remettre();

    std::string tamponEnvoi_;
    std::size_t offerts_ = 0;  // bytes at the head of tamponEnvoi_ offered to the peer and left
    bool remisePrevue_ = false;
    bool fermetureDemandee_ = false;
    std::vector<std::function<void()>> differes_;
};

// Feeds Octets to the connection (whose socket is Socket) in one read, then runs the deferred calls.
void AlimenterConnexion(THttpConnection& Connexion, TSocketHttpMemoire& Socket, std::string_view Octets);
