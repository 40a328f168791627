/*
 * Supplies the journals' wall clock: a hidden clock subclass reads the system time and converts it
 * to local time, and one shared instance of it is handed out.
 */
#include "webserver/journals/horloge_journal.h"

#include <ctime>

#include "platform/heure_locale.h"
#include "platform/non_detruit.h"

namespace journaux {

namespace {

class THorlogeSysteme final : public THorlogeJournal {
  public:
    TInstantLocal Maintenant() const override {
        const std::time_t t = std::time(nullptr);
        const std::tm tm = plateforme::HeureLocale(t);
        // tm_year counts from 1900 and tm_mon from 0, so both are shifted to a four-digit year and
        // a 1..12 month.
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
};

}  // namespace

THorlogeJournal& HorlogeJournalSysteme() {
    static plateforme::TNonDetruit<THorlogeSysteme> horloge;
    return *horloge;
}

}  // namespace journaux
