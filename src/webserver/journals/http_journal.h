// THttpJournal: a plain-text journal with one file per day, under journaux/<folder>/ of the program folder.
//
// File name: DossierJournaux() + folder + "/" + prefix + "yyyy-mm-dd" + "." + extension, from the date at the
// time Ouvrir is called (the journals of the write-back queue: "Saisies/Saisies-2026-03-07.log" and
// "ErreursSaisies/2026-03-07.log"). Line: the time "hh:mm:ss" (24 h, two digits each), " | ", the text,
// CR LF. Bytes are written as given (the program's texts are CP1252).
//
// Use: Ouvrir, Ecrire..., Fermer around each use, so that the file is never held between uses and a new day
// starts a new file at the next Ouvrir. Two objects with the same folder and prefix append to the same file.
//
// The file is opened as the other journals' files are (platform/files/fichier_en_ajout.h: each line one write
// at the end), without the share locks of TFileStream, which any account that may read the file could take
// to keep the program from opening it: no other account can hold these journals (journaux/Erreurs,
// journaux/Securite).
//
// Errors: a folder that cannot be created, a file that cannot be opened, a failed write, and Ecrire without
// an open file raise EInOutError (fichier_journal.h), which names today's file. A line cut by a failed write
// is ended before the next line (CR LF), so the next line starts on its own.
//
// No lock of its own: one thread at a time uses an object.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "webserver/journals/horloge_journal.h"

namespace plateforme {
class TFichierEnAjout;
}

class THttpJournal {
  public:
    // Stores the names; no file is touched. Horloge (not owned) gives the date and time; nullptr: the
    // system's local time.
    THttpJournal(std::string Dossier, std::string Extension, std::string Prefixe,
                 const journaux::THorlogeJournal* Horloge = nullptr);
    ~THttpJournal();
    THttpJournal(const THttpJournal&) = delete;
    THttpJournal& operator=(const THttpJournal&) = delete;

    // Today's file name.
    std::string NomFichier() const;
    // Creates the folders when missing and opens today's file for appending (creating it when missing). An
    // open file is closed first.
    void Ouvrir();
    // Writes one line to the open file.
    void Ecrire(std::string_view Texte);
    // Closes the file (nothing when none is open).
    void Fermer();
    bool EstOuvert() const { return fichier_ != nullptr; }

  private:
    std::string dossier_;
    std::string extension_;
    std::string prefixe_;
    const journaux::THorlogeJournal* horloge_;
    std::unique_ptr<plateforme::TFichierEnAjout> fichier_;
};
