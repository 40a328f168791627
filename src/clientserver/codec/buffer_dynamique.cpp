/*
 * Implements the chunked byte queue. Appends push whole vectors onto the deque and grow total_.
 * Reads walk morceau_ and decalage_ across chunks and grow lus_. Valider drops only the chunks
 * wholly behind the read position, lowering total_ and lus_ together so that Disponible (total_ -
 * lus_) keeps its value. The socket methods are built on these same steps, and EnvoyerVersSocket
 * depends on the order save, read, then revert or validate to keep every unsent byte.
 */
#include "clientserver/codec/buffer_dynamique.h"

#include <algorithm>
#include <cstring>

void TBufferDynamique::Ajouter(const std::uint8_t* Octets, std::size_t n) {
    if (n == 0) return;
    morceaux_.emplace_back(Octets, Octets + n);
    total_ += n;
}

void TBufferDynamique::Ajouter(std::vector<std::uint8_t>&& Morceau) {
    if (Morceau.empty()) return;
    total_ += Morceau.size();
    // The size is added before the move, because the vector is not read again once it has been
    // moved from.
    morceaux_.push_back(std::move(Morceau));
}

bool TBufferDynamique::Lire(std::uint8_t* Destination, std::size_t n) {
    // This check up front means the loop can never run past the last chunk, and a refused read
    // leaves every field as it was.
    if (n > Disponible()) return false;
    while (n > 0) {
        const std::vector<std::uint8_t>& m = morceaux_[morceau_];
        const std::size_t pris = std::min(n, m.size() - decalage_);
        std::memcpy(Destination, m.data() + decalage_, pris);
        Destination += pris;
        n -= pris;
        decalage_ += pris;
        lus_ += pris;
        // A chunk read to its end moves the position to the start of the next one, so morceau_
        // equals morceaux_.size() once everything has been read.
        if (decalage_ == m.size()) {
            ++morceau_;
            decalage_ = 0;
        }
    }
    return true;
}

void TBufferDynamique::SauverPosition() noexcept {
    sauvegarde_ = {morceau_, decalage_, lus_};
    sauvee_ = true;
}

void TBufferDynamique::RevenirPosition() noexcept {
    if (!sauvee_) return;
    morceau_ = sauvegarde_.morceau;
    decalage_ = sauvegarde_.decalage;
    lus_ = sauvegarde_.lus;
    sauvee_ = false;
}

void TBufferDynamique::Valider() {
    sauvee_ = false;
    // Each chunk before morceau_ is wholly read. Removing it shifts the indices down by one and
    // takes its size off both total_ and lus_. A partly read front chunk stays, and decalage_ is
    // still valid in it.
    while (morceau_ > 0) {
        const std::size_t taille = morceaux_.front().size();
        morceaux_.pop_front();
        --morceau_;
        total_ -= taille;
        lus_ -= taille;
    }
}

void TBufferDynamique::Vider() noexcept {
    morceaux_.clear();
    total_ = lus_ = morceau_ = decalage_ = 0;
    sauvee_ = false;
}

bool TBufferDynamique::AjouterDepuisSocket(ISocketOctets& Socket) {
    const std::size_t attente = Socket.OctetsEnAttente();
    if (attente == 0) return false;
    std::vector<std::uint8_t> morceau(attente);
    // The socket may hand over fewer bytes than it announced, so the chunk is shrunk to the count
    // actually read.
    morceau.resize(Socket.LireOctets(morceau.data(), morceau.size()));
    if (morceau.empty()) return false;
    Ajouter(std::move(morceau));
    return true;
}

TBufferDynamique::EResultatEnvoi TBufferDynamique::EnvoyerVersSocket(ISocketOctets& Socket) {
    std::uint8_t piece[kTailleMorceauEnvoi];
    while (!EstVide()) {
        const std::size_t n = std::min(kTailleMorceauEnvoi, Disponible());
        SauverPosition();
        Lire(piece, n);
        const std::int64_t envoyes = Socket.EnvoyerOctets(piece, n);
        if (envoyes == static_cast<std::int64_t>(n)) {
            Valider();
            continue;
        }
        // On a short send the read is undone, and then exactly the accepted bytes are read again
        // and validated. The unsent tail, or the whole piece after 0 or -1, stays at the read
        // position. Example: 2000 bytes left and 500 of 1024 taken leaves 1500.
        RevenirPosition();
        if (envoyes > 0) {
            Lire(piece, static_cast<std::size_t>(envoyes));
            Valider();
        }
        return envoyes < 0 ? EResultatEnvoi::Echec : EResultatEnvoi::Partiel;
    }
    return EResultatEnvoi::Vide;
}
