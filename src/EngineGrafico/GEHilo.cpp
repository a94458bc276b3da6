// The worker thread wrapper.
#include "EngineGrafico/GEHilo.h"

#include <system_error>

// Runs Ejecuta on one thread at a time: starting first joins the previous thread, and the stop
// flag is cleared only after a join, so the next thread begins with it unset.
bool GEHilo::Crea() {
    Para();
    try {
        hilo_ = std::thread([this] { Ejecuta(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void GEHilo::Para() {
    if (!hilo_.joinable()) return;
    {
        std::lock_guard<std::mutex> l(mutex_);
        parar_ = true;
    }
    cond_.notify_all();
    hilo_.join();
    std::lock_guard<std::mutex> l(mutex_);
    parar_ = false;
}

// Passing through the mutex keeps the notice from falling between a waiter's check under that
// mutex and its wait.
void GEHilo::Despierta() {
    { std::lock_guard<std::mutex> l(mutex_); }
    cond_.notify_one();
}
