/*
 * Implements the plain message procedures and the module state they share. AfficherMessage and
 * AfficherMessageAvecDelai install the plain procedures on first use and call through the
 * procedure variables. The plain procedures queue a record in the Xi table, or fall back to a
 * QMessageBox when no table exists. AfficherMessagesEnAttente takes records oldest first and hands
 * each to AfficherPremierMessage, which builds a form from the template and runs it modally.
 * EnfilerMessage needs the table that InitialiserMessagesKrn creates; FinaliserMessagesKrn tears
 * down the table, the boxes' queue and the template.
 */
#include "ui/dialogs/messages/messages_krn.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <stdexcept>

#include "dataengines/xi/xi.h"
#include "foundation/services/ramasse_miettes.h"
#include "platform/text/texte_cp1252.h"
#include "ui/dialogs/messages/controle_prete.h"
#include "ui/dialogs/messages/fiche_message_krn.h"
#include "ui/dialogs/messages/file_boites_message.h"
#include "ui/texte_qt.h"

TProcedureAfficherMessage ProcedureAfficherMessage = nullptr;
TProcedureAfficherMessageAvecDelai ProcedureAfficherMessageAvecDelai = nullptr;

namespace {

// File is both the table handle and its current record: EnfilerMessage fills it before XiAjouter,
// and AfficherPremierMessage reads it after XiPremier. Compteur numbers the records, Occupe blocks
// nested draining, and RoutineInstallee keeps the post routine from being added twice.
struct TEtatMessagesKrn {
    QString PrefixeCaption;
    TKrnMessageJPEG* Modele = nullptr;  // owned; freed by FinaliserMessagesKrn
    TypeMessageEnAttente* File = nullptr;
    std::int32_t Compteur = 0;
    bool Occupe = false;
    bool RoutineInstallee = false;
};

TEtatMessagesKrn& EtatMessagesKrn() {
    static TEtatMessagesKrn etat;
    return etat;
}

// Precondition: the table exists and its current record is the one to drop; the text is the
// record's only heap part.
void LibererTexteMessageCourant() {
    TypeMessageEnAttente* f = EtatMessagesKrn().File;
    delete[] f->Texte;
    f->Texte = nullptr;
}

}  // namespace

int AfficherMessage(bool Afficher, const std::string& Texte, const std::string& Titre, std::uint8_t Genre,
                    std::uint8_t Boutons, QWidget* Controle, std::int32_t Inutilise1, std::int32_t Inutilise2,
                    void* Inutilise3, bool Immediat) {
    // A null variable is filled here, so resetting it to nullptr restores the plain procedure on
    // the next call.
    if (ProcedureAfficherMessage == nullptr) ProcedureAfficherMessage = &AfficherMessageParDefaut;
    return ProcedureAfficherMessage(Afficher, Texte, Titre, Genre, Boutons, Controle, Inutilise1, Inutilise2,
                                    Inutilise3, Immediat);
}

void AfficherMessageAvecDelai(const std::string& Texte, const std::string& Titre, std::int32_t DelaiMs,
                              std::uint8_t Genre, std::uint8_t Boutons, void* Inutilise, bool Immediat) {
    if (ProcedureAfficherMessageAvecDelai == nullptr)
        ProcedureAfficherMessageAvecDelai = &AfficherMessageAvecDelaiParDefaut;
    ProcedureAfficherMessageAvecDelai(Texte, Titre, DelaiMs, Genre, Boutons, Inutilise, Immediat);
}

int AfficherMessageParDefaut(bool Afficher, const std::string& Texte, const std::string& Titre,
                             std::uint8_t Genre, std::uint8_t Boutons, QWidget* Controle, std::int32_t,
                             std::int32_t, void*, bool Immediat) {
    if (!Afficher) return ReponseSansAffichagePlain(Boutons);
    if (!FileMessagesExiste()) return AfficherBoiteSysteme(Texte, Titre, Boutons);
    EnfilerMessage(Texte, Titre, Genre, Boutons, Controle, 0);
    // With Immediat off the answer is 2 at once; the record waits for a later draining call, whose
    // result goes to that later caller.
    return Immediat ? AfficherMessagesEnAttente() : 2;
}

void AfficherMessageAvecDelaiParDefaut(const std::string& Texte, const std::string& Titre,
                                       std::int32_t DelaiMs, std::uint8_t Genre, std::uint8_t Boutons, void*,
                                       bool Immediat) {
    // Without the queue the system's box stands in, closed by the same delay.
    if (!FileMessagesExiste()) {
        AfficherBoiteSysteme(Texte, Titre, Boutons, DelaiMs);
        return;
    }
    EnfilerMessage(Texte, Titre, Genre, Boutons, nullptr, DelaiMs);
    if (Immediat) AfficherMessagesEnAttente();
}

void InitialiserMessagesKrn(const QString& CheminProgramme) {
    TEtatMessagesKrn& e = EtatMessagesKrn();
    e.PrefixeCaption = QFileInfo(CheminProgramme).fileName();
    // The template survives a second initialisation and only finalising deletes it. Compteur
    // restarts at 0, so numbering begins at 1.
    if (e.Modele == nullptr) e.Modele = new TKrnMessageJPEG;
    e.Compteur = 0;
    e.Occupe = false;
    CreerFileMessages();
    if (!e.RoutineInstallee) {
        // The template is a widget: it must go before the widget application does.
        qAddPostRoutine(&FinaliserMessagesKrn);
        e.RoutineInstallee = true;
    }
}

void FinaliserMessagesKrn() {
    TEtatMessagesKrn& e = EtatMessagesKrn();
    DetruireFileMessages();
    LibererFileBoites();
    e.PrefixeCaption.clear();
    delete e.Modele;
    e.Modele = nullptr;
}

TKrnMessageJPEG* ModeleMessageKrn() {
    return EtatMessagesKrn().Modele;
}

void CreerFileMessages() {
    TEtatMessagesKrn& e = EtatMessagesKrn();
    DetruireFileMessages();
    XiCreerTable(e.File, 0, static_cast<std::int32_t>(sizeof(TypeMessageEnAttente)), 1);
    XiDefinirCle(e.File, 1, 1, true);
    // The sort key is the 4-byte Numero compared with ComparerEntier, so walking key 1 yields
    // records in queueing order.
    XiDefinirChampCle(e.File, 1, 1, &e.File->Numero, 4, &ComparerEntier);
}

void DetruireFileMessages() {
    TEtatMessagesKrn& e = EtatMessagesKrn();
    if (e.File == nullptr) return;
    // The table holds only the text pointer, so each record's text is freed by walking index 0
    // before the table goes.
    for (bool encore = XiPremier(e.File, 0); encore; encore = XiSuivant(e.File, 0))
        delete[] e.File->Texte;
    XiDetruireTable(e.File);
    e.File = nullptr;
}

bool FileMessagesExiste() {
    return EtatMessagesKrn().File != nullptr;
}

std::uint32_t NombreMessagesEnAttente() {
    return EtatMessagesKrn().File != nullptr ? XiNombreArticles(EtatMessagesKrn().File) : 0;
}

void EnfilerMessage(const std::string& Texte, const std::string& Titre, std::uint8_t Genre,
                    std::uint8_t Boutons, QWidget* Controle, std::int32_t DelaiMs) {
    TEtatMessagesKrn& e = EtatMessagesKrn();
    TypeMessageEnAttente* f = e.File;
    auto* copie = new char[Texte.size() + 1];
    std::memcpy(copie, Texte.c_str(), Texte.size() + 1);
    const std::string titre = TitreCourt(Titre);
    // Zeroing the buffer clears the title bytes past the length and any field left over from the
    // previous record.
    std::memset(f, 0, sizeof(TypeMessageEnAttente));
    f->Texte = copie;
    f->Titre[0] = static_cast<unsigned char>(titre.size());
    std::memcpy(f->Titre + 1, titre.data(), titre.size());
    f->Genre = Genre;
    f->Boutons = Boutons;
    f->Controle = Controle;
    f->DelaiMs = DelaiMs;
    f->Numero = ++e.Compteur;
    if (!XiAjouter(f)) {
        delete[] copie;
        throw std::runtime_error("file des messages : ajout impossible");
    }
}

int AfficherMessagesEnAttente() {
    TEtatMessagesKrn& e = EtatMessagesKrn();
    // A draining call made while a message shows answers 2 at once. The outer loop re-reads the
    // count, so a record queued meanwhile is shown after the current one.
    if (e.Occupe) return 2;
    e.Occupe = true;
    // Stays 2 when the queue is empty; otherwise it holds the answer of the last message shown.
    // For example, an inner message answered 7 overrides the outer one's 6.
    int resultat = 2;
    while (e.File != nullptr && XiNombreArticles(e.File) > 0) {
        XiPremier(e.File, 1);
        // Showing runs an event loop in which EnfilerMessage can overwrite the current record. The
        // position is therefore saved here and restored before the shown record is freed and
        // deleted.
        XiSauverPointeur(e.File);
        try {
            resultat = AfficherPremierMessage();
        } catch (...) {
            // The message that failed is dropped and the queue stays usable for the next ones.
            if (e.File != nullptr) {
                XiRestaurerPointeur(e.File);
                LibererTexteMessageCourant();
                XiSupprimer(e.File);
            }
            e.Occupe = false;
            throw;
        }
        if (e.File == nullptr) break;  // finalised from inside the message
        XiRestaurerPointeur(e.File);
        LibererTexteMessageCourant();
        XiSupprimer(e.File);
    }
    e.Occupe = false;
    return resultat;
}

int AfficherPremierMessage() {
    TEtatMessagesKrn& e = EtatMessagesKrn();
    // Every field is copied into p before the form runs, since the record buffer may change while
    // it shows.
    const TypeMessageEnAttente& m = *e.File;
    TParametresFicheMessage p;
    p.Texte = m.Texte != nullptr ? m.Texte : "";
    // Titre is a length byte followed by the characters; no terminator is stored.
    p.Titre.assign(reinterpret_cast<const char*>(m.Titre + 1), m.Titre[0]);
    p.Genre = m.Genre;
    p.Boutons = m.Boutons;
    p.DelaiMs = m.DelaiMs;
    p.Controle = m.Controle;
    p.PrefixeCaption = e.PrefixeCaption;
    TControlePrete controle(m.Controle);
    TKrnMessageJPEG* modele = e.Modele;

    std::unique_ptr<TKrnMessageForm> fiche;
    // Whatever happens, the template gets its panels back and the control its parent before the form goes.
    struct TRestitution {
        TKrnMessageJPEG* Modele;
        TControlePrete& Controle;
        std::unique_ptr<TKrnMessageForm>& Fiche;
        // Declared after fiche and controle, this object is destroyed first. The form therefore
        // still exists while the panels and the control are handed back, including when
        // CreerFicheMessage or exec throws.
        ~TRestitution() {
            if (Modele != nullptr && !Modele->PanneauxChezSoi()) Modele->RendrePanneaux();
            Controle.Rendre();
            Fiche.reset();
        }
    } restitution{modele, controle, fiche};

    fiche = CreerFicheMessage(*modele, p);
    return ExecuterAttenteImbriquee([&] { return fiche->exec(); });
}

int AfficherBoiteSysteme(const std::string& Texte, const std::string& Titre, std::uint8_t Boutons,
                         std::int32_t DelaiMs) {
    QMessageBox boite(QMessageBox::NoIcon, TexteQtCp1252(Titre), TexteQtCp1252(Texte));
    boite.setTextFormat(Qt::PlainText);
    QMessageBox::StandardButtons boutons;
    switch (StyleBoiteSysteme(Boutons)) {
        case 1:
            boutons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case 3:
            boutons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case 4:
            boutons = QMessageBox::Yes | QMessageBox::No;
            break;
        case 5:
            boutons = QMessageBox::Retry | QMessageBox::Cancel;
            break;
        default:
            boutons = QMessageBox::Ok;
            break;
    }
    boite.setStandardButtons(boutons);
    // Enter answers "No" (else "Cancel") rather than "Yes" when the question asks for it.
    if ((Boutons & kBoutonNonParDefaut) != 0) {
        if (boutons.testFlag(QMessageBox::No))
            boite.setDefaultButton(QMessageBox::No);
        else if (boutons.testFlag(QMessageBox::Cancel))
            boite.setDefaultButton(QMessageBox::Cancel);
    }
    bool expire = false;
    // The timer is parented to boite, so it cannot fire after the box is gone; its done code is
    // overridden by expire below.
    if (DelaiMs > 0)
        QTimer::singleShot(DelaiMs, &boite, [&boite, &expire] {
            expire = true;
            boite.done(QMessageBox::Ok);
        });
    const int r = ExecuterAttenteImbriquee([&] { return boite.exec(); });
    // A box closed by the delay answers 1 whatever exec returned.
    if (expire) return 1;
    // Qt's button codes map to 1, 2, 4, 6 and 7; any other code answers 2.
    switch (r) {
        case QMessageBox::Ok:
            return 1;
        case QMessageBox::Cancel:
            return 2;
        case QMessageBox::Retry:
            return 4;
        case QMessageBox::Yes:
            return 6;
        case QMessageBox::No:
            return 7;
        default:
            return 2;
    }
}
