// The network classes of ".CRS", one per record format, chosen on the base version when the table is declared
// (VelCours::Declarer): the first bound above the base's version (major, minor, release) decides.
//
//   below 2.0.48   TNetCours2048   64 bytes      below 3.0.6    TNetCours306   192 bytes
//   below 2.0.119  TNetCours20119  76 bytes      below 3.0.12   TNetCours3012  192 bytes
//   below 3.0.0    TNetCours300    88 bytes      below 3.0.27   TNetCours3027  200 bytes
//   below 3.0.1    TNetCours301   108 bytes      below 3.1.7    TNetCours317   200 bytes
//   below 3.0.2    TNetCours302   108 bytes      below 4.0.99   TNetCours4099  103 bytes
//   below 3.0.5    TNetCours305   112 bytes      later          TNetCours      102 bytes
//
// A record read as a creation starts from the new-course defaults (DefautsNouveauCours, the Numero kept);
// a modification keeps the row's fields that the record does not carry. The older classes read only (writing
// answers an error); the offsets of each are in net_cours.cpp. Every older record is read within its size: a
// memo text's length is clamped to the bytes before the next field.
//
// TNetCustomCours: AvantModification / ApresModification do nothing; Signaler1 stamps the row written by a
// local change (CodeModificateur := the connected user's code, DateModification := now from the courses'
// clock, TraitementModification := TraitementInitial(); the row is updated), nothing for a deletion. The row
// written is the one of the network number noted (ApresModificationArticleNumero, which the positioned
// changes reach with the current row's number): a row written by record number is stamped by number, the
// current row, its buffer and the cursor left as they were; without a number, the current row.
//
// TNetCours, the current 102-byte record (little-endian; texts length byte + 3 characters):
//   0 Genre  1 Etat  2 Domaine (7)  9 DomainePotentiel (7)  16 SemainesAuChoix  17 OptionsCours  18 ModeCours
//   19 Place (16 bits)  21 Duree (16)  23 NombreSemainesVoulu (16)  25 zero (2)  27 subject Numero
//   31 weighting 1 Numero  35 weighting 2 Numero  39 typology Numero (0: none)  43 not used (4)
//   47 grouping Numero (0: none)  51 ValeurCours1  55 zero (4)  59 not used (5)  64 ValeurCours3
//   68 not used  69 Protege  70 CodeProtection  74 memo identifier (0: none)  78 ValeurCours4
//   82 CodeModificateur  86 DateModification (double)  94 TraitementModification  98 site identifier
// Reading resolves the references (an unknown one gives its default and the unknown-reference signal, see
// net_cours.cpp); writing a transient course answers a TErreurAnnulation (the row is not written).
//
// The verifiers of TNetCours (in this order):
//   TVerificateurTypologieCours: "Impossible d'accèder au type no = <record number>" when Typologie is 0 or
//     absent; corrects by ModifierTypologieCours (default typology, all weeks).
//   TVerificateurDomainesCours: "Problème avec du domaine cours ou potentiel non compris dans [1..52]" when
//     a week outside 1..52 is in Domaine or DomainePotentiel; corrects by clearing those weeks in both sets,
//     updating the row and noting a modification.
// Each correction sets Continuer so that the check runs again.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/net_xi.h"
#include "clientserver/data/verification_article.h"
#include "timetable/courses/vel_cours.h"

// The record formats, oldest first.
enum class TypeFormatCours : std::uint8_t {
    F2048,
    F20119,
    F300,
    F301,
    F302,
    F305,
    F306,
    F3012,
    F3027,
    F317,
    F4099,
    Courant
};

// The format (and its record size) of a base of version Majeur.Mineur.Release.
TypeFormatCours FormatCoursPourVersion(std::uint32_t Majeur, std::uint32_t Mineur, std::uint32_t Release);
std::int32_t TailleFormatCours(TypeFormatCours Format);

// Reads a record of Format into Ligne (the Numero kept). nullptr on success, else the errors.
TErreur* LireCours(TypeFormatCours Format, const std::uint8_t* NetRecord, TypeArticleCours* Ligne,
                   TypeGenreModif Genre);
// Writes the current format's 102 bytes (a TErreurAnnulation for a transient course).
TErreur* EcrireCours(const TypeArticleCours* Ligne, std::uint8_t* NetRecord);

class TNetCustomCours : public TNetXi {
    TV_DECLARER_CLASSE(TNetCustomCours)
    using TNetXi::TNetXi;
    void AvantModification(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    void ApresModification(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    void Signaler1(TypeGenreModif Genre) override;
    void ApresModificationArticleNumero(TypeGenreModif Genre, uint32_t Numero) override;
    TErreur* SerialiserArticle(const uint8_t* Ligne, uint8_t* NetRecord, TypeGenreModif Genre) override;

  private:
    // The network number of the row whose change is being signalled (0: none).
    uint32_t numeroEcrit_ = 0;
};

#define TV_DECLARER_NET_COURS_ANCIEN(Classe)                                   \
    class Classe : public TNetCustomCours {                                    \
        TV_DECLARER_CLASSE(Classe)                                             \
        using TNetCustomCours::TNetCustomCours;                                \
        TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, \
                                     TypeGenreModif Genre) override;           \
    };
TV_DECLARER_NET_COURS_ANCIEN(TNetCours2048)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours20119)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours300)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours301)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours302)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours305)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours306)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours3012)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours3027)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours317)
TV_DECLARER_NET_COURS_ANCIEN(TNetCours4099)
#undef TV_DECLARER_NET_COURS_ANCIEN

class TNetCours : public TNetCustomCours {
    TV_DECLARER_CLASSE(TNetCours)
    using TNetCustomCours::TNetCustomCours;
    void DefinirVerifications() override;
    void Signaler2(TypeGenreModif Genre) override;
    TErreur* ComparerFusion(uint8_t* Autre, TTraitementArticles* Traitement) override;
    TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    TErreur* SerialiserArticle(const uint8_t* Ligne, uint8_t* NetRecord, TypeGenreModif Genre) override;
    bool ArticleExiste(uint32_t NumeroArticle) override;
};

class TVerificateurTypologieCours : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurTypologieCours)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};

class TVerificateurDomainesCours : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurDomainesCours)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};

// The reset operation 0x80190000 (nothing to fill locally).
void ReinitialiserTableCours();
