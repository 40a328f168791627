/*
 * Implements the class-reference element methods: the case-folded name order, the dump with its
 * Classe line, and the stream form as the class name resolved back through the class-name
 * registry.
 */
#include "foundation/containers/element_methods/methodes_classes.h"

#include <algorithm>

#include "foundation/containers/arrays/array_stream.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

namespace {

// Only bytes 'a' to 'z' are moved up; bytes from 0x80 up stay as they are, so they compare above
// every ASCII letter.
unsigned char MajusculeAscii(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
}

}  // namespace

int8_t TMethodesClasses::Comparer(Type A, Type B, std::intptr_t, std::intptr_t) noexcept {
    const std::string_view a = NomClasse(A);
    const std::string_view b = NomClasse(B);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = MajusculeAscii(a[i]);
        const unsigned char cb = MajusculeAscii(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // All shared bytes are equal, so the shorter name comes first: "TAb" against "TAbc" gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string TMethodesClasses::Tracer(Type Valeur, bool, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Element", TexteType);
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += Traceur->TracerValeur("Classe", NomClasse(Valeur));
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    texte += Traceur->FermerBloc("Element");
    return texte;
}

void TMethodesClasses::Ecrire(Type Valeur, IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireChaine(std::string(NomClasse(Valeur)));
}

TMethodesClasses::Type TMethodesClasses::Lire(IFormatter* Formatter, TClasseFormat) {
    std::string nom;
    Formatter->LireChaine(nom);
    // Checked before the lookup, so a truncated name raises instead of being looked up.
    if (Formatter->GetLectureIncomplete()) detail::ErreurLectureArray("nom de classe tronqué");
    return TGestionnaireNomsDeClasse::Trouver(nom);
}
