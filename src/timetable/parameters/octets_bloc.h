// Little-endian byte blocks of the parameters: the writer and the bounded reader of the preferences block
// and of the parameter records, over the fixed-width codec (codage_fixe.h).
//
// TEcrivainBloc appends: Octet, Mot (16-bit), Entier (Int32), DateHeure (8-byte double), ChaineCourte(max,
// text: length byte cut to max, then max bytes, zero-padded), Texte (Int32 length then the characters, as
// the binary formatter writes a text), Zeros(n), Brut.
//
// TLecteurBloc reads from a block it does not own and never past its end: each read answers False and
// leaves its destination unchanged when the bytes left cannot hold the value (the position then moves to
// the end, so that every later read fails too). ChaineCourte clamps the length byte to the field's maximum;
// Texte checks its Int32 length against the bytes left (a negative length reads as empty). Sauter(n) moves
// over n bytes (False when fewer are left).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/serialization/codage_fixe.h"

class TEcrivainBloc {
  public:
    void Octet(std::uint8_t v) { Octets.push_back(v); }
    void Mot(std::uint16_t v) {
        Ajouter(2, [&](std::uint8_t* p) { EncoderFixe16(p, v); });
    }
    void Entier(std::int32_t v) {
        Ajouter(4, [&](std::uint8_t* p) { EncoderFixe32(p, static_cast<std::uint32_t>(v)); });
    }
    void DateHeure(double v) {
        Ajouter(8, [&](std::uint8_t* p) { EncoderFixeDouble(p, v); });
    }
    void ChaineCourte(std::size_t Max, const std::string& Texte) {
        const std::size_t n = Texte.size() < Max ? Texte.size() : Max;
        Octet(static_cast<std::uint8_t>(n));
        const std::size_t debut = Octets.size();
        Octets.resize(debut + Max, 0);
        std::memcpy(Octets.data() + debut, Texte.data(), n);
    }
    void Texte(const std::string& t) {
        Entier(static_cast<std::int32_t>(t.size()));
        Octets.insert(Octets.end(), t.begin(), t.end());
    }
    void Zeros(std::size_t n) { Octets.resize(Octets.size() + n, 0); }
    void Brut(const std::uint8_t* p, std::size_t n) { Octets.insert(Octets.end(), p, p + n); }

    std::vector<std::uint8_t> Octets;

  private:
    template <typename F>
    void Ajouter(std::size_t n, F&& f) {
        Octets.resize(Octets.size() + n);
        f(Octets.data() + Octets.size() - n);
    }
};

class TLecteurBloc {
  public:
    TLecteurBloc(const std::uint8_t* Debut, std::size_t Taille) : p_(Debut), taille_(Taille) {}

    std::size_t Reste() const { return taille_ - position_; }
    std::size_t Position() const { return position_; }

    bool Sauter(std::size_t n) {
        if (!Assez(n)) return false;
        position_ += n;
        return true;
    }
    bool Brut(void* Destination, std::size_t n) {
        if (!Assez(n)) return false;
        std::memcpy(Destination, p_ + position_, n);
        position_ += n;
        return true;
    }
    bool Octet(std::uint8_t& v) { return Brut(&v, 1); }
    bool Booleen(bool& v) {
        std::uint8_t o = 0;
        if (!Octet(o)) return false;
        v = o != 0;
        return true;
    }
    bool Mot(std::uint16_t& v) {
        if (!Assez(2)) return false;
        v = DecoderFixe16(p_ + position_);
        position_ += 2;
        return true;
    }
    bool Entier(std::int32_t& v) {
        if (!Assez(4)) return false;
        v = static_cast<std::int32_t>(DecoderFixe32(p_ + position_));
        position_ += 4;
        return true;
    }
    bool DateHeure(double& v) {
        if (!Assez(8)) return false;
        v = DecoderFixeDouble(p_ + position_);
        position_ += 8;
        return true;
    }
    bool ChaineCourte(std::size_t Max, std::string& Texte) {
        if (!Assez(1 + Max)) return false;
        std::size_t n = p_[position_];
        if (n > Max) n = Max;
        Texte.assign(reinterpret_cast<const char*>(p_ + position_ + 1), n);
        position_ += 1 + Max;
        return true;
    }
    bool Texte(std::string& t) {
        std::int32_t n = 0;
        if (!Entier(n)) return false;
        if (n < 0) n = 0;
        if (static_cast<std::size_t>(n) > Reste()) {
            position_ = taille_;
            return false;
        }
        t.assign(reinterpret_cast<const char*>(p_ + position_), static_cast<std::size_t>(n));
        position_ += static_cast<std::size_t>(n);
        return true;
    }

  private:
    bool Assez(std::size_t n) {
        if (n <= Reste()) return true;
        position_ = taille_;
        return false;
    }
    const std::uint8_t* p_;
    std::size_t taille_;
    std::size_t position_ = 0;
};
