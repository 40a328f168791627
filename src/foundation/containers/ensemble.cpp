#include "foundation/containers/ensemble.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Growth beyond the needed count, so that a run of insertions does not resize at each one.
constexpr std::int64_t kMarge = 20;

}  // namespace

void TTemplateEnsemble::Initialiser() noexcept {
    NombreElements = 0;
    std::vector<std::uint32_t>().swap(Elements);
}

bool TTemplateEnsemble::Ajouter(std::uint32_t Element) {
    std::int32_t position = 0;
    if (Chercher(Element, position, 0)) return false;
    Inserer(position, Element);
    return true;
}

std::uint32_t TTemplateEnsemble::Lire(std::int32_t Indice) const {
    if (Indice < 0) Indice += NombreElements;
    if (Indice < 0 || Indice >= NombreElements) throw ERangeError();
    return Elements[static_cast<std::size_t>(Indice)];
}

bool TTemplateEnsemble::Chercher(std::uint32_t Element, std::int32_t& Position, std::int32_t Debut) const {
    // A negative start would read before the first member.
    if (Debut < 0) throw ERangeError();
    std::int32_t lo = Debut;
    std::int32_t hi = NombreElements - 1;
    bool trouve = false;
    while (lo <= hi) {
        const std::int32_t milieu = lo + (hi - lo) / 2;
        const std::uint32_t e = Elements[static_cast<std::size_t>(milieu)];
        if (e < Element) {
            lo = milieu + 1;
        } else {
            hi = milieu - 1;
            if (e == Element) {
                lo = milieu;
                trouve = true;
            }
        }
    }
    Position = lo;
    return trouve;
}

void TTemplateEnsemble::Inserer(std::int32_t Indice, std::uint32_t Element) {
    if (Indice < 0) Indice += NombreElements;
    Decaler(Indice, 1);
    Elements[static_cast<std::size_t>(Indice)] = Element;
}

void TTemplateEnsemble::Decaler(std::int32_t Indice, std::int32_t N) {
    if (Indice < 0 || Indice > NombreElements) throw ERangeError();
    const std::int64_t requis = std::int64_t{NombreElements} + N;
    if (requis > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("Ensemble : nombre d'éléments trop grand");
    const auto longueur = static_cast<std::int64_t>(Elements.size());
    if (requis > longueur) Elements.resize(static_cast<std::size_t>(longueur + N + kMarge), 0);
    const auto debut = Elements.begin() + Indice;
    const auto fin = Elements.begin() + NombreElements;
    std::copy_backward(debut, fin, fin + N);
    std::fill(debut, debut + N, 0u);
    NombreElements += N;
}
