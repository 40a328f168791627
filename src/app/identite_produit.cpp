/*
 * Builds the product's identity and derives everything else from it: the version record, the
 * year-based label, the dotted number and the settings key. IdentiteServeurHttp is the one fixed
 * source, and the other functions only format whatever identity they are given.
 */
#include "app/identite_produit.h"

#include "i18n/dictionnaire.h"

TIdentiteProduit IdentiteServeurHttp() {
    return {"TORVENDALIQUE", 6, 0, 7, 2};
}

TypeVersion VersionProgramme() {
    const TIdentiteProduit i = IdentiteServeurHttp();
    TypeVersion v;
    v.SetNom(i.Nom);
    v.Majeur = i.Majeur;
    v.Mineur = i.Mineur;
    v.Release = i.Release;
    v.Build = i.Build;
    return v;
}

std::string LibelleVersion(const TIdentiteProduit& Identite, bool AvecEdition, int Parties) {
    std::string texte = Identite.Nom;
    if (AvecEdition) {
        std::string edition;
        Traduire("VelVersionNet", edition);
        texte += edition;
    }
    texte += ' ';
    if (Parties >= 1) {
        switch (Identite.Majeur) {
            case 4:
                texte += "2006";
                break;
            case 5:
                texte += "2007";
                break;
            case 6:
                texte += "2008";
                break;
            default:
                texte += std::to_string(Identite.Majeur);
        }
    }
    if (Parties >= 2) {
        // The year names the edition; the number that follows is the whole version, as the web pages show it.
        if (Identite.Majeur >= 4) {
            texte += " - ";
            texte += NumeroVersion(Identite, Parties);
        } else {
            // When Parties >= 2 the loop adds at least one dot, so find succeeds. append(numero,
            // pos) then copies from that dot on: for 3.1.2, "X 3" becomes "X 3.1.2".
            const std::string numero = NumeroVersion(Identite, Parties);
            texte.append(numero, numero.find('.'));
        }
    }
    return texte;
}

std::string NumeroVersion(const TIdentiteProduit& Identite, int Parties) {
    std::string texte = std::to_string(Identite.Majeur);
    const std::uint16_t suite[] = {Identite.Mineur, Identite.Release, Identite.Build};
    for (int k = 0; k + 1 < Parties && k < 3; ++k) {
        texte += '.';
        texte += std::to_string(suite[k]);
    }
    return texte;
}

std::string CleRegistreApplication(const TIdentiteProduit& Identite) {
    return "Software\\Ombrelys\\" + Identite.Nom + "\\" + std::to_string(Identite.Majeur) + "." +
           std::to_string(Identite.Mineur) + "\\";
}
