// Test support: a gate that tasks on other threads wait at until the test opens it, and that tells the test
// when a number of them stand there.
#pragma once

#include <condition_variable>
#include <mutex>

class TPorteTest {
  public:
    void Attendre() {
        std::unique_lock<std::mutex> v(verrou_);
        ++arrivees_;
        change_.notify_all();
        change_.wait(v, [this] { return ouverte_; });
    }
    void Ouvrir() {
        const std::lock_guard<std::mutex> v(verrou_);
        ouverte_ = true;
        change_.notify_all();
    }
    // Waits until N tasks stand at the gate.
    void AttendreArrivees(int N) {
        std::unique_lock<std::mutex> v(verrou_);
        change_.wait(v, [&] { return arrivees_ >= N; });
    }

  private:
    std::mutex verrou_;
    std::condition_variable change_;
    int arrivees_ = 0;
    bool ouverte_ = false;
};
