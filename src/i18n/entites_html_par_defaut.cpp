#include "i18n/entites_html_par_defaut.h"

#include <atomic>
#include <memory>
#include <mutex>

TV_DEFINIR_CLASSE(TEntitesHtmlParDefaut, TClasseFinalisable)

namespace {

// Readers take the table without the lock once it exists; creation and release go under it.
std::atomic<TEntitesHtml*> gEntites{nullptr};
std::mutex gVerrou;

}  // namespace

TEntitesHtml& TEntitesHtmlParDefaut::Entites() {
    if (TEntitesHtml* entites = gEntites.load(std::memory_order_acquire)) return *entites;
    std::lock_guard<std::mutex> verrou(gVerrou);
    TEntitesHtml* entites = gEntites.load(std::memory_order_relaxed);
    if (entites == nullptr) {
        auto nouvelle = std::make_unique<TEntitesHtml>();
        TClasseFinalisable::Enregistrer<TEntitesHtmlParDefaut>();
        entites = nouvelle.release();
        gEntites.store(entites, std::memory_order_release);
    }
    return *entites;
}

void TEntitesHtmlParDefaut::Finaliser() {
    std::lock_guard<std::mutex> verrou(gVerrou);
    std::unique_ptr<TEntitesHtml> entites(gEntites.exchange(nullptr, std::memory_order_acq_rel));
}
