#include "app/fabrique_fiches.h"

namespace {

std::unique_ptr<TFabriqueFiches>& Fabrique() {
    static std::unique_ptr<TFabriqueFiches>* fabrique = new std::unique_ptr<TFabriqueFiches>;
    return *fabrique;
}

}  // namespace

TFabriqueFiches& FabriqueFiches() {
    if (Fabrique() == nullptr) Fabrique() = std::make_unique<TFabriqueFiches>();
    return *Fabrique();
}

void DefinirFabriqueFiches(std::unique_ptr<TFabriqueFiches> Nouvelle) {
    Fabrique() = std::move(Nouvelle);
}
