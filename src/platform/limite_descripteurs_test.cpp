/*
 * Each test runs its body in a forked child, so the descriptor limits it lowers never reach the
 * test process. The child's exit code names the step that failed, 0 meaning success.
 */
#include "platform/limite_descripteurs.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Runs Corps in a child process (the limits it lowers stay there); answers its exit code.
template <typename F>
int DansUnFils(F Corps) {
    const pid_t fils = fork();
    if (fils == 0) _exit(Corps());
    int etat = 0;
    waitpid(fils, &etat, 0);
    // A child that did not exit normally counts as 100, a code no body returns.
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 100;
}

TEST(LimiteDescripteurs, LaLimiteSoupleMonteALaLimiteDure) {
    EXPECT_EQ(DansUnFils([] {
                  rlimit limite{};
                  if (getrlimit(RLIMIT_NOFILE, &limite) != 0) return 1;
                  // With a hard limit under 64 there is no room to show a rise, so the body
                  // answers 0 and passes.
                  if (limite.rlim_max < 64) return 0;  // nothing to show
                  // A soft limit of 32, below the hard one, so that raising it can be seen.
                  limite.rlim_cur = 32;
                  if (setrlimit(RLIMIT_NOFILE, &limite) != 0) return 2;
                  if (plateforme::LimiteDescripteurs() != 32) return 5;
                  std::string erreur;
                  if (plateforme::ReleverLimiteDescripteurs(&erreur) != limite.rlim_max) return 3;
                  rlimit apres{};
                  getrlimit(RLIMIT_NOFILE, &apres);
                  return apres.rlim_cur == limite.rlim_max && erreur.empty() &&
                                 plateforme::LimiteDescripteurs() == limite.rlim_max
                             ? 0
                             : 4;
              }),
              0);
}

TEST(LimiteDescripteurs, EpuisementVu) {
    EXPECT_EQ(DansUnFils([] {
                  if (plateforme::DescripteursEpuises()) return 1;
                  rlimit limite{};
                  getrlimit(RLIMIT_NOFILE, &limite);
                  // With a limit of 3, only descriptors 0 to 2 may exist; the dup loop fills any
                  // free among them, after which the probe must report exhaustion.
                  limite.rlim_cur = 3;
                  if (setrlimit(RLIMIT_NOFILE, &limite) != 0) return 2;
                  // Every descriptor below the limit in use.
                  while (dup(2) >= 0) {
                  }
                  return plateforme::DescripteursEpuises() ? 0 : 3;
              }),
              0);
}

}  // namespace
