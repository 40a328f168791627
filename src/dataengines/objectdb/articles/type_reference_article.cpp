/*
 * Provides the shared null article reference and the text that traces use for the object
 * database's enumerations and column sets. Each name function maps its enumerators to their own
 * spelling and any other integer to "Inconnu". TexteEnsemble compresses consecutive set bits into
 * runs.
 */
#include "dataengines/objectdb/articles/type_reference_article.h"

const TypeReferenceArticle& ReferenceArticleNulle() noexcept {
    // The null reference is built once, on the first call, and returned by reference after that.
    static const TypeReferenceArticle nulle;
    return nulle;
}

std::string TChaineType::NomEtatInstance(int Valeur) {
    switch (Valeur) {
        case EI_Valide:
            return "EI_Valide";
        case EI_EnChargement:
            return "EI_EnChargement";
        case EI_Detruite:
            return "EI_Detruite";
        default:
            return "Inconnu";
    }
}

std::string TChaineType::NomRegleUnicite(int Valeur) {
    switch (Valeur) {
        case ruiSansRegle:
            return "ruiSansRegle";
        case ruiCleUnique:
            return "ruiCleUnique";
        case ruiCleUniqueSiNonNulle:
            return "ruiCleUniqueSiNonNulle";
        default:
            return "Inconnu";
    }
}

std::string TChaineType::NomRegleSuppression(int Valeur) {
    switch (Valeur) {
        case RSR_Suppression:
            return "RSR_Suppression";
        case RSR_SuppressionInterdite:
            return "RSR_SuppressionInterdite";
        case RSR_ValeurParDefaut:
            return "RSR_ValeurParDefaut";
        default:
            return "Inconnu";
    }
}

std::string TChaineType::TexteEnsemble(const TypeEnsembleChamps& Ensemble) {
    std::string texte = "[";
    bool premier = true;
    int n = 0;
    // Scanning ends after bit 255. Each member found starts a run that extends while the next bit
    // is set; for example, {0,1,2,5} gives "0..2" then "5".
    while (n < 256) {
        if (!Ensemble.test(n)) {
            ++n;
            continue;
        }
        int fin = n;
        // The bound keeps fin + 1 within the 256 bits, so a run reaching bit 255 stops there.
        while (fin + 1 < 256 && Ensemble.test(fin + 1))
            ++fin;
        if (!premier) texte += ",";
        premier = false;
        texte += std::to_string(n);
        if (fin > n) texte += ".." + std::to_string(fin);
        n = fin + 1;
    }
    return texte + "]";
}
