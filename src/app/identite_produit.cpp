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
    if (Parties >= 2) texte += (Identite.Majeur < 4 ? "." : " - ") + std::to_string(Identite.Mineur);
    if (Parties >= 3) texte += "." + std::to_string(Identite.Release);
    if (Parties >= 4) texte += "." + std::to_string(Identite.Build);
    return texte;
}

std::string CleRegistreApplication(const TIdentiteProduit& Identite) {
    return "Software\\Ombrelys\\" + Identite.Nom + "\\" + std::to_string(Identite.Majeur) + "." +
           std::to_string(Identite.Mineur) + "\\";
}
