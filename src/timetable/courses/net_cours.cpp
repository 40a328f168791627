/*
 * Reads course records of the network table in one of twelve layouts and writes only the current
 * one. VelCours::Declarer picks the layout from the base version with FormatCoursPourVersion and
 * registers the matching class. Each class's DeserialiserArticle calls LireCours, which resets a
 * created row to defaults, then hands off to LireAncien (driven by the offset table kFormats) or
 * LireCourant (fixed offsets, mirrored by EcrireCours). TNetCustomCours stamps rows changed
 * locally, using numeroEcrit_, which is set only while ApresModificationArticleNumero runs. Two
 * verifiers check the current row's typology and week sets and can correct it.
 */
#include "timetable/courses/net_cours.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "clientserver/data/net_base.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/system/version.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/curricula/vel_typologie_cours.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/sites/sites.h"

TV_DEFINIR_CLASSE(TNetCustomCours, TNetXi)
TV_DEFINIR_CLASSE(TNetCours2048, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours20119, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours300, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours301, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours302, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours305, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours306, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours3012, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours3027, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours317, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours4099, TNetCustomCours)
TV_DEFINIR_CLASSE(TNetCours, TNetCustomCours)
TV_DEFINIR_CLASSE(TVerificateurTypologieCours, TVerificationArticle)
TV_DEFINIR_CLASSE(TVerificateurDomainesCours, TVerificationArticle)

namespace {

// Indices of the reference tables; reading (EnregistrementDeReference) and writing
// (ReferenceDEnregistrement) use the same index, so a value written out resolves back through the
// same table.
constexpr std::int32_t kIndicePonderations = 1;
constexpr std::int32_t kIndiceTypologies = 10;
constexpr std::int32_t kIndiceMatieres = 11;
constexpr std::int32_t kIndiceRegroupements = 25;
// Processing code given to TraitementModification when a format has no modification fields
// (ModifCode -1) or no processing field (ModifTraitement -1).
constexpr TypeCodeTraitement kTraitementAncien = 0x800100ffu;

// Offsets of one record format; -1: the field is absent.
struct TDescriptionFormat {
    // Record size in bytes, returned by TailleFormatCours and used as TailleNet; every other
    // offset of the same entry lies below it.
    std::int32_t Taille;
    std::int32_t Genre, Etat, Domaine, Potentiel;  // Potentiel -1: the one set fills both
    std::int32_t AuChoix;                          // -2: derived from the weeks and the wanted count
    std::int32_t Options;
    bool OptionsDeux;                        // a non-zero byte reads as 2
    std::int32_t Mode, Place, Duree, Voulu;  // Voulu -1: the number of weeks of the set
    std::int32_t Matiere, Ponderation1, Ponderation2, Typologie, Regroupement;
    std::int32_t Valeur1, Valeur3, Protege, Code;
    // MemoTexte is the offset of a length byte followed by characters up to FinMemoTexte;
    // MemoIdentifiant, a 32-bit memo identifier, is read only when MemoTexte is -1.
    std::int32_t MemoTexte, FinMemoTexte, MemoIdentifiant;
    std::int32_t Valeur4;
    std::int32_t ModifCode, ModifDate, ModifTraitement;
    bool Reinitialiser;  // reset to the new-course defaults first
    bool SansSite;       // set the no-site value
};

// clang-format off
constexpr TDescriptionFormat kFormats[] = {
    // F2048
    {64, -1, 7, 0, -1, -1, -1, false, -1, 8, 10, -1, 16, 20, -1, 24, -1, 36, 56, -1, -1, -1, 0, -1, -1,
     -1, -1, -1, true, false},
    // F20119
    {76, -1, 15, 0, 7, -2, -1, false, -1, 16, 18, 20, 24, 28, -1, 32, -1, 44, 64, 69, 70, -1, 0, -1, -1,
     -1, -1, -1, true, false},
    // F300
    {88, -1, 15, 0, 7, -2, -1, false, -1, 16, 18, 20, 24, 28, -1, 32, -1, 44, 64, 69, 70, -1, 0, -1, -1,
     74, 80, -1, true, false},
    // F301
    {108, 0, 1, 2, 9, 17, -1, false, 18, 20, 22, 24, 28, 32, -1, 36, -1, 44, 64, 69, 70, 74, 108, -1, -1,
     -1, -1, -1, true, false},
    // F302
    {108, 0, 1, 2, 9, 17, 18, true, 19, 20, 22, 24, 28, 32, -1, 36, -1, 44, 64, 69, 70, 74, 108, -1, -1,
     -1, -1, -1, true, false},
    // F305
    {112, 0, 1, 2, 9, 17, 18, true, 19, 20, 22, 24, 28, 32, -1, 36, -1, 44, 64, 69, 70, 74, 108, -1, 108,
     -1, -1, -1, true, false},
    // F306
    {192, 0, 1, 2, 9, 17, 18, true, 19, 20, 22, 24, 28, 32, -1, 36, -1, 44, 64, 69, 70, 74, 108, -1, 108,
     112, 120, -1, true, false},
    // F3012
    {192, 0, 1, 2, 9, 17, 18, true, 19, 20, 22, 24, 28, 32, -1, 36, 44, 48, 68, 73, 74, 78, 112, -1, 112,
     116, 120, -1, false, true},
    // F3027
    {200, 0, 1, 2, 9, 17, 18, true, 19, 20, 22, 24, 28, 32, 36, 40, 48, 52, 72, 77, 78, 82, 116, -1, 116,
     120, 128, -1, false, true},
    // F317
    {200, 0, 1, 2, 9, 17, 18, false, 19, 20, 22, 24, 28, 32, 36, 40, 48, 52, 72, 77, 78, 82, 116, -1, 116,
     120, 128, -1, false, true},
    // F4099
    {103, 0, 1, 2, 9, 17, 18, false, 19, 20, 22, 24, 28, 32, 36, 40, 48, 52, 69, 74, 75, -1, 0, 79, 83,
     87, 91, 99, false, false},
};
// clang-format on

TypeDomaineHebdomadaire LireDomaine(const std::uint8_t* p) {
    // Week sets take 7 bytes in every format, so Domaine and DomainePotentiel sit 7 bytes apart.
    TypeDomaineHebdomadaire d;
    std::memcpy(d.Octets.data(), p, 7);
    return d;
}
// Counts the set bits over all bytes of the set; for example, bytes 0x03 and 0x80 with the rest
// zero give 3 weeks.
std::int32_t NombreSemaines(const TypeDomaineHebdomadaire& d) {
    std::int32_t n = 0;
    for (std::uint8_t o : d.Octets)
        n += __builtin_popcount(o);
    return n;
}

// A reference by network number: its record number, or Defaut and the unknown-reference signal.
std::uint32_t Reference(std::int32_t Indice, std::uint32_t Numero, std::uint32_t Defaut) {
    // A zero number skips the lookup but is handled like an unknown one: it still raises the
    // signal and yields Defaut. For example, subject number 0 gives record 1 plus the signal.
    const std::uint32_t r = Numero != 0 ? EnregistrementDeReference(Indice, Numero) : 0;
    if (r != 0) return r;
    SignalerReferenceInconnue();
    return Defaut;
}

// The default typology is a search in its table: made only when the record names none or an unknown one.
std::uint32_t Typologie(std::int32_t Numero) {
    // Zero or negative means none and gives the default without a signal; only a positive number
    // missing from the table raises the signal.
    if (Numero <= 0) return TypologieParDefaut();
    const std::uint32_t r = EnregistrementDeReference(kIndiceTypologies, static_cast<std::uint32_t>(Numero));
    if (r != 0) return r;
    SignalerReferenceInconnue();
    return TypologieParDefaut();
}

// Formats with a second weighting field (F3027, F317, F4099) resolve each field on its own. With a
// single field, the value goes to slot 1, or to slot 2 when the base's OptionCFA is non-zero; the
// other slot gets record 1.
void Ponderations(const TDescriptionFormat& f, const std::uint8_t* n, TypeArticleCours& l) {
    const std::uint32_t p1 = Reference(kIndicePonderations, DecoderFixe32(n + f.Ponderation1), 1);
    if (f.Ponderation2 >= 0) {
        l.Ponderation1 = p1;
        l.Ponderation2 = Reference(kIndicePonderations, DecoderFixe32(n + f.Ponderation2), 1);
    } else if (ParametresBase().OptionCFA != 0) {
        l.Ponderation2 = p1;
        l.Ponderation1 = 1;
    } else {
        l.Ponderation1 = p1;
        l.Ponderation2 = 1;
    }
}

// Sets the connected user's code, the courses' clock time and the given processing code; used for
// records without modification fields and by Signaler1.
void Estampiller(TypeArticleCours& l, TypeCodeTraitement Traitement) {
    l.CodeModificateur.Affecter(CodeUtilisateurCours());
    l.DateModification = MaintenantCours();
    l.TraitementModification = Traitement;
}

// Each field whose offset is -1 is skipped, so it keeps the row's value, except where a fallback
// is assigned below. The function always returns nullptr.
TErreur* LireAncien(const TDescriptionFormat& f, const std::uint8_t* n, TypeArticleCours& l) {
    // Ponderation1 and Typologie are read below in every format.
    if (f.Reinitialiser) {
        const std::int32_t numero = l.Numero;
        DefautsNouveauCoursSansReferences(l);
        l.Numero = numero;
    }
    // Formats without Genre (F2048, F20119, F300) read as a simple course.
    l.Genre = f.Genre >= 0 ? n[f.Genre] : GC_Simple;
    l.Etat = n[f.Etat];
    l.Domaine = LireDomaine(n + f.Domaine);
    // Only F2048 lacks a potential set; there the potential equals the actual set.
    l.DomainePotentiel = f.Potentiel >= 0 ? LireDomaine(n + f.Potentiel) : l.Domaine;
    l.Place = DecoderFixe<std::int16_t>(n + f.Place);
    l.Duree = DecoderFixe<std::int16_t>(n + f.Duree);
    // Only F2048 lacks a wanted count; there it becomes the number of weeks in Domaine.
    l.NombreSemainesVoulu = f.Voulu >= 0 ? DecoderFixe<std::int16_t>(n + f.Voulu) : NombreSemaines(l.Domaine);
    // With -1 (F2048), SemainesAuChoix is left as reset. With -2 (F20119, F300), it is 1 when the
    // potential weeks differ from the wanted count; for example, 10 potential weeks with 8 wanted
    // gives 1, and 8 with 8 gives 0.
    if (f.AuChoix >= 0)
        l.SemainesAuChoix = n[f.AuChoix];
    else if (f.AuChoix == -2)
        l.SemainesAuChoix = NombreSemaines(l.DomainePotentiel) != l.NombreSemainesVoulu ? 1 : 0;
    // Where OptionsDeux holds (F302 to F3027), any non-zero byte becomes 2; otherwise the byte is
    // copied as is.
    if (f.Options >= 0) l.OptionsCours = f.OptionsDeux && n[f.Options] != 0 ? 2 : n[f.Options];
    if (f.Mode >= 0) l.ModeCours = n[f.Mode];
    l.Matiere = Reference(kIndiceMatieres, DecoderFixe32(n + f.Matiere), 1);
    Ponderations(f, n, l);
    l.Typologie = Typologie(DecoderFixe<std::int32_t>(n + f.Typologie));
    // Only formats F3012 onward carry a grouping. A zero stays 0 without a signal; an unknown
    // non-zero number becomes 0 with the signal.
    if (f.Regroupement >= 0) {
        const std::uint32_t g = DecoderFixe32(n + f.Regroupement);
        l.Regroupement = g != 0 ? Reference(kIndiceRegroupements, g, 0) : 0;
    }
    l.ValeurCours1 = DecoderFixe<std::int32_t>(n + f.Valeur1);
    l.ValeurCours3 = DecoderFixe<std::int32_t>(n + f.Valeur3);
    // Only F2048 lacks protection; every other format reads the flag and the code.
    if (f.Protege >= 0) {
        l.Protege = n[f.Protege];
        l.CodeProtection.Lire(n + f.Code);
    }
    // The length byte is clamped to the room before FinMemoTexte; for example, F301 gives 108 - 74
    // - 1 = 33, so a length byte of 40 reads 33 characters from offset 75. A non-empty text
    // creates a new memo; an empty one leaves the row without a memo.
    if (f.MemoTexte >= 0) {
        const std::size_t place = static_cast<std::size_t>(f.FinMemoTexte - f.MemoTexte - 1);
        const std::size_t longueur = std::min<std::size_t>(n[f.MemoTexte], place);
        const std::string texte(reinterpret_cast<const char*>(n + f.MemoTexte + 1), longueur);
        l.Memo = 0;
        if (!texte.empty()) l.Memo = CreerMemoCours(texte);
    } else if (f.MemoIdentifiant >= 0) {
        const std::uint32_t id = DecoderFixe32(n + f.MemoIdentifiant);
        l.Memo = id != 0 ? MemoParIdentifiant(id) : 0;
    }
    // Formats without the field (F2048 to F302) get 0, not the row's previous value.
    l.ValeurCours4 = f.Valeur4 >= 0 ? DecoderFixe<std::int32_t>(n + f.Valeur4) : 0;
    // F2048, F20119, F301, F302 and F305 carry no modification fields and are stamped as changed
    // now by the current user. The others read the code and date, and all but F4099 take
    // kTraitementAncien for the processing code.
    if (f.ModifCode < 0) {
        Estampiller(l, kTraitementAncien);
    } else {
        l.CodeModificateur.Lire(n + f.ModifCode);
        l.DateModification = DecoderFixeDouble(n + f.ModifDate);
        l.TraitementModification =
            f.ModifTraitement >= 0 ? DecoderFixe32(n + f.ModifTraitement) : kTraitementAncien;
    }
    // F3012, F3027 and F317 force the undefined site; the other older formats keep the row's site.
    if (f.SansSite) l.Site = TSites::SiteIndefini;
    // Cleared so that the row read can be written later, since EcrireCours refuses transient rows.
    l.Transitoire = 0;
    return nullptr;
}

// Fixed offsets of the current record, the same ones EcrireCours writes, so a written row reads
// back field for field. References resolve as in the older reader.
TErreur* LireCourant(const std::uint8_t* n, TypeArticleCours& l, TypeGenreModif Genre) {
    l.Matiere = Reference(kIndiceMatieres, DecoderFixe32(n + 27), 1);
    l.Genre = n[0];
    l.Etat = n[1];
    l.Domaine = LireDomaine(n + 2);
    l.DomainePotentiel = LireDomaine(n + 9);
    l.SemainesAuChoix = n[16];
    l.OptionsCours = n[17];
    l.ModeCours = n[18];
    l.Place = DecoderFixe<std::int16_t>(n + 19);
    l.Duree = DecoderFixe<std::int16_t>(n + 21);
    l.NombreSemainesVoulu = DecoderFixe<std::int16_t>(n + 23);
    l.Ponderation1 = Reference(kIndicePonderations, DecoderFixe32(n + 31), 1);
    l.Ponderation2 = Reference(kIndicePonderations, DecoderFixe32(n + 35), 1);
    l.Typologie = Typologie(DecoderFixe<std::int32_t>(n + 39));
    l.Regroupement = Reference(kIndiceRegroupements, DecoderFixe32(n + 47), 0);
    l.ValeurCours1 = DecoderFixe<std::int32_t>(n + 51);
    l.ValeurCours3 = DecoderFixe<std::int32_t>(n + 64);
    // Only a creation clears Marque2; a modification keeps the local mark.
    if (Genre == GM_Creation) l.Marque2 = 0;
    l.Protege = n[69];
    l.CodeProtection.Lire(n + 70);
    const std::uint32_t memo = DecoderFixe32(n + 74);
    l.Memo = memo != 0 ? MemoParIdentifiant(memo) : 0;
    l.ValeurCours4 = DecoderFixe<std::int32_t>(n + 78);
    l.CodeModificateur.Lire(n + 82);
    l.DateModification = DecoderFixeDouble(n + 86);
    l.TraitementModification = DecoderFixe32(n + 94);
    // The lookup receives site preset to SiteIndefini, which is what Site gets if the lookup
    // leaves it unchanged.
    std::uint32_t site = TSites::SiteIndefini;
    ObtenirSites().SiteParIdentifiant(DecoderFixe<std::int32_t>(n + 98), site, 1);
    l.Site = site;
    l.Transitoire = 0;
    return nullptr;
}

}  // namespace

// Walks the bounds in ascending order and returns the first one that EstVersionInferieureA
// accepts. For example, 3.0.4 passes 3.0.2 and stops at 3.0.5, giving F305; versions at or past
// 4.0.99 get Courant. The table must stay sorted.
TypeFormatCours FormatCoursPourVersion(std::uint32_t Majeur, std::uint32_t Mineur, std::uint32_t Release) {
    struct TBorne {
        std::uint32_t Ma, Mi, Re;
        TypeFormatCours Format;
    };
    static constexpr TBorne kBornes[] = {
        {2, 0, 48, TypeFormatCours::F2048}, {2, 0, 119, TypeFormatCours::F20119},
        {3, 0, 0, TypeFormatCours::F300},   {3, 0, 1, TypeFormatCours::F301},
        {3, 0, 2, TypeFormatCours::F302},   {3, 0, 5, TypeFormatCours::F305},
        {3, 0, 6, TypeFormatCours::F306},   {3, 0, 12, TypeFormatCours::F3012},
        {3, 0, 27, TypeFormatCours::F3027}, {3, 1, 7, TypeFormatCours::F317},
        {4, 0, 99, TypeFormatCours::F4099},
    };
    TypeVersion v;
    v.Majeur = Majeur;
    v.Mineur = Mineur;
    v.Release = Release;
    for (const TBorne& b : kBornes)
        if (EstVersionInferieureA(v, b.Ma, b.Mi, b.Re, 0, 3)) return b.Format;
    return TypeFormatCours::Courant;
}

// Older formats index kFormats by their enum value, so kFormats must list the formats in enum
// order.
std::int32_t TailleFormatCours(TypeFormatCours Format) {
    return Format == TypeFormatCours::Courant ? kTailleNetCours : kFormats[static_cast<int>(Format)].Taille;
}

TErreur* LireCours(TypeFormatCours Format, const std::uint8_t* NetRecord, TypeArticleCours* Ligne,
                   TypeGenreModif Genre) {
    // A deletion leaves the row untouched and succeeds.
    if (Genre == GM_Suppression) return nullptr;
    if (Genre == GM_Creation) {
        // A created row starts from the new-course defaults, so that the fields its record does not carry
        // (the local marks and keys, a 4.0.99 course's site) never keep the previous current row's values.
        // Its weighting and typology are always read from the record.
        const std::int32_t numero = Ligne->Numero;
        DefautsNouveauCoursSansReferences(*Ligne);
        Ligne->Numero = numero;
    }
    // LireCourant and LireAncien both return nullptr, so every read succeeds once reached.
    if (Format == TypeFormatCours::Courant) return LireCourant(NetRecord, *Ligne, Genre);
    return LireAncien(kFormats[static_cast<int>(Format)], NetRecord, *Ligne);
}

// The whole record is zero-filled first, so the unused bytes (25, 43 to 46, 55 to 63, 68) are
// always 0.
TErreur* EcrireCours(const TypeArticleCours* l, std::uint8_t* n) {
    if (l->Transitoire != 0) return TErreurAnnulation::Creer("TNetCours : cours transitoire non écrit");
    std::memset(n, 0, kTailleNetCours);
    n[0] = l->Genre;
    n[1] = l->Etat;
    std::memcpy(n + 2, l->Domaine.Octets.data(), 7);
    std::memcpy(n + 9, l->DomainePotentiel.Octets.data(), 7);
    n[16] = l->SemainesAuChoix;
    n[17] = l->OptionsCours;
    n[18] = l->ModeCours;
    EncoderFixe16(n + 19, static_cast<std::uint16_t>(l->Place));
    EncoderFixe16(n + 21, static_cast<std::uint16_t>(l->Duree));
    EncoderFixe16(n + 23, static_cast<std::uint16_t>(l->NombreSemainesVoulu));
    EncoderFixe32(n + 27, ReferenceDEnregistrement(kIndiceMatieres, l->Matiere));
    EncoderFixe32(n + 31, ReferenceDEnregistrement(kIndicePonderations, l->Ponderation1));
    EncoderFixe32(n + 35, ReferenceDEnregistrement(kIndicePonderations, l->Ponderation2));
    // A zero typology leaves bytes 39 to 42 at 0, which reading turns into the default typology
    // without a signal. A typology that does not resolve is written as record 1's network number.
    if (l->Typologie != 0) {
        std::uint32_t t = ReferenceDEnregistrement(kIndiceTypologies, l->Typologie);
        if (t == 0) t = ReferenceDEnregistrement(kIndiceTypologies, 1);
        EncoderFixe32(n + 39, t);
    }
    // A zero grouping is written as 0, which reading keeps as no grouping.
    EncoderFixe32(n + 47,
                  l->Regroupement != 0 ? ReferenceDEnregistrement(kIndiceRegroupements, l->Regroupement) : 0);
    EncoderFixe32(n + 51, static_cast<std::uint32_t>(l->ValeurCours1));
    EncoderFixe32(n + 64, static_cast<std::uint32_t>(l->ValeurCours3));
    n[69] = l->Protege;
    l->CodeProtection.Ecrire(n + 70);
    // A row without a memo writes identifier 0, which reading maps back to no memo.
    EncoderFixe32(n + 74, l->Memo != 0 ? IdentifiantMemoCours(l->Memo) : 0);
    EncoderFixe32(n + 78, static_cast<std::uint32_t>(l->ValeurCours4));
    l->CodeModificateur.Ecrire(n + 82);
    EncoderFixeDouble(n + 86, l->DateModification);
    EncoderFixe32(n + 94, l->TraitementModification);
    EncoderFixe32(n + 98, static_cast<std::uint32_t>(ObtenirSites().IdentifiantSite(l->Site)));
    return nullptr;
}

// Declares nothing without a base. Otherwise TailleNet takes the chosen format's size, and the
// switch, which covers every format, creates that format's class. The hooks are then set, and the
// table's data number is stored at IndiceTable.
void VelCours::Declarer() {
    TNetBase* base = NetBaseZero();
    if (base == nullptr) return;
    const TypeVersion& v = base->Version;
    const TypeFormatCours format = FormatCoursPourVersion(v.Majeur, v.Mineur, v.Release);
    TailleNet = TailleFormatCours(format);
    const char* tag = kTablesReplique[IndiceTable].Tag;
    TNetXi* t = nullptr;
    switch (format) {
#define TV_CAS(F, C)                                                          \
    case TypeFormatCours::F:                                                  \
        t = base->AjouterNetXi<C>(&Table, TailleNet, tag, tag, false, false); \
        break;
        TV_CAS(F2048, TNetCours2048)
        TV_CAS(F20119, TNetCours20119)
        TV_CAS(F300, TNetCours300)
        TV_CAS(F301, TNetCours301)
        TV_CAS(F302, TNetCours302)
        TV_CAS(F305, TNetCours305)
        TV_CAS(F306, TNetCours306)
        TV_CAS(F3012, TNetCours3012)
        TV_CAS(F3027, TNetCours3027)
        TV_CAS(F317, TNetCours317)
        TV_CAS(F4099, TNetCours4099)
        TV_CAS(Courant, TNetCours)
#undef TV_CAS
    }
    t->ProcApresChargement = &VelCours::ApresChargement;
    t->ProcArticleExiste = &VelCours::TrouverParNumero;
    NumerosTables()[static_cast<std::size_t>(IndiceTable)] = t->NumeroDonnee;
}

// --- TNetCustomCours

void TNetCustomCours::AvantModification(const uint8_t*, uint8_t*, TypeGenreModif) {}
void TNetCustomCours::ApresModification(const uint8_t*, uint8_t*, TypeGenreModif) {}

// Notes Numero only for the duration of the base call, so that Signaler1, when called during it,
// knows which row was written. Restoring the previous value lets nested calls unwind properly.
void TNetCustomCours::ApresModificationArticleNumero(TypeGenreModif Genre, uint32_t Numero) {
    const uint32_t precedent = numeroEcrit_;
    numeroEcrit_ = Numero;
    TNetXi::ApresModificationArticleNumero(Genre, Numero);
    numeroEcrit_ = precedent;
}

// Nothing happens for a deletion or without a table.
void TNetCustomCours::Signaler1(TypeGenreModif Genre) {
    TypeTableXi table = VelCours::Table;
    if (Genre == GM_Suppression || table == nullptr) return;
    const uint32_t courant = XiNumeroCourant(table);
    // The row written: the current row when it has the number noted (the positioned changes), else the row
    // of that number, found without a position; without a number, the current row.
    const bool surCourant =
        numeroEcrit_ == 0 || (courant != 0 && static_cast<uint32_t>(LigneCours()->Numero) == numeroEcrit_);
    const uint32_t ecrit = surCourant ? courant : NumeroCours(numeroEcrit_);
    // No row carries the noted number, so nothing is stamped.
    if (ecrit == 0) return;
    if (ecrit == courant) {
        // The current row is stamped in place and saved with XiModifier.
        Estampiller(*LigneCours(), TraitementInitial());
        XiModifier(table);
        return;
    }
    // Another row is stamped through a copy and XiModifierArticle, so the current row, its buffer
    // and the cursor stay as they were.
    TypeArticleCours l;
    if (!XiCopierArticle(table, ecrit, &l)) return;
    Estampiller(l, TraitementInitial());
    XiModifierArticle(table, ecrit, &l);
}

// The older formats are read-only: every write answers an error. TNetCours overrides this.
TErreur* TNetCustomCours::SerialiserArticle(const uint8_t*, uint8_t*, TypeGenreModif) {
    return TErreur::Creer("TNetCustomCours : format de cours en lecture seule");
}

// Each older class reads through LireCours with its own format, treating the row buffer as a
// TypeArticleCours.
#define TV_DESERIALISER_ANCIEN(Classe, F)                                                                    \
    TErreur* Classe::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_, TypeGenreModif Genre) {  \
        return LireCours(TypeFormatCours::F, NetRecord, reinterpret_cast<TypeArticleCours*>(Ligne_), Genre); \
    }
TV_DESERIALISER_ANCIEN(TNetCours2048, F2048)
TV_DESERIALISER_ANCIEN(TNetCours20119, F20119)
TV_DESERIALISER_ANCIEN(TNetCours300, F300)
TV_DESERIALISER_ANCIEN(TNetCours301, F301)
TV_DESERIALISER_ANCIEN(TNetCours302, F302)
TV_DESERIALISER_ANCIEN(TNetCours305, F305)
TV_DESERIALISER_ANCIEN(TNetCours306, F306)
TV_DESERIALISER_ANCIEN(TNetCours3012, F3012)
TV_DESERIALISER_ANCIEN(TNetCours3027, F3027)
TV_DESERIALISER_ANCIEN(TNetCours317, F317)
TV_DESERIALISER_ANCIEN(TNetCours4099, F4099)
#undef TV_DESERIALISER_ANCIEN

// --- TNetCours

void TNetCours::DefinirVerifications() {
    // The typology check comes before the domains check.
    AjouterVerification(std::make_unique<TVerificateurTypologieCours>());
    AjouterVerification(std::make_unique<TVerificateurDomainesCours>());
}

void TNetCours::Signaler2(TypeGenreModif) {}

// Reports no merge error for any pair of records.
TErreur* TNetCours::ComparerFusion(uint8_t*, TTraitementArticles*) {
    return nullptr;
}

TErreur* TNetCours::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_, TypeGenreModif Genre) {
    return LireCours(TypeFormatCours::Courant, NetRecord, reinterpret_cast<TypeArticleCours*>(Ligne_), Genre);
}

// A deletion writes nothing and succeeds; any other change writes the 102-byte current layout.
TErreur* TNetCours::SerialiserArticle(const uint8_t* Ligne_, uint8_t* NetRecord, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return nullptr;
    return EcrireCours(reinterpret_cast<const TypeArticleCours*>(Ligne_), NetRecord);
}

// A record number exists when ChercherCoursParNumero finds that course.
bool TNetCours::ArticleExiste(uint32_t NumeroArticle) {
    return ChercherCoursParNumero(NumeroArticle);
}

// --- verifiers

TErreur* TVerificateurTypologieCours::VerifierArticle(TOptionsVerificationArticle*) {
    // Checks the current row only; with no row there is no error. Typologie 0 fails, as does a
    // typology that TypologieExiste rejects.
    const TypeArticleCours* l = LigneCours();
    if (l == nullptr) return nullptr;
    if (l->Typologie != 0 && TypologieExiste(l->Typologie)) return nullptr;
    return TErreur::Creer("Impossible d'accèder au type no = " + std::to_string(l->Typologie));
}

// Builds a set holding every week bit, then applies the default typology to all weeks. Continuer
// asks for the check to run again.
TErreur* TVerificateurTypologieCours::CorrigerArticle(TOptionsVerificationArticle* Options) {
    TypeDomaineHebdomadaire toutes;
    for (std::int32_t s = 0; s < TypeDomaineHebdomadaire::NombreBits; ++s)
        toutes.Inclure(s);
    ModifierTypologieCours(TypologieParDefaut(), toutes);
    Options->Continuer = true;
    return nullptr;
}

namespace {
// True when any bit outside 1 to 52 is set, that is bit 0 or any bit from 53 up to NombreBits - 1.
bool HorsSemaines(const TypeDomaineHebdomadaire& d) {
    for (std::int32_t s = 0; s < TypeDomaineHebdomadaire::NombreBits; ++s)
        if ((s < 1 || s > 52) && d.Contient(s)) return true;
    return false;
}
void RetirerHorsSemaines(TypeDomaineHebdomadaire& d) {
    for (std::int32_t s = 0; s < TypeDomaineHebdomadaire::NombreBits; ++s)
        if (s < 1 || s > 52) d.Exclure(s);
}
}  // namespace

// Checks both the actual and the potential week sets of the current row; with no row there is no
// error.
TErreur* TVerificateurDomainesCours::VerifierArticle(TOptionsVerificationArticle*) {
    const TypeArticleCours* l = LigneCours();
    if (l == nullptr) return nullptr;
    if (!HorsSemaines(l->Domaine) && !HorsSemaines(l->DomainePotentiel)) return nullptr;
    return TErreur::Creer("Problème avec du domaine cours ou potentiel non compris dans [1..52]");
}

// Clears the out-of-range weeks in both sets of the current row and saves it. A replicated
// modification is noted only when XiStatut reads 0 after the save. Continuer is set even without a
// row.
TErreur* TVerificateurDomainesCours::CorrigerArticle(TOptionsVerificationArticle* Options) {
    TypeArticleCours* l = LigneCours();
    if (l != nullptr) {
        RetirerHorsSemaines(l->Domaine);
        RetirerHorsSemaines(l->DomainePotentiel);
        XiModifier(VelCours::Table);
        if (XiStatut == 0) NoterChangementReplique(GM_Modification, kIndiceTableCours);
    }
    Options->Continuer = true;
    return nullptr;
}

// The reset runs with an empty argument list.
void ReinitialiserTableCours() {
    ExecuterReinitialisation(kReinitialiserCours, {});
}
