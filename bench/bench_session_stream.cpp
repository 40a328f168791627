// A whole-base stream downloaded by the client session from the in-process database-server test peer on
// loopback (logged in, so every frame is enciphered both ways), against the same request and chunk frames
// built, enciphered, read and dispatched in memory by two communications, then the stream inflated: the
// session's own cost over the frame work is what the ratio shows. Sizes: 1, 4 and 20 MB compressed.
//
// Target: the loopback download within 1.5x of the in-memory frames.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "clientserver/codec/octets_le.h"
#include "clientserver/session/ks_client.h"
#include "pair.h"
#include "platform/streams/flux.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Creates one QCoreApplication for the whole process on the first call. argc and argv are static
// because Qt keeps referring to them for the application's lifetime.
QCoreApplication& Application() {
    static int argc = 1;
    static char nom[] = "bench_session_stream";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// Processes Qt events until Condition holds, waiting up to 20 ms per round. It returns false once
// 60 s have passed. The callback flags tested by the callers only change while events are being
// processed here.
bool Tourner(const std::function<bool()>& Condition) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// A compressed stream of about Taille bytes (incompressible content, default level, as the peer does).
Octets FluxCompresse(std::size_t Taille) {
    // Random bytes from the fixed seed 11, so a given size yields the same stream every run.
    // Random content hardly compresses, so the result ends up slightly larger than Taille.
    Octets clair(Taille);
    std::mt19937 a(11);
    for (auto& b : clair)
        b = static_cast<std::uint8_t>(a());
    // Sizes the buffer for the worst case. compress2 then writes the real length into t, which
    // trims the buffer.
    uLongf t = compressBound(clair.size());
    Octets z(t);
    compress2(z.data(), &t, clair.data(), clair.size(), Z_DEFAULT_COMPRESSION);
    z.resize(t);
    return z;
}

// Times a full download over loopback: request, enciphered chunks and the stream handed to
// SurLireStream.
void BM_StreamDepuisPair(benchmark::State& state) {
    Application();
    InitialiserModuleSession();
    DefinirFournisseurVersionApplication([] {
        TypeVersion v;
        v.Majeur = 6;
        v.Release = 7;
        return v;
    });
    // Starts the peer and gives it z as the base stream, which DemanderStream asks for below.
    auto pair = dbpeer::DemarrerPairEssai();
    const Octets z = FluxCompresse(static_cast<std::size_t>(state.range(0)));
    pair->Etat().StreamsCompresses[StreamBase] = z;
    TKsClient client;
    client.SetAdresseIpServeur("127.0.0.1");
    client.SetPortTcpServeur(std::to_string(pair->PortTcp()));
    bool pret = false, connecte = false;
    int lectures = 0;
    // These callbacks only set flags and counters. Tourner waits for those changes.
    client.SurCommunicationPrete = [&](TKsClientServeur&) { pret = true; };
    client.SurReponseLogin = [&](TKsClient&, std::uint32_t, std::int32_t, TypeResultatReponseLogin r,
                                 TypeStatutConnection) { connecte = r == LoginOk; };
    client.SurLireStream = [&](TKsClientServeur&, plateforme::TStream& f, std::uint8_t, const std::string&) {
        benchmark::DoNotOptimize(f.Size());
        ++lectures;
    };
    // The session must report its communication ready before login. Each failure ends the
    // benchmark with an error instead of timing anything.
    if (!client.Activer(2) || !Tourner([&] { return pret; })) {
        state.SkipWithError("no connection");
        return;
    }
    // Logging in makes every later frame enciphered, so the download pays for ciphering both ways.
    client.Identifier(0, "KXF", "secret", "superviseur", "");
    if (!Tourner([&] { return connecte; })) {
        state.SkipWithError("no login");
        return;
    }
    for (auto _ : state) {
        // Tracks the read count before the request, so each iteration waits for exactly one more
        // stream read.
        const int avant = lectures;
        client.DemanderStream(StreamBase);
        if (!Tourner([&] { return lectures > avant; })) {
            state.SkipWithError("stream not received");
            return;
        }
    }
    // Counts compressed bytes, the same unit the in-memory benchmark uses.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(z.size()));
}

// Two communications exchanging the same frames in memory: the client's request, the server's chunk.
class TBout : public TCommunicationIp {
  public:
    // A TCP-kind communication, used here only for its frame building, ciphering, reading and
    // dispatch, with no socket.
    TBout() : TCommunicationIp(kGenreTcp) {}
};

// Repeats the download's frame work in memory: a request order from client to server, a chunk
// order back, until the stream is whole, then inflation.
void BM_StreamEnMemoire(benchmark::State& state) {
    const Octets z = FluxCompresse(static_cast<std::size_t>(state.range(0)));
    // Both ends use this one cipher state, so each can read what the other enciphered.
    const TypeEtatCryptage etat{
        kModeCrypte, std::string("\x10\x32\x54\x76\x98\xBA\xDC\xFE\x01\x23\x45\x67\x89\xAB\xCD\xEF", 16)};
    TBout client, serveur;
    Octets recu;
    std::uint32_t position = 0;
    bool demande = false;
    // The server's handler reads the requested position from bytes 4 to 7 of the request and marks
    // that a request arrived.
    serveur.EnregistrerOrdre(
        CM_DEMANDER_STREAM_SUIVANT, "CM_DEMANDER_STREAM_SUIVANT",
        [&](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t, const std::uint8_t* d,
            std::uint32_t) {
            position = octets_le::LireU32(d + 4);
            demande = true;
            return true;
        },
        12, 12);
    // The client's handler appends the n bytes that follow the chunk's 8-byte header.
    client.EnregistrerOrdre(
        CM_ENVOYER_STREAM, "CM_ENVOYER_STREAM",
        [&](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t, const std::uint8_t* d,
            std::uint32_t) {
            const std::uint32_t n = octets_le::LireU32(d + 4);
            recu.insert(recu.end(), d + 8, d + 8 + n);
            return true;
        },
        kTailleEnvoyerStream, kTailleEnvoyerStream);
    const sockaddr_in pair{};
    // Builds the order, frames and enciphers it, then feeds the frame to the receiver's buffer.
    // The handler is dispatched only when LireTrame yields a whole order. Otherwise no handler
    // runs, and for a request demande stays false, which ends the loop.
    const auto transmettre = [&](TCommunicationIp& de, TCommunicationIp& vers, std::uint32_t code,
                                 const Octets& d) {
        const Octets ordre = TCommunicationIp::ConstruireOrdre(
            {1, 2}, code, kProtocole, static_cast<std::uint32_t>(d.size()), d.data());
        Octets trame = de.ChiffrerTrame(
            TCommunicationIp::ConstruireTrame(ordre.data(), static_cast<std::uint32_t>(ordre.size())), etat);
        TBufferDynamique tampon;
        tampon.Ajouter(trame.data(), trame.size());
        TOrdreRecu o;
        if (vers.LireTrame(tampon, etat, o) == TCommunicationIp::EResultatLecture::Ordre)
            vers.TraiterOrdreReseau(pair, o);
    };
    for (auto _ : state) {
        recu.clear();
        recu.reserve(z.size());
        // The request carries the position at offset 4 and the chunk size at offset 8. The chunk
        // is always sent at full length, with n at offset 4 and the data at offset 8.
        Octets demandeOctets(12, 0), morceau(kTailleEnvoyerStream, 0);
        for (std::uint32_t p = 0;;) {
            octets_le::EcrireU32(demandeOctets.data() + 4, p);
            octets_le::EcrireU32(demandeOctets.data() + 8, kTailleMorceauStream);
            demande = false;
            transmettre(client, serveur, CM_DEMANDER_STREAM_SUIVANT, demandeOctets);
            if (!demande) break;
            // If fewer bytes than a chunk remain after position, only that remainder is copied.
            const std::uint32_t n = std::min<std::uint32_t>(kTailleMorceauStream,
                                                            static_cast<std::uint32_t>(z.size()) - position);
            octets_le::EcrireU32(morceau.data() + 4, n);
            std::memcpy(morceau.data() + 8, z.data() + position, n);
            transmettre(serveur, client, CM_ENVOYER_STREAM, morceau);
            // The next request asks from the number of bytes received so far, and the loop stops
            // once the whole stream has arrived.
            p = static_cast<std::uint32_t>(recu.size());
            if (p >= z.size()) break;
        }
        // Inflates the received data back to the original size, as the download's receiver would.
        Octets clair(static_cast<std::size_t>(state.range(0)));
        uLongf t = clair.size();
        uncompress(clair.data(), &t, recu.data(), recu.size());
        benchmark::DoNotOptimize(clair.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(z.size()));
}

// Sizes of 1, 4 and 20 MiB of random content, compressed.
BENCHMARK(BM_StreamDepuisPair)->Arg(1 << 20)->Arg(4 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamEnMemoire)->Arg(1 << 20)->Arg(4 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
