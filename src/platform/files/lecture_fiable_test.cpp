#include "platform/files/lecture_fiable.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/attente_test.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/copie_fichier.h"
#include "platform/files/dossier_essai_test.h"
#include "platform/files/dossiers_autre_compte_test.h"
#include "platform/files/fichier_en_ajout.h"
#include "platform/files/lecture_privee.h"
#include "platform/files/magasin_reglages.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"

namespace plateforme {
namespace {

namespace fs = std::filesystem;

// What a reader got from a name: the bytes (or the value) it read and used, and what it said.
struct TLecture {
    std::string Lu;
    std::string Message;
};

// The settings store's machine scope pointed at the folder of a name while it lives (the store reads its
// folder from the environment, which the cases running side by side share: one at a time).
class TPorteeEssai {
  public:
    explicit TPorteeEssai(const std::string& Nom) : garde_(Verrou()) {
        if (const char* v = std::getenv(kVariableReglagesMachine)) ancien_ = v;
        ::setenv(kVariableReglagesMachine, Nom.substr(0, Nom.rfind('/')).c_str(), 1);
    }
    ~TPorteeEssai() {
        if (ancien_)
            ::setenv(kVariableReglagesMachine, ancien_->c_str(), 1);
        else
            ::unsetenv(kVariableReglagesMachine);
    }
    TPorteeEssai(const TPorteeEssai&) = delete;
    TPorteeEssai& operator=(const TPorteeEssai&) = delete;

  private:
    static std::mutex& Verrou() {
        static std::mutex verrou;
        return verrou;
    }
    std::lock_guard<std::mutex> garde_;
    std::optional<std::string> ancien_;
};

// A value read from the settings file at a name, and what the reading said.
TLecture LireReglage(const std::string& nom) {
    TPorteeEssai portee(nom);
    TInterfaceUtilisateurEnregistreuse ui;
    TLecture l;
    l.Lu = LireTexteReglage(EPorteeReglages::Machine, "Serveur", "Port", "");
    for (const std::string& ligne : ui.Journal())
        l.Message += ligne;
    return l;
}

// Every way the program reads a file by name, as the readers it goes through, each under the name of a file
// the program reads that way: the settings store; the file streams (a served web file, a base); the private
// reading of the kept administrators; the whole reading of parametreNet.txt, the language file, the
// translation module, the skin file, the rich-text documents, the service's credentials; a file copy's
// source (the skin's).
struct TLecteur {
    const char* Nom;
    bool SuitLesLiens;  // whether a link at the name is followed at all (an administrator's)
    std::function<TLecture(const std::string&)> Lire;
};

const TLecteur kLecteurs[] = {
    {"Reglages.ini", true, LireReglage},
    {"index.html", true,
     [](const std::string& nom) -> TLecture {
         try {
             TFileStream flux(nom, fmOpenRead | fmShareNoLock);
             std::string octets(static_cast<std::size_t>(flux.Size()), '\0');
             flux.ReadBuffer(octets.data(), static_cast<std::int64_t>(octets.size()));
             return {octets, {}};
         } catch (const EStreamError& e) {
             return {{}, e.what()};
         }
     }},
    {"Administrateurs.gardes", false,
     [](const std::string& nom) -> TLecture {
         std::string refus;
         const std::optional<std::string> octets = LireFichierPrive(nom, 1 << 20, refus);
         return {octets.value_or(std::string()),
                 refus.empty() ? refus : "\"" + nom + "\" n'est pas lu : " + refus};
     }},
    {"Config.lng", true,
     [](const std::string& nom) -> TLecture {
         std::string octets, refus;
         const int erreur = LireFichierParChemin(nom, octets, refus);
         return {octets, erreur == 0 ? std::string() : RaisonLecture(erreur, refus)};
     }},
    {"ZRSkin2008.skn", true,
     [](const std::string& nom) -> TLecture {
         // The skin's source, copied beside it.
         const std::string copie = nom + ".copie";
         std::string refus;
         TLecture l;
         if (CopierFichier(nom, copie, true, &refus)) {
             std::ifstream f(copie, std::ios::binary);
             l.Lu.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
         }
         l.Message = refus;
         fs::remove(copie);
         return l;
     }},
};

// A root-only file of a shadow-like content, which a settings reading would also take for a value.
constexpr const char* kSecret =
    "[Serveur]\r\nPort=4242\r\nroot:$6$sel$secret:19000:0:99999:7:::\r\ndaemon:*:19000:0:99999:7:::\r\n";

// As root, in the two layouts of a service's folders (the folder its account owns, a folder shared through
// its group), that account puts a symbolic link at the name a reader reads, or in place of a folder on its
// way, to a root-only file: nothing of it is read, used or quoted, and the refusal names the link and its
// account. A link root made himself is followed.
class LectureFiable : public DossiersAutreCompte {
  protected:
    std::string Secret(const std::string& nom) {
        std::ofstream(nom, std::ios::binary | std::ios::trunc) << kSecret;
        EXPECT_EQ(::chmod(nom.c_str(), 0600), 0);
        return nom;
    }

    static void AttendreRienLu(const TLecture& l, const std::string& lien, bool AvecCompte) {
        EXPECT_EQ(l.Lu.find("4242"), std::string::npos) << l.Lu;
        EXPECT_EQ(l.Lu.find("secret"), std::string::npos) << l.Lu;
        EXPECT_EQ(l.Message.find("secret"), std::string::npos) << l.Message;
        EXPECT_EQ(l.Message.find("4242"), std::string::npos) << l.Message;
        EXPECT_NE(l.Message.find(lien), std::string::npos) << l.Message;
        if (AvecCompte)
            EXPECT_NE(l.Message.find("d'un autre compte (daemon"), std::string::npos) << l.Message;
    }

};

TEST_F(LectureFiable, NothingIsReadThroughAnotherAccountsLink) {
    for (const bool partage : {false, true}) {
        for (const TLecteur& l : kLecteurs) {
            SCOPED_TRACE(std::string(partage ? "group-shared folder, " : "service's folder, ") + l.Nom);
            const std::string dossier = Dossier(partage);
            const std::string cible = Secret(secret_ + l.Nom);

            // At the name.
            const std::string lien = dossier + l.Nom;
            ASSERT_TRUE(PlanterCommeAutre(cible, lien));
            AttendreRienLu(l.Lire(lien), lien, l.SuitLesLiens);

            // In place of a folder on the way.
            ASSERT_TRUE(PlanterCommeAutre(secret_, dossier + "journaux"));
            AttendreRienLu(l.Lire(dossier + "journaux/" + l.Nom), dossier + "journaux", true);
        }
    }
}

TEST_F(LectureFiable, RootsOwnLinkIsFollowed) {
    const std::string admin = dossier_ + "admin/";
    fs::create_directory(admin);
    for (const TLecteur& l : kLecteurs) {
        SCOPED_TRACE(l.Nom);
        const std::string dossier = Dossier(false);
        fs::remove_all(admin + "journaux");
        fs::create_directory(admin + "journaux");
        Secret(admin + "journaux/" + l.Nom);
        fs::create_symlink(admin + "journaux", dossier + "journaux");
        const TLecture parDossier = l.Lire(dossier + "journaux/" + l.Nom);
        EXPECT_NE(parDossier.Lu.find("4242"), std::string::npos) << parDossier.Message;
        if (!l.SuitLesLiens) continue;
        fs::create_symlink(admin + "journaux/" + l.Nom, dossier + l.Nom);
        const TLecture parLien = l.Lire(dossier + l.Nom);
        EXPECT_NE(parLien.Lu.find("4242"), std::string::npos) << parLien.Message;
    }
}

// What a name holds that is no regular file: a fifo (on which an open waits for its other end), a socket, a
// character device (a copy of /dev/null's node, made in the test's folder).
enum class ENature { Fifo, Socket, Peripherique };

struct TNature {
    ENature Nature;
    const char* Mot;  // how the refusal says it
};

constexpr TNature kNatures[] = {
    {ENature::Fifo, "c'est un tube nommé (fifo)"},
    {ENature::Socket, "c'est une socket"},
    {ENature::Peripherique, "c'est un périphérique (caractère)"},
};

// A socket bound at a name, closed with the object (the name stays).
class TSocketNommee {
  public:
    explicit TSocketNommee(const std::string& Nom) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        if (Nom.size() >= sizeof adresse.sun_path) return;
        std::memcpy(adresse.sun_path, Nom.c_str(), Nom.size() + 1);
        Liee = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    }
    ~TSocketNommee() {
        if (fd_ >= 0) ::close(fd_);
    }
    TSocketNommee(const TSocketNommee&) = delete;
    TSocketNommee& operator=(const TSocketNommee&) = delete;
    bool Liee = false;

  private:
    int fd_ = -1;
};

// Every way the program opens a file by name, reading or writing, with what it said; Peripherique: whether
// a character device is written (a trace or a journal sent to /dev/null).
struct TOuvreur {
    const char* Nom;
    bool Peripherique;
    std::function<std::string(const std::string&)> Ouvrir;
};

std::string Lecture(const TLecteur& l, const std::string& nom) {
    return l.Lire(nom).Message;
}

const TOuvreur kOuvreurs[] = {
    {"Reglages.ini (lu)", false, [](const std::string& nom) { return Lecture(kLecteurs[0], nom); }},
    {"Reglages.ini (écrit)", false,
     [](const std::string& nom) {
         TPorteeEssai portee(nom);
         return EcrireTexteReglage(EPorteeReglages::Machine, "Serveur", "Port", "80")
                    ? std::string()
                    : MessageEchecReglages();
     }},
    {"index.html", false, [](const std::string& nom) { return Lecture(kLecteurs[1], nom); }},
    {"parametreNet.txt (écrit)", false,
     [](const std::string& nom) {
         try {
             RemplacerFichier(nom, "version1.0;\r\n");
             return std::string();
         } catch (const EStreamError& e) {
             return std::string(e.what());
         }
     }},
    {"Administrateurs.gardes", false, [](const std::string& nom) { return Lecture(kLecteurs[2], nom); }},
    {"Config.lng", false, [](const std::string& nom) { return Lecture(kLecteurs[3], nom); }},
    {"ZRSkin2008.skn", false, [](const std::string& nom) { return Lecture(kLecteurs[4], nom); }},
    {"journaux/2026-12-17.log", true,
     [](const std::string& nom) {
         TFichierEnAjout journal;
         bool vide = false;
         const int erreur = journal.Ouvrir(nom, vide);
         return erreur == 0               ? std::string()
                : journal.Refus().empty() ? std::strerror(erreur)
                                          : journal.Refus();
     }},
    {"Trace.txt", true,
     [](const std::string& nom) {
         try {
             TFileStream trace(nom, fmOpenWrite | fmShareDenyNone);
             return std::string();
         } catch (const EStreamError& e) {
             return std::string(e.what());
         }
     }},
};

class NomQuiNAttendPas : public DossierEssai {};

// A fifo, a socket or a device at the name: every opening by name ends at once, refused and said with what
// the name holds; a character device is written where a trace or a journal may be sent to /dev/null. The
// openings run side by side, each on a thread of its own: one that waits on its fifo (the fault) past the
// tests' cap is let go by opening the fifo's two ends, so that the test ends anyway.
TEST_F(NomQuiNAttendPas, AnythingButARegularFileIsRefusedAtOnceAndSaid) {
    struct TCas {
        std::string Trace;
        std::string Nom;
        const TNature* Nature;
        const TOuvreur* Ouvreur;
        std::unique_ptr<TSocketNommee> Socket;
        std::string Message;
        std::future<void> Fin;
    };
    std::vector<std::unique_ptr<TCas>> cas;
    for (const TNature& n : kNatures) {
        if (n.Nature == ENature::Peripherique && ::geteuid() != 0) continue;  // mknod needs root
        for (const TOuvreur& o : kOuvreurs) {
            auto c = std::make_unique<TCas>();
            c->Nature = &n;
            c->Ouvreur = &o;
            const std::string dossier = dossier_ + std::to_string(cas.size()) + "/";
            const std::string nom = std::string(o.Nom).substr(0, std::string(o.Nom).find(' '));
            c->Nom = dossier + nom;
            c->Trace = std::string(o.Nom) + ", " + n.Mot;
            fs::create_directories(fs::path(c->Nom).parent_path());
            if (n.Nature == ENature::Fifo) {
                ASSERT_EQ(::mkfifo(c->Nom.c_str(), 0666), 0) << c->Nom;
            } else if (n.Nature == ENature::Socket) {
                c->Socket = std::make_unique<TSocketNommee>(c->Nom);
                ASSERT_TRUE(c->Socket->Liee) << c->Nom;
            } else {
                ASSERT_EQ(::mknod(c->Nom.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << c->Nom;
            }
            cas.push_back(std::move(c));
        }
    }
    std::vector<std::thread> fils;
    for (auto& c : cas) {
        auto promesse = std::make_shared<std::promise<void>>();
        c->Fin = promesse->get_future();
        fils.emplace_back([c = c.get(), promesse] {
            c->Message = c->Ouvreur->Ouvrir(c->Nom);
            promesse->set_value();
        });
    }
    const auto limite =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
    std::vector<bool> attendu(cas.size(), false);
    for (std::size_t i = 0; i < cas.size(); ++i)
        attendu[i] = cas[i]->Fin.wait_until(limite) != std::future_status::ready;
    // Those that waited are let go: a reader by a writer that comes and goes, a writer by a reader kept
    // until it ends.
    std::vector<int> lecteurs;
    for (std::size_t i = 0; i < cas.size(); ++i) {
        if (!attendu[i]) continue;
        lecteurs.push_back(::open(cas[i]->Nom.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        const int ecrivain = ::open(cas[i]->Nom.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (ecrivain >= 0) ::close(ecrivain);
    }
    for (std::thread& f : fils)
        f.join();
    for (const int fd : lecteurs)
        if (fd >= 0) ::close(fd);

    for (std::size_t i = 0; i < cas.size(); ++i) {
        const TCas& c = *cas[i];
        SCOPED_TRACE(c.Trace);
        EXPECT_FALSE(attendu[i]) << "waited on " << c.Nom;
        if (c.Nature->Nature == ENature::Peripherique && c.Ouvreur->Peripherique) {
            EXPECT_EQ(c.Message, "");
            continue;
        }
        EXPECT_NE(c.Message.find(c.Nature->Mot), std::string::npos) << c.Message;
        EXPECT_NE(c.Message.find(c.Nom), std::string::npos) << c.Message;
        // Nothing replaced it.
        struct stat etat {};
        ASSERT_EQ(::lstat(c.Nom.c_str(), &etat), 0);
        EXPECT_FALSE(S_ISREG(etat.st_mode));
    }
}

}  // namespace
}  // namespace plateforme
